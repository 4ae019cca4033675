/*
 * Converts between XML property-list text and Value trees. Reading goes from parse, which loads
 * the bytes with pugixml and picks the one element under plist, into a Reader that recurses
 * through dicts and arrays until the first failure; readDictionary adds logging and the demand for
 * a map at the root. Writing runs the other way: write puts the fixed prologue around writeValue,
 * which chooses an element by the value's type and recurses with a growing indent. Document,
 * Reader and output string are local to a call, so calls share no state here.
 */
#include "engine/format/plist.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <pugixml.hpp>

#include "engine/base/text.h"
#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/format/base64.h"

namespace eng::plist {
namespace {

std::string_view trim(std::string_view s) { return trimBlanks(s); }

// Lives for one parse call. Its methods return false on failure, and that false must be passed
// straight up, since the out values are then incomplete.
struct Reader {
    std::string error;
    int depth = 0;

    // Keeps the first message, which names the innermost cause, and returns false so that callers
    // can write return fail(...).
    bool fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }

    bool readValue(const pugi::xml_node& node, Value& out) {
        // Bounds the recursion, and with it the stack a document can use. The root value counts as
        // 1, so 256 nested values pass and the 257th fails. Depth stays raised after a failure,
        // which does no harm because the whole read ends there.
        if (++depth > 256) return fail("nesting deeper than 256");
        bool ok = readValueInner(node, out);
        --depth;
        return ok;
    }

