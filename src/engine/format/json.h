#pragma once
// Reading JSON texts that come from outside the process: server replies,
// save documents, settings files, content. Every text goes through parse():
// it parses iteratively, so no nesting can exhaust the stack; it refuses a
// text longer than its source's cap before reading any of it; and it refuses
// a document nesting deeper than a cap, so the recursive walks that follow a
// parse (writing a document back, copying it, building widgets from it) stay
// shallow too. Safe on any thread.
#include <cstddef>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace eng::json {

// Objects and arrays inside one another. The deepest documents of the game
// (layout trees) stay far below it.
constexpr unsigned kMaxDepth = 512;

// Size caps, by source.
// A stored save document, or a preferences file.
constexpr size_t kMaxDocumentBytes = size_t(16) << 20;
// Settings and configuration documents ("server.json", "option.json", ...).
constexpr size_t kMaxSettingsBytes = size_t(4) << 20;
// Content documents (layouts, skeletons).
constexpr size_t kMaxContentBytes = size_t(64) << 20;

// Parses the whole of text into doc. False, doc left null and *why (when
// given) saying what was wrong, for a text longer than maxBytes, one that is
// not JSON, and one nesting deeper than maxDepth.
bool parse(std::string_view text, rapidjson::Document& doc, size_t maxBytes,
           std::string* why = nullptr, unsigned maxDepth = kMaxDepth);

}  // namespace eng::json
