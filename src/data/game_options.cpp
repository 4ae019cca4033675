/*
 * Overwrites global options and physics constants from JSON documents. The variable lists of the
 * header are expanded here into tables of keys that point at the globals, and one shared routine,
 * applyKeys, checks each value and writes it through the pointer. The same lists, expanded another
 * way, put the built-in values back. The store's loaders fetch the text and pass it on; a document
 * that cannot be read or has the wrong root leaves the globals alone. Preload lists take a
 * separate path: they are gathered in a map first and then added to the store.
 */
#include "data/game_options.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/format/json.h"

namespace zib {

namespace {

// Ties a document key to a variable. The pointer has lost its type, so kind must match the real
// type of the variable: applyKeys casts by kind alone, and a mismatch would write through a wrong
// pointer.
struct Key {
    enum class Kind { Int, Float, Text };
    const char* name;
    Kind kind;
    void* var;
    // Only a present key changes the variable; an absent one keeps it.
    bool onlyWhenPresent = false;
};

// The document key is the variable's own name made into text, so renaming a variable also renames
// the key that is read. The built-in value is ignored here, and the trailing comma lets a whole
// list expand inside braces.
#define ZIB_INT_KEY(name, value) Key{#name, Key::Kind::Int, &name, false},
#define ZIB_FLOAT_KEY(name, value) Key{#name, Key::Kind::Float, &name, false},
#define ZIB_PRESENT_FLOAT_KEY(name, value) Key{#name, Key::Kind::Float, &name, true},
#define ZIB_RESTORE(name, value) name = value;

// Writes out only on success. Callers pass the live variable and count on it being untouched after
// a false.
bool readInt(const rapidjson::Value& v, int& out) {
    if (v.IsInt()) {
        out = v.GetInt();
        return true;
    }
    // 3.0 is an integer in a document written by hand.
    if (v.IsDouble()) {
        const double d = v.GetDouble();
        // The range test comes before the cast, since converting a double outside the int range is
        // undefined. 3.0 gives 3, while 3.5 and 3e9 are refused.
        if (std::trunc(d) == d && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return false;
}

const char* typeName(const rapidjson::Value& v) {
    switch (v.GetType()) {
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return "a boolean";
        case rapidjson::kObjectType:
            return "an object";
        case rapidjson::kArrayType:
            return "an array";
        case rapidjson::kStringType:
            return "a text";
        case rapidjson::kNumberType:
            return "a number";
        default:
            return "null";
    }
}

// The first element of a document whose root is a non-empty array, or null
// with one log line.
const rapidjson::Value* firstElement(std::string_view json, rapidjson::Document& doc,
                                     const char* docName) {
    // The pointer returned at the end refers into doc, so the caller has to keep doc alive for as
    // long as it uses the element.
    std::string why;
    if (!eng::json::parse(json, doc, eng::json::kMaxSettingsBytes, &why)) {
        ENG_LOGW("zib", "%s: does not parse (%s); built-in values kept", docName, why.c_str());
        return nullptr;
    }
    if (!doc.IsArray() || doc.Empty()) {
        ENG_LOGW("zib", "%s: the root is not a non-empty array; built-in values kept", docName);
        return nullptr;
    }
    const rapidjson::Value& first = doc[0];
    if (!first.IsObject()) {
        ENG_LOGW("zib", "%s: the first element is not an object; built-in values kept", docName);
        return nullptr;
    }
    return &first;
}

// The result tells whether the document was usable, not whether every value was: a key of the
// wrong type is logged and the result is still true. Nothing is written before the root has been
// accepted.
bool applyKeys(std::string_view json, const char* docName, std::span<const Key> keys) {
    rapidjson::Document doc;
    const rapidjson::Value* first = firstElement(json, doc, docName);
    if (!first) return false;

    std::string absent;
    for (const Key& key : keys) {
        const auto it = first->FindMember(key.name);
        // An explicit null counts the same as a key that is not there.
        const bool missing = it == first->MemberEnd() || it->value.IsNull();
        if (missing) {
            if (key.onlyWhenPresent) continue;
            // A present document states every value it wants; what it leaves
            // out becomes 0.
            switch (key.kind) {
                case Key::Kind::Int:
                    *static_cast<int*>(key.var) = 0;
                    break;
                case Key::Kind::Float:
                    *static_cast<float*>(key.var) = 0.0f;
                    break;
                case Key::Kind::Text:
                    static_cast<std::string*>(key.var)->clear();
                    break;
            }
            // The separator goes in before the name, and only when a name is already there, so the
            // log reads "a, b" with no stray comma.
            absent += absent.empty() ? "" : ", ";
            absent += key.name;
            continue;
        }
        const rapidjson::Value& v = it->value;
        bool ok = false;
        switch (key.kind) {
            case Key::Kind::Int:
                ok = readInt(v, *static_cast<int*>(key.var));
                break;
            // Integer literals are accepted as well: 400 is stored as 400.0f. A value such as 1e39
            // is refused and the old one stays.
            case Key::Kind::Float:
                // A number beyond a float's range would be infinite.
                if (v.IsNumber() && std::fabs(v.GetDouble()) <= std::numeric_limits<float>::max()) {
                    *static_cast<float*>(key.var) = static_cast<float>(v.GetDouble());
                    ok = true;
                }
                break;
            case Key::Kind::Text:
                if (v.IsString()) {
                    // The length is passed along so that a text with an embedded zero character is
                    // not cut short.
                    static_cast<std::string*>(key.var)->assign(v.GetString(), v.GetStringLength());
                    ok = true;
                }
                break;
        }
        if (!ok) {
            ENG_LOGW("zib", "%s: \"%s\" is %s, not %s; kept as it was", docName, key.name,
                     typeName(v),
                     key.kind == Key::Kind::Int     ? "an integer"
                     : key.kind == Key::Kind::Float ? "a number within a float's range"
                                                    : "a text");
        }
    }
    if (!absent.empty()) ENG_LOGI("zib", "%s: absent keys set to 0: %s", docName, absent.c_str());
    return true;
}

}  // namespace

namespace option {

void restoreDefaults() {
    // The database name and the two refill values are in neither option list, so they are reset by
    // hand; another variable declared outside the lists needs its own line here.
    db.clear();
    ZIB_INT_OPTIONS(ZIB_RESTORE)
    ZIB_FLOAT_OPTIONS(ZIB_RESTORE)
    spRefillTime = 6.0f;
    spRefillRate = 1;
}

bool applyDocument(std::string_view json) {
    std::vector<Key> keys = {Key{"db", Key::Kind::Text, &db, false}};
    const Key ints[] = {ZIB_INT_OPTIONS(ZIB_INT_KEY)};
    const Key floats[] = {ZIB_FLOAT_OPTIONS(ZIB_FLOAT_KEY)};
    keys.insert(keys.end(), std::begin(ints), std::end(ints));
    keys.insert(keys.end(), std::begin(floats), std::end(floats));
    // The one exception is found by the address of its variable. The loop sets the flag on each
    // key, so a true given in the tables above would be lost.
    for (Key& k : keys) k.onlyWhenPresent = k.var == &showStatus;
    return applyKeys(json, "option.json", keys);
}

// The list expands into one comparison per option. The parameters would hide an option named "key"
// or "value", so neither name can be used in the list. A later applyDocument overwrites what is
// set here.
bool setInt(std::string_view key, int value) {
#define ZIB_SET_INT(name, builtIn) \
    if (key == #name) {            \
        name = value;              \
        return true;               \
    }
    ZIB_INT_OPTIONS(ZIB_SET_INT)
#undef ZIB_SET_INT
    return false;
}

bool isIntKey(std::string_view key) {
#define ZIB_IS_INT(name, builtIn) \
    if (key == #name) return true;
    ZIB_INT_OPTIONS(ZIB_IS_INT)
#undef ZIB_IS_INT
    return false;
}

}  // namespace option

namespace physics::env {

void restoreDefaults() {
    // The built-in list includes the camera keys, so values that a document replaced come back as
    // well.
    ZIB_ENV_KEYS(ZIB_RESTORE)
    ZIB_ENV_BUILT_IN(ZIB_RESTORE)
}

bool applyDocument(std::string_view json) {
    // A document stating only walkSpeed sets gravity to 0 but leaves sceneScale alone, because the
    // camera keys use the present-only form. frictionWall and minAirXVelocity are in neither list,
    // so no document changes them.
    const Key keys[] = {ZIB_ENV_KEYS(ZIB_FLOAT_KEY) ZIB_ENV_CAMERA_KEYS(ZIB_PRESENT_FLOAT_KEY)};
    return applyKeys(json, "physicsEnv.json", keys);
}

}  // namespace physics::env

namespace physics::combat {

void restoreDefaults() {
    ZIB_COMBAT_KEYS(ZIB_RESTORE)
    ZIB_COMBAT_BUILT_IN(ZIB_RESTORE)
}

bool applyDocument(std::string_view json) {
    // There is no present-only key here: a document with just zTolerance sets the six others to 0.
    const Key keys[] = {ZIB_COMBAT_KEYS(ZIB_FLOAT_KEY)};
    return applyKeys(json, "physicsCombat.json", keys);
}

}  // namespace physics::combat

bool readPreLoadDocument(std::string_view json, std::map<int, std::string>& out) {
    constexpr rapidjson::SizeType kMaxElements = 100;
    rapidjson::Document doc;
    if (!eng::json::parse(json, doc, eng::json::kMaxSettingsBytes) || !doc.IsArray()) {
        ENG_LOGW("zib", "preLoad.json: not a JSON array; no preload lists");
        return false;
    }
    // The limit counts elements, not accepted entries, so a skipped element uses up one of the
    // places.
    const rapidjson::SizeType count = std::min(doc.Size(), kMaxElements);
    if (doc.Size() > kMaxElements)
        ENG_LOGW("zib", "preLoad.json: %u elements, only the first %u are read", doc.Size(),
                 kMaxElements);
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        const rapidjson::Value& e = doc[i];
        int id = 0;
        // The order of the tests matters: looking up a member is valid only on an object, and
        // e["id"] only when the member exists.
        const bool hasId = e.IsObject() && e.HasMember("id") && readInt(e["id"], id);
        if (!hasId) {
            ENG_LOGW("zib", "preLoad.json: element %u has no integer \"id\"; skipped", i);
            continue;
        }
        std::string file;
        const auto fileIt = e.FindMember("file");
        if (fileIt != e.MemberEnd()) {
            if (fileIt->value.IsString())
                file.assign(fileIt->value.GetString(), fileIt->value.GetStringLength());
            else if (!fileIt->value.IsNull())
                ENG_LOGW("zib", "preLoad.json: \"file\" of id %d is not a text; read as empty", id);
        }
        // An existing id is not replaced, and out is not cleared first, so entries the caller
        // already had also win over the document.
        out.emplace(id, std::move(file));
    }
    return true;
}

// --- Loaders of the content store -------------------------------------------

namespace {

// The text of a document found through the search paths, or none (a missing
// document keeps every built-in value).
std::optional<std::string> readDocument(const char* name) {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) {
        ENG_LOGW("zib", "%s: no engine to read it; built-in values kept", name);
        return std::nullopt;
    }
    std::optional<std::string> text = engine->files().readText(name);
    if (!text) ENG_LOGI("zib", "%s: not found; built-in values kept", name);
    return text;
}

}  // namespace

void ResourceManager::loadOptionData() {
    if (const auto text = readDocument("option.json")) option::applyDocument(*text);
}

void ResourceManager::loadPhysicsData() {
    // The two documents are independent: when one is missing, the other is still applied.
    if (const auto text = readDocument("physicsCombat.json")) physics::combat::applyDocument(*text);
    if (const auto text = readDocument("physicsEnv.json")) physics::env::applyDocument(*text);
}

void ResourceManager::loadPreLoadConfig() {
    const auto text = readDocument("preLoad.json");
    if (!text) return;
    std::map<int, std::string> lists;
    // The result can be ignored because a refused document leaves the map empty, and the loop then
    // adds nothing.
    readPreLoadDocument(*text, lists);
    for (auto& [id, list] : lists) addPreLoadConfig(id, std::move(list));
}

}  // namespace zib