    bool readValueInner(const pugi::xml_node& node, Value& out) {
        std::string_view name = node.name();
        if (name == "dict") {
            ValueMap map;
            pugi::xml_node child = node.first_child();
            for (; child; child = child.next_sibling()) {
                // Whitespace or stray text may stand between the elements, so everything that is
                // not an element is skipped, here and in arrays.
                if (child.type() != pugi::node_element) continue;
                if (std::string_view(child.name()) != "key") return fail("dict entry without a key");
                std::string key = child.text().get();
                pugi::xml_node valueNode = child.next_sibling();
                while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
                // Only a missing element is caught here. With two keys in a row the second is
                // taken as the value, and readValue then refuses it as an unknown element.
                if (!valueNode) return fail("key '" + key + "' has no value");
                Value v;
                if (!readValue(valueNode, v)) return false;
                map.set(key, std::move(v));
                // Moves on to the value just read, so the loop's next_sibling() lands on the
                // following key. Without this the value itself would be checked as a key and
                // refused.
                child = valueNode;
            }
            out = Value(std::move(map));
            return true;
        }
        if (name == "array") {
            ValueVector vec;
            for (pugi::xml_node child : node.children()) {
                if (child.type() != pugi::node_element) continue;
                Value v;
                if (!readValue(child, v)) return false;
                vec.push_back(std::move(v));
            }
            out = Value(std::move(vec));
            return true;
        }
        if (name == "string" || name == "date") {
            out = Value(std::string(node.text().get()));
            return true;
        }
        if (name == "integer") {
            std::string_view t = trim(node.text().get());
            // std::from_chars takes no leading plus sign, so "+12" has to become "12" first.
            if (!t.empty() && t[0] == '+') t.remove_prefix(1);
            int64_t v = 0;
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // All the text must be used: "12x" parses as 12 but stops at the x and is refused. A
            // number outside the int64_t range comes back through ec.
            if (ec != std::errc() || p != t.data() + t.size() || t.empty()) {
                return fail("bad integer '" + std::string(t) + "'");
            }
            out = Value(static_cast<long long>(v));
            return true;
        }
        if (name == "real") {
            std::string_view t = trim(node.text().get());
            if (!t.empty() && t[0] == '+') t.remove_prefix(1);
            double v = 0;
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // std::from_chars also accepts "inf" and "nan", so finiteness is tested separately.
            if (ec != std::errc() || p != t.data() + t.size() || t.empty() || !std::isfinite(v)) {
                return fail("bad real '" + std::string(t) + "'");
            }
            out = Value(v);
            return true;
        }
        if (name == "true") {
            out = Value(true);
            return true;
        }
        if (name == "false") {
            out = Value(false);
            return true;
        }
        if (name == "data") {
            auto bytes = base64::decode(node.text().get());
            if (!bytes) return fail("bad base64 in data");
            out = Value(std::move(*bytes));
            return true;
        }
        return fail("unknown element <" + std::string(name) + ">");
    }
};

// Works character by character, so the ampersand of an inserted entity is not escaped again.
// Quotes stay as they are, because the result is used only as element text and not inside
// attributes.
void escapeInto(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

// Decides whether a text can be written as a string element and read back unchanged; writeValue
// falls back to data otherwise.
bool isXmlText(std::string_view s) {
    if (!utf8::isValid(s)) return false;
    for (char c : s) {
        // The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there, and the
        // test below would take it for a control character.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n') return false;  // \r would be normalised away
    }
    return true;
}

void indent(std::string& out, int level) { out.append(static_cast<size_t>(level), '\t'); }

// Writes one value as whole lines, indent and final newline included, so a caller adds nothing
// around it. Containers write their children at level + 1 and indent their own closing tag again.
void writeValue(std::string& out, const Value& v, int level) {
    indent(out, level);
    switch (v.type()) {
        case Value::Type::None: out += "<string></string>\n"; break;
        case Value::Type::Bool: out += v.asBool() ? "<true/>\n" : "<false/>\n"; break;
        case Value::Type::Int:
            out += "<integer>" + std::to_string(v.asInt64()) + "</integer>\n";
            break;
        case Value::Type::Float:
        case Value::Type::Double: {
            double d = v.asDouble();
            // A real that is not finite has no place in the format.
            out += "<real>" + (std::isfinite(d) ? v.asString() : std::string("0")) + "</real>\n";
            break;
        }
        case Value::Type::String:
            if (isXmlText(v.str())) {
                out += "<string>";
                escapeInto(out, v.str());
                out += "</string>\n";
            } else {
                // parse decodes a data element into a text again, so the bytes survive the trip
                // although the element kind differs.
                out += "<data>" + base64::encode(v.str()) + "</data>\n";
            }
            break;
        case Value::Type::Vector:
            if (v.asValueVector().empty()) {
                out += "<array/>\n";
                break;
            }
            out += "<array>\n";
            for (const auto& e : v.asValueVector()) writeValue(out, e, level + 1);
            indent(out, level);
            out += "</array>\n";
            break;
        case Value::Type::Map:
            if (v.asValueMap().empty()) {
                out += "<dict/>\n";
                break;
            }
            out += "<dict>\n";
            for (const auto& [key, e] : v.asValueMap()) {
                indent(out, level + 1);
                out += "<key>";
                escapeInto(out, key);
                out += "</key>\n";
                writeValue(out, e, level + 1);
            }
            indent(out, level);
            out += "</dict>\n";
            break;
    }
}

}  // namespace

std::optional<Value> parse(std::string_view bytes, std::string* error) {
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps blank text only where it is the sole child, so a string element
    // holding one space keeps it while indentation between elements is dropped. load_buffer works
    // on its own copy and does not change the caller's bytes.
    pugi::xml_parse_result res =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!res) {
        if (error) *error = std::string("not XML: ") + res.description() + " at offset " + std::to_string(res.offset);
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) {
        if (error) *error = "no <plist> root";
        return std::nullopt;
    }
    pugi::xml_node first;
    // Walks all children instead of taking the first, so that a second value is reported and not
    // silently ignored.
    for (pugi::xml_node c : root.children()) {
        if (c.type() != pugi::node_element) continue;
        if (first) {
            if (error) *error = "more than one value under <plist>";
            return std::nullopt;
        }
        first = c;
    }
    if (!first) {
        if (error) *error = "empty <plist>";
        return std::nullopt;
    }
    Reader reader;
    // Filled only as far as the read got; on failure it is dropped here and the caller sees
    // nothing of it.
    Value out;
    if (!reader.readValue(first, out)) {
        if (error) *error = reader.error;
        return std::nullopt;
    }
    return out;
}

ValueMap readDictionary(std::string_view bytes, std::string_view nameForLog) {
    std::string error;
    auto v = parse(bytes, &error);
    if (!v) {
        // A string_view need not end in a zero byte, hence the explicit length with %.*s.
        ENG_LOGW("plist", "%.*s: %s", static_cast<int>(nameForLog.size()), nameForLog.data(), error.c_str());
        return {};
    }
    if (!v->isMap()) {
        ENG_LOGW("plist", "%.*s: the root is not a dictionary", static_cast<int>(nameForLog.size()),
                 nameForLog.data());
        return {};
    }
    // The parsed value is local and about to go, so its map is moved out rather than copied.
    return std::move(v->map());
}

std::string write(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace eng::plist
