/*
 * Turns RapidJSON values into save text and back, and looks up members without failing on a wrong
 * type. Writing walks the value through a handler that passes events on to the library's writer
 * but formats doubles itself. Parsing accepts a text only when its root is an object.
 */
#include "save/json_text.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/format/json.h"

namespace zib {

namespace {

// A SAX handler in front of RapidJSON's compact writer that formats doubles
// itself; everything else is the writer's own output.
class SaveJsonHandler {
public:
    using Ch = char;
    explicit SaveJsonHandler(rapidjson::StringBuffer& out) : writer_(out) {}

    bool Null() { return writer_.Null(); }
    bool Bool(bool b) { return writer_.Bool(b); }
    bool Int(int i) { return writer_.Int(i); }
    bool Uint(unsigned u) { return writer_.Uint(u); }
    bool Int64(int64_t i) { return writer_.Int64(i); }
    bool Uint64(uint64_t u) { return writer_.Uint64(u); }
    // RawValue puts the text out unquoted, while the writer still places the commas and colons
    // around it.
    bool Double(double d) {
        std::string text = formatJsonDouble(d);
        return writer_.RawValue(text.data(), text.size(), rapidjson::kNumberType);
    }
    bool RawNumber(const Ch* str, rapidjson::SizeType length, bool copy) {
        return writer_.RawNumber(str, length, copy);
    }
    bool String(const Ch* str, rapidjson::SizeType length, bool copy) {
        return writer_.String(str, length, copy);
    }
    bool StartObject() { return writer_.StartObject(); }
    bool Key(const Ch* str, rapidjson::SizeType length, bool copy) {
        return writer_.Key(str, length, copy);
    }
    bool EndObject(rapidjson::SizeType count) { return writer_.EndObject(count); }
    bool StartArray() { return writer_.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { return writer_.EndArray(count); }

private:
    rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

}  // namespace

// The text keeps six significant digits, so 1234567.0 becomes 1.23457e+06 and does not read back
// as the same value. Infinity and NaN have no JSON form, hence the early "0".
std::string formatJsonDouble(double d) {
    if (!std::isfinite(d)) return "0";
    char buf[32];
    int n = std::snprintf(buf, sizeof(buf), "%g", d);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

// The lookup key refers to the characters of name with an explicit length, so nothing is copied
// and name needs no terminating zero. If a member name occurs twice, the first one is returned.
const rapidjson::Value* jsonMember(const rapidjson::Value& value, std::string_view name) {
    if (!value.IsObject()) return nullptr;
    auto it = value.FindMember(rapidjson::Value(
        rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size()))));
    return it == value.MemberEnd() ? nullptr : &it->value;
}

// as_const selects the const overload; without it this function would call itself forever. Casting
// the const away is valid because the caller's value was not const.
rapidjson::Value* jsonMember(rapidjson::Value& value, std::string_view name) {
    return const_cast<rapidjson::Value*>(jsonMember(std::as_const(value), name));
}

std::string jsonText(const rapidjson::Value& value, std::string_view name) {
    const rapidjson::Value* v = jsonMember(value, name);
    if (!v || !v->IsString()) return {};
    // The explicit length keeps zero characters inside the text.
    return std::string(v->GetString(), v->GetStringLength());
}

std::string writeJsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer out;
    SaveJsonHandler handler(out);
    value.Accept(handler);
    return std::string(out.GetString(), out.GetSize());
}

// When the root is not an object, doc still holds the parsed value, so callers must go by the
// result and not by doc.
bool parseJsonObject(const std::string& text, rapidjson::Document* doc, std::string* why) {
    if (!eng::json::parse(text, *doc, eng::json::kMaxDocumentBytes, why)) return false;
    if (!doc->IsObject()) {
        if (why) *why = "the root is not an object";
        return false;
    }
    return true;
}

}  // namespace zib
