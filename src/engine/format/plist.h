#pragma once
// XML property lists: the format of the content tables, frame sheets,
// particle files and "gameConfig.xml".
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/value.h"

namespace eng::plist {

// Parses a whole document into its root value. A malformed or truncated
// document, or one holding an element kind outside the format, gives nothing
// and sets *error (never a partial value). Dates are kept as their text; data
// elements become a text holding the decoded bytes.
std::optional<Value> parse(std::string_view bytes, std::string* error = nullptr);

// The root dictionary of a document, or an empty map and one log line naming
// `nameForLog` when the document does not parse or its root is no dictionary.
ValueMap readDictionary(std::string_view bytes, std::string_view nameForLog);

// Writes a document: maps as dict (in their order), lists as array, integers,
// reals (shortest form), true/false, texts as string, or as data when the text
// is no valid XML character data. None is written as an empty string.
std::string write(const Value& root);

}  // namespace eng::plist
