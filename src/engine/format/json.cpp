/*
 * Parses size-capped JSON into a rapidjson document while limiting its nesting. The reader sends
 * its events to DepthLimit, which forwards them to the document and stops the parse by returning
 * false when a container would go too deep. parse() drives this through Document::Populate and
 * turns a failure into a message with an offset.
 */
#include "engine/format/json.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace eng::json {

namespace {

// Hands the reader's events on to the document, and stops the reader at the
// first object or array that would go deeper than the cap.
class DepthLimit {
public:
    using Ch = char;
    DepthLimit(rapidjson::Document& doc, unsigned maxDepth) : doc_(doc), maxDepth_(maxDepth) {}

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned u) { return doc_.Uint(u); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t u) { return doc_.Uint64(u); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const Ch* str, rapidjson::SizeType length, bool copy) {
        return doc_.RawNumber(str, length, copy);
    }
    // The reader is not parsing in situ, so it passes copy as true and the document keeps its own
    // strings; text need not outlive the parse.
    bool String(const Ch* str, rapidjson::SizeType length, bool copy) {
        return doc_.String(str, length, copy);
    }
    bool Key(const Ch* str, rapidjson::SizeType length, bool copy) {
        return doc_.Key(str, length, copy);
    }
    // The depth check runs first, so the document never sees the start of a refused container.
    bool StartObject() { return enter() && doc_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return doc_.EndObject(members);
    }
    bool StartArray() { return enter() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return doc_.EndArray(elements);
    }

    bool tooDeep() const { return tooDeep_; }

private:
    bool enter() {
        // With maxDepth 2, "[[1]]" passes, but in "[[[1]]]" the third bracket finds depth_ at 2
        // and is refused. A limit of 0 admits only scalar roots.
        if (depth_ >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        ++depth_;
        return true;
    }

    // Held by reference, so the document has to outlive the handler; in parse() the handler is a
    // local.
    rapidjson::Document& doc_;
    unsigned maxDepth_;
    unsigned depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

bool parse(std::string_view text, rapidjson::Document& doc, size_t maxBytes, std::string* why,
           unsigned maxDepth) {
    // Clears earlier content first, so the early return for an oversized text also leaves doc
    // null.
    doc.SetNull();
    if (text.size() > maxBytes) {
        if (why) {
            *why = std::to_string(text.size()) + " bytes, more than the " +
                   std::to_string(maxBytes) + " allowed";
        }
        return false;
    }
    // Bounded by an explicit size, so text needs no terminating null.
    rapidjson::MemoryStream bytes(text.data(), text.size());
    // This wrapper skips a UTF-8 byte order mark at the start, if there is one.
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
    rapidjson::Reader reader;
    DepthLimit handler(doc, maxDepth);
    rapidjson::ParseResult result;
    // The document takes the root value only when the generator succeeds, and
    // drops whatever a failed parse left on its stack.
    auto generator = [&](rapidjson::Document&) {
        // Iterative parsing keeps the reader's state on a heap stack instead of recursing per
        // level.
        result = reader.Parse<rapidjson::kParseIterativeFlag>(in, handler);
        return !result.IsError();
    };
    doc.Populate(generator);
    if (!result.IsError()) return true;
    // A handler's refusal reaches the reader only as a generic termination error, so tooDeep() is
    // asked first to name the real cause.
    if (why) {
        *why = handler.tooDeep() ? "nested deeper than " + std::to_string(maxDepth) + " levels"
                                 : std::string(rapidjson::GetParseError_En(result.Code()));
        *why += " at offset " + std::to_string(result.Offset());
    }
    doc.SetNull();
    return false;
}

}  // namespace eng::json
