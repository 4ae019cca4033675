/*
 * Keeps typed values in memory between one lazy read of a JSON file and the flushes that rewrite
 * it. Reads, changes and flush all go through load(), which does its work just once. The setters
 * funnel into put(), which raises dirty_ when a value really changes; flush() then rebuilds the
 * whole object from values_ and lowers the flag after a successful write.
 */
#include "engine/prefs/preferences.h"

#include <cmath>
#include <cstdio>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/log.h"
#include "engine/format/json.h"
#include "engine/platform/files.h"

namespace eng {

Preferences::Preferences(std::string filePath) : path_(std::move(filePath)) {}

void Preferences::load() {
    if (loaded_) return;
    // Set before the read, so a missing or broken file is not tried again on later calls.
    loaded_ = true;
    auto text = Files::readFile(path_);
    if (!text) return;  // no file yet: an empty store
    rapidjson::Document doc;
    std::string why;
    const bool parsed = json::parse(*text, doc, json::kMaxDocumentBytes, &why);
    if (!parsed || !doc.IsObject()) {
        std::string aside = path_ + ".bad";
        std::rename(path_.c_str(), aside.c_str());
        ENG_LOGW("prefs", "%s does not parse (%s); kept as %s, starting empty", path_.c_str(),
                 parsed ? "not an object" : why.c_str(), aside.c_str());
        return;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const auto& v = it->value;
        // Integers are tested before numbers in general, because IsNumber() holds for them too: 3
        // stays an integer, while 3.0 becomes a double.
        if (v.IsBool()) {
            values_.set(key, Value(v.GetBool()));
        } else if (v.IsInt64()) {
            values_.set(key, Value(static_cast<long long>(v.GetInt64())));
        } else if (v.IsNumber()) {
            values_.set(key, Value(v.GetDouble()));
        } else if (v.IsString()) {
            values_.set(key, Value(std::string(v.GetString(), v.GetStringLength())));
        } else {
            // Null, arrays and nested objects never enter values_, so the next file that flush()
            // writes leaves them out.
            ENG_LOGW("prefs", "%s: key '%s' holds no plain value; ignored", path_.c_str(),
                     key.c_str());
        }
    }
}

int Preferences::getInt(std::string_view key, int def) {
    load();
    const Value* v = values_.find(key);
    // The default serves absent keys only; a value stored with another type goes through asInt()
    // instead.
    return v ? v->asInt() : def;
}

bool Preferences::getBool(std::string_view key, bool def) {
    load();
    const Value* v = values_.find(key);
    return v ? v->asBool() : def;
}

float Preferences::getFloat(std::string_view key, float def) {
    load();
    const Value* v = values_.find(key);
    return v ? v->asFloat() : def;
}

double Preferences::getDouble(std::string_view key, double def) {
    load();
    const Value* v = values_.find(key);
    return v ? v->asDouble() : def;
}

std::string Preferences::getString(std::string_view key, std::string_view def) {
    load();
    const Value* v = values_.find(key);
    return v ? v->asString() : std::string(def);
}

bool Preferences::contains(std::string_view key) {
    load();
    return values_.contains(key);
}

void Preferences::put(std::string_view key, Value v) {
    load();
    // Logged before the comparison, so setting an equal value still leaves an entry. It must also
    // read v before the move below.
    log_.add("prefs", "set", std::string(key) + "=" + v.asString());
    Value* cur = values_.find(key);
    if (cur && *cur == v) return;
    values_.set(key, std::move(v));
    dirty_ = true;
}

void Preferences::setInt(std::string_view key, int v) {
    put(key, Value(v));
}
void Preferences::setBool(std::string_view key, bool v) {
    put(key, Value(v));
}
void Preferences::setFloat(std::string_view key, float v) {
    // JSON has no NaN or infinity, so both are stored as 0. The float is widened because load()
    // brings fractions back as doubles.
    put(key, Value(std::isfinite(v) ? static_cast<double>(v) : 0.0));
}
void Preferences::setDouble(std::string_view key, double v) {
    put(key, Value(std::isfinite(v) ? v : 0.0));
}
void Preferences::setString(std::string_view key, std::string_view v) {
    put(key, Value(std::string(v)));
}

void Preferences::remove(std::string_view key) {
    load();
    log_.add("prefs", "remove", std::string(key));
    // Removing an absent key is logged, yet it leaves dirty_ as it was and so causes no write.
    if (values_.erase(key)) dirty_ = true;
}

bool Preferences::flush() {
    load();
    if (!dirty_) return true;
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    for (const auto& [key, v] : values_) {
        w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        // The stored type picks the JSON form, so load() can tell the types apart again: the
        // double 1 is written as 1.0, the integer as 1.
        switch (v.type()) {
            case Value::Type::Bool:
                w.Bool(v.asBool());
                break;
            case Value::Type::Int:
                w.Int64(v.asInt64());
                break;
            case Value::Type::Float:
            case Value::Type::Double:
                w.Double(v.asDouble());
                break;
            default:
                // Strings land here; passing the size keeps any zero bytes inside them.
                w.String(v.str().data(), static_cast<rapidjson::SizeType>(v.str().size()));
                break;
        }
    }
    w.EndObject();
    if (!Files::writeFileAtomic(path_, std::string_view(buf.GetString(), buf.GetSize()))) {
        // The values stay marked: the next flush tries again.
        ENG_LOGW("prefs", "%s cannot be written; %zu keys are kept for the next flush",
                 path_.c_str(), values_.size());
        return false;
    }
    dirty_ = false;
    log_.add("prefs", "flush", std::to_string(values_.size()) + " keys");
    return true;
}

}  // namespace eng
