/*
 * Parses skeleton JSON into a SkeletonData, or returns null after logging why. JsonParse walks the
 * document section by section and appends to the data as it goes, so names in later sections are
 * resolved to indices against what earlier ones have stored: bones, then slots, skins, events,
 * animations. Errors travel through one sticky flag: value helpers set it and hand back a default,
 * while section readers test it before storing a bone, slot or event and return false to stop the
 * walk. After a successful walk, read() runs finishData, which can still reject the result over a
 * region missing from the atlas.
 */
#include "skeleton/json_reader.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>

#include "engine/base/log.h"
#include "engine/format/json.h"
#include "skeleton/reader_common.h"

namespace skel {
namespace {

using detail::toFloat;
using rapidjson::Value;

// Good for one document: failed_ is never reset. It refers to the caller's data, which must
// outlive it and may be left half filled on failure.
class JsonParse {
public:
    JsonParse(SkeletonData& data, float scale) : data_(data), scale_(scale) {}

    bool failed() const { return failed_; }

    // Scaled, and kept finite.
    float sc(float v) const { return toFloat(static_cast<double>(v) * scale_); }

    // The first failure is the one logged: later ones follow from it.
    bool fail(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        // Returns false in every case, so a caller can log and leave with one return statement.
        // vsnprintf cuts a message at 511 characters, which keeps long names from the file inside
        // buf.
        if (!failed_) {
            char buf[512];
            va_list args;
            va_start(args, fmt);
            std::vsnprintf(buf, sizeof buf, fmt, args);
            va_end(args);
            ENG_LOGW("skel", "skeleton JSON: %s", buf);
        }
        failed_ = true;
        return false;
    }

    // Marks something the reader drops without failing. The set lives as long as the parse, so a
    // feature used by a hundred bones gives one log line, while two different texts give two.
    void ignored(const std::string& what) {
        if (ignored_.insert(what).second)
            ENG_LOGI("skel", "skeleton JSON: %s ignored", what.c_str());
    }

    // Absent gives def, but null or any other non-number fails, unlike in str(), which treats null
    // as absent. A failure returns def too, so the caller has to look at failed_.
    float num(const Value& o, const char* key, float def) {
        auto it = o.FindMember(key);
        if (it == o.MemberEnd()) return def;
        if (!it->value.IsNumber()) {
            fail("\"%s\" is not a number", key);
            return def;
        }
        return toFloat(it->value.GetDouble());
    }

    int integer(const Value& o, const char* key, int def) {
        auto it = o.FindMember(key);
        if (it == o.MemberEnd()) return def;
        return asInt(it->value, key);
    }

    // Accepts reals as well, cutting towards zero: 2.9 gives 2 and -2.9 gives -2.
    int asInt(const Value& v, const char* what) {
        if (!v.IsNumber()) {
            fail("\"%s\" is not a number", what);
            return 0;
        }
        if (v.IsInt()) return v.GetInt();
        double d = v.GetDouble();
        // Converting a double outside int's range is undefined, so the range is tested first. The
        // negated form also turns away NaN, for which both comparisons are false.
        if (!(d >= -2147483648.0 && d <= 2147483647.0)) {
            fail("\"%s\" is out of range", what);
            return 0;
        }
        return static_cast<int>(d);
    }

    // An index in [0, limit) given as a number.
    int index(const Value& v, int limit, const char* what) {
        // A failure gives 0, which looks like a valid index, so callers test failed_ before
        // relying on it. With a limit of 0 no number passes.
        int i = asInt(v, what);
        if (failed_) return 0;
        if (i < 0 || i >= limit) {
            fail("%s %d out of range (0..%d)", what, i, limit - 1);
            return 0;
        }
        return i;
    }

    // A text member; absent gives def (and has=false).
    std::string str(const Value& o, const char* key, const std::string& def, bool* has = nullptr) {
        // has tells a given text from the default even when both read the same. It is false for a
        // member of the wrong type too, but then failed_ is set. Passing the length keeps a text
        // with an embedded NUL whole.
        if (has) *has = false;
        auto it = o.FindMember(key);
        if (it == o.MemberEnd() || it->value.IsNull()) return def;
        if (!it->value.IsString()) {
            fail("\"%s\" is not a text", key);
            return def;
        }
        if (has) *has = true;
        return std::string(it->value.GetString(), it->value.GetStringLength());
    }

    // Null means either absent or of the wrong kind, and only the second sets failed_. A caller
    // for which the member is optional returns !failed_ on null to tell the two apart.
    const Value* member(const Value& o, const char* key, bool (Value::*isKind)() const,
                        const char* kind) {
        auto it = o.FindMember(key);
        if (it == o.MemberEnd()) return nullptr;
        if (!(it->value.*isKind)()) {
            fail("\"%s\" is not %s", key, kind);
            return nullptr;
        }
        return &it->value;
    }

    // Each pair of digits becomes a channel from 0 to 1: "ff800040" gives 1, 128/255 (about
    // 0.502), 0 and 64/255 (about 0.251). Six digits leave alpha at 1. An absent or null colour
    // gives a default-constructed Color.
    Color color(const Value& o, const char* key) {
        Color c;
        bool has;
        std::string hex = str(o, key, "", &has);
        if (!has) return c;
        if (hex.size() != 8 && hex.size() != 6) {
            fail("colour \"%s\" is not RRGGBBAA", hex.c_str());
            return c;
        }
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            int v = 0;
            for (int k = 0; k < 2; ++k) {
                char h = hex[2 * i + static_cast<size_t>(k)];
                int d = h >= '0' && h <= '9'   ? h - '0'
                        : h >= 'a' && h <= 'f' ? h - 'a' + 10
                        : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                               : -1;
                if (d < 0) {
                    fail("colour \"%s\" is not hexadecimal", hex.c_str());
                    return c;
                }
                v = v * 16 + d;
            }
            ch[i] = v / 255.0f;
        }
        return {ch[0], ch[1], ch[2], ch[3]};
    }

    // An absent curve or the name "linear" leaves out as the caller constructed it. In a list
    // longer than four, the values after the fourth are not looked at.
    bool curve(const Value& key, Curve& out) {
        auto it = key.FindMember("curve");
        if (it == key.MemberEnd()) return true;
        const Value& c = it->value;
        if (c.IsString()) {
            std::string_view s(c.GetString(), c.GetStringLength());
            if (s == "stepped") {
                out = Curve::stepped();
                return true;
            }
            if (s == "linear") return true;
            return fail("unknown curve \"%.*s\"", static_cast<int>(s.size()), s.data());
        }
        if (c.IsArray()) {
            if (c.Size() < 4) return fail("a curve needs 4 numbers");
            float v[4];
            for (rapidjson::SizeType i = 0; i < 4; ++i) {
                if (!c[i].IsNumber()) return fail("a curve needs 4 numbers");
                v[i] = toFloat(c[i].GetDouble());
            }
            out = Curve::bezier(v[0], v[1], v[2], v[3]);
            return true;
        }
        // In this form the number is the first control value, and the other three sit beside it in
        // the key as c2, c3 and c4, by default 0, 1 and 1. num() cannot report an error through
        // its result, so failed_ decides.
        if (c.IsNumber()) {
            float cx1 = toFloat(c.GetDouble());
            out = Curve::bezier(cx1, num(key, "c2", 0), num(key, "c3", 1), num(key, "c4", 1));
            return !failed_;
        }
        return fail("a curve is neither a name, a number nor a list");
    }

    // The one section that must be there: slots, skins, events and animations may be absent.
    bool readBones(const Value& root) {
        const Value* bones = member(root, "bones", &Value::IsArray, "a list");
        if (!bones) return failed_ ? false : fail("no \"bones\"");
        for (const Value& b : bones->GetArray()) {
            if (!b.IsObject()) return fail("a bone is not an object");
            BoneData bd;
            bool has;
            bd.name = str(b, "name", "", &has);
            if (!has) return fail("a bone has no name");
            if (data_.findBone(bd.name)) return fail("bone \"%s\" appears twice", bd.name.c_str());
            bd.index = static_cast<int>(data_.bones.size());
            std::string parent = str(b, "parent", "", &has);
            // The search covers the bones stored so far, so a parent has to come before its
            // children in the list. That keeps a parent's index below its child's and rules out
            // cycles, including a bone that names itself, since it is not stored yet.
            if (has) {
                bd.parent = data_.findBoneIndex(parent);
                if (bd.parent < 0)
                    return fail("bone \"%s\": missing parent bone \"%s\"", bd.name.c_str(),
                                parent.c_str());
            }
            // Lengths and offsets take the scale; angles, scale factors and shears do not depend
            // on the unit of length and stay as written. At scale 0.5 a length of 100 becomes 50,
            // while a scaleX of 2 stays 2.
            bd.length = sc(num(b, "length", 0));
            bd.x = sc(num(b, "x", 0));
            bd.y = sc(num(b, "y", 0));
            bd.rotation = num(b, "rotation", 0);
            bd.scaleX = num(b, "scaleX", 1);
            bd.scaleY = num(b, "scaleY", 1);
            bd.shearX = num(b, "shearX", 0);
            bd.shearY = num(b, "shearY", 0);
            std::string inherit = str(b, "transform", "normal");
            auto ir = b.FindMember("inheritRotation");
            auto is = b.FindMember("inheritScale");
            if (inherit != "normal" || (ir != b.MemberEnd() && ir->value.IsFalse()) ||
                (is != b.MemberEnd() && is->value.IsFalse()))
                ignored("bone inherit modes other than normal (treated as normal)");
            // The helpers above only raise failed_, so this one test covers them all before the
            // bone becomes visible to later lookups.
            if (failed_) return false;
            data_.bones.push_back(std::move(bd));
        }
        return true;
    }

    bool readSlots(const Value& root) {
        const Value* slots = member(root, "slots", &Value::IsArray, "a list");
        if (!slots) return !failed_;
        for (const Value& s : slots->GetArray()) {
            if (!s.IsObject()) return fail("a slot is not an object");
            SlotData sd;
            bool has;
            sd.name = str(s, "name", "", &has);
            if (!has) return fail("a slot has no name");
            if (data_.findSlot(sd.name)) return fail("slot \"%s\" appears twice", sd.name.c_str());
            // The position in the list becomes the slot's index, which skins and timelines refer
            // to.
            sd.index = static_cast<int>(data_.slots.size());
            std::string bone = str(s, "bone", "", &has);
            sd.bone = data_.findBoneIndex(bone);
            if (sd.bone < 0)
                return fail("slot \"%s\": unknown bone \"%s\"", sd.name.c_str(), bone.c_str());
            sd.color = color(s, "color");
            sd.attachment = str(s, "attachment", "");
            std::string blend = str(s, "blend", "normal");
            if (blend == "normal")
                sd.blend = BlendMode::Normal;
            else if (blend == "additive")
                sd.blend = BlendMode::Additive;
            else if (blend == "multiply")
                sd.blend = BlendMode::Multiply;
            else if (blend == "screen")
                sd.blend = BlendMode::Screen;
            else
                return fail("slot \"%s\": unknown blend \"%s\"", sd.name.c_str(), blend.c_str());
            if (s.HasMember("dark")) ignored("slot dark colours");
            if (failed_) return false;
            data_.slots.push_back(std::move(sd));
        }
        return true;
    }

    // The layout is told from the length alone. Two numbers per vertex means plain x, y pairs; a
    // longer list is read as weighted, each vertex being a bone count and then bone, x, y, weight
    // for each bone. Four vertices take 8 values plain and 20 with one bone each. As one bone
    // already costs five values, a weighted list whose vertices all have a bone cannot have the
    // plain length.
    bool vertices(const Value& arr, int count, VertexList& out) {
        out.count = count;
        size_t n = arr.Size();
        size_t plain = static_cast<size_t>(count) * 2;
        if (n == plain) {
            out.weighted = false;
            out.values.reserve(n);
            for (const Value& v : arr.GetArray()) {
                if (!v.IsNumber()) return fail("a vertex is not a number");
                out.values.push_back(sc(toFloat(v.GetDouble())));
            }
            return true;
        }
        if (n < plain) return fail("%zu vertex values for %d vertices", n, count);
        out.weighted = true;
        int boneCount = static_cast<int>(data_.bones.size());
        size_t i = 0;
        for (int v = 0; v < count; ++v) {
            if (i >= n) return fail("weighted vertices end early");
            int bones = asInt(arr[static_cast<rapidjson::SizeType>(i++)], "vertex bone count");
            if (failed_) return false;
            // Dividing what is left, rather than multiplying the count, avoids overflow on a huge
            // count. Passing this test keeps the four reads per bone below inside the list: with 9
            // values left, 2 bones fit and 3 do not.
            if (bones < 0 || static_cast<size_t>(bones) > (n - i) / 4)
                return fail("vertex %d: %d bones do not fit the list", v, bones);
            // The count goes into the same array as the indices, so vertices with 2 and 1 bones
            // give {2, a, b, 1, c}, while values gets three floats per bone. BinaryWriter walks
            // the two arrays in step and relies on this layout.
            out.bones.push_back(bones);
            for (int k = 0; k < bones; ++k) {
                out.bones.push_back(
                    index(arr[static_cast<rapidjson::SizeType>(i)], boneCount, "vertex bone"));
                const Value& x = arr[static_cast<rapidjson::SizeType>(i + 1)];
                const Value& y = arr[static_cast<rapidjson::SizeType>(i + 2)];
                const Value& w = arr[static_cast<rapidjson::SizeType>(i + 3)];
                if (failed_) return false;
                if (!x.IsNumber() || !y.IsNumber() || !w.IsNumber())
                    return fail("a vertex is not a number");
                out.values.push_back(sc(toFloat(x.GetDouble())));
                out.values.push_back(sc(toFloat(y.GetDouble())));
                out.values.push_back(toFloat(w.GetDouble()));
                i += 4;
            }
        }
        // Leftover values mean that the bone counts and the list disagree, for example when the
        // vertex count given is too small.
        if (i != n) return fail("%zu values left over after the weighted vertices", n - i);
        return true;
    }

    // Null has two meanings: with failed_ set the file is bad, without it the type is one this
    // reader skips. Names fall back in a chain, name to the key and path to the name: key "arm"
    // with name "arm2" and no path gets the path "arm2".
    std::unique_ptr<Attachment> attachment(const std::string& key, const Value& a,
                                           const std::string& slotName) {
        if (!a.IsObject()) {
            fail("attachment \"%s\" is not an object", key.c_str());
            return nullptr;
        }
        std::string type = str(a, "type", "region");
        std::string name = str(a, "name", key);
        if (type == "region") {
            auto r = std::make_unique<RegionAttachment>(name);
            r->path = str(a, "path", name);
            r->x = sc(num(a, "x", 0));
            r->y = sc(num(a, "y", 0));
            r->rotation = num(a, "rotation", 0);
            r->scaleX = num(a, "scaleX", 1);
            r->scaleY = num(a, "scaleY", 1);
            r->width = sc(num(a, "width", 32));
            r->height = sc(num(a, "height", 32));
            r->color = color(a, "color");
            return r;
        }
        if (type == "mesh") {
            auto m = std::make_unique<MeshAttachment>(name);
            m->path = str(a, "path", name);
            m->color = color(a, "color");
            const Value* uvs = member(a, "uvs", &Value::IsArray, "a list");
            const Value* tris = member(a, "triangles", &Value::IsArray, "a list");
            const Value* verts = member(a, "vertices", &Value::IsArray, "a list");
            if (!uvs || !tris || !verts) {
                fail("mesh \"%s\" in slot \"%s\" lacks uvs, triangles or vertices", key.c_str(),
                     slotName.c_str());
                return nullptr;
            }
            if (uvs->Size() % 2 != 0) {
                fail("mesh \"%s\": an odd number of uvs", key.c_str());
                return nullptr;
            }
            // The UVs set the vertex count, two values each, and the triangle indices and the
            // vertex list are then held to it. 8 UVs give 4 vertices and allow indices 0 to 3.
            int count = static_cast<int>(uvs->Size() / 2);
            for (const Value& v : uvs->GetArray()) {
                if (!v.IsNumber()) {
                    fail("mesh \"%s\": a uv is not a number", key.c_str());
                    return nullptr;
                }
                m->regionUVs.push_back(toFloat(v.GetDouble()));
            }
            if (tris->Size() % 3 != 0) {
                fail("mesh \"%s\": triangles are not in threes", key.c_str());
                return nullptr;
            }
            for (const Value& t : tris->GetArray())
                m->triangles.push_back(index(t, count, "triangle vertex"));
            if (!vertices(*verts, count, m->vertices)) return nullptr;
            m->hullLength = integer(a, "hull", 0);
            m->width = sc(num(a, "width", 0));
            m->height = sc(num(a, "height", 0));
            // Needed although vertices() succeeded: a bad triangle index was stored as 0 with
            // failed_ set, and a bad hull or size does not return by itself either.
            if (failed_) return nullptr;
            return m;
        }
        if (type == "boundingbox") {
            auto b = std::make_unique<BoxAttachment>(name);
            const Value* verts = member(a, "vertices", &Value::IsArray, "a list");
            if (!verts) {
                fail("box \"%s\" in slot \"%s\" has no vertices", key.c_str(), slotName.c_str());
                return nullptr;
            }
            // Without "vertexCount" two values per vertex are assumed, so 8 values give 4 vertices
            // and read as plain pairs. A weighted box relies on the count being stated, since its
            // list is longer than that.
            int count = integer(a, "vertexCount", static_cast<int>(verts->Size() / 2));
            if (failed_) return nullptr;
            // Must come before vertices(), which turns count into an unsigned size: -1 would
            // become a huge length.
            if (count < 0) {
                fail("box \"%s\": negative vertex count", key.c_str());
                return nullptr;
            }
            if (!vertices(*verts, count, b->vertices)) return nullptr;
            return b;
        }
        // These types are skipped so that the rest of the file still loads; a type not handled by
        // name fails the whole read.
        if (type == "linkedmesh" || type == "path" || type == "point" || type == "clipping") {
            ignored(type + " attachments");
            return nullptr;
        }
        fail("attachment \"%s\": unknown type \"%s\"", key.c_str(), type.c_str());
        return nullptr;
    }

    // Serves both skin layouts: slots maps a slot name to an object that maps a key to an
    // attachment. Entries are filed under the slot's index and the key, not under the attachment's
    // own name.
    bool skinAttachments(Skin& skin, const Value& slots) {
        if (!slots.IsObject()) return fail("skin \"%s\" is not an object", skin.name.c_str());
        for (auto& s : slots.GetObject()) {
            std::string slotName(s.name.GetString(), s.name.GetStringLength());
            int slot = data_.findSlotIndex(slotName);
            if (slot < 0)
                return fail("skin \"%s\": unknown slot \"%s\"", skin.name.c_str(),
                            slotName.c_str());
            if (!s.value.IsObject())
                return fail("skin \"%s\": slot \"%s\" is not an object", skin.name.c_str(),
                            slotName.c_str());
            for (auto& a : s.value.GetObject()) {
                std::string key(a.name.GetString(), a.name.GetStringLength());
                std::unique_ptr<Attachment> att = attachment(key, a.value, slotName);
                // The failure test comes first because a null attachment without a failure is a
                // skipped type: the loop then carries on without an entry for it.
                if (failed_) return false;
                if (att) skin.add(slot, key, std::move(att));
            }
        }
        return true;
    }

    // Skins come either as an object keyed by skin name or as a list of objects with "name" and
    // "attachments"; both end in the same records. A repeated name is caught by looking among the
    // skins already stored.
    bool readSkins(const Value& root) {
        auto it = root.FindMember("skins");
        if (it == root.MemberEnd()) return true;
        const Value& skins = it->value;
        if (skins.IsObject()) {
            for (auto& s : skins.GetObject()) {
                Skin skin;
                skin.name.assign(s.name.GetString(), s.name.GetStringLength());
                if (data_.findSkin(skin.name))
                    return fail("skin \"%s\" appears twice", skin.name.c_str());
                if (!skinAttachments(skin, s.value)) return false;
                data_.skins.push_back(std::move(skin));
            }
            return true;
        }
        if (!skins.IsArray()) return fail("\"skins\" is neither an object nor a list");
        for (const Value& s : skins.GetArray()) {
            if (!s.IsObject()) return fail("a skin is not an object");
            Skin skin;
            bool has;
            skin.name = str(s, "name", "", &has);
            if (!has) return fail("a skin has no name");
            if (data_.findSkin(skin.name))
                return fail("skin \"%s\" appears twice", skin.name.c_str());
            auto at = s.FindMember("attachments");
            if (at != s.MemberEnd() && !skinAttachments(skin, at->value)) return false;
            for (const char* k : {"bones", "ik", "transform", "path"})
                if (s.HasMember(k)) ignored(std::string("skin ") + k);
            data_.skins.push_back(std::move(skin));
        }
        return true;
    }

    // The values read here double as defaults for event keys, so events have to be stored before
    // the animations are read.
    bool readEvents(const Value& root) {
        auto it = root.FindMember("events");
        if (it == root.MemberEnd()) return true;
        if (!it->value.IsObject()) return fail("\"events\" is not an object");
        for (auto& e : it->value.GetObject()) {
            if (!e.value.IsObject()) return fail("an event is not an object");
            EventData ed;
            ed.name.assign(e.name.GetString(), e.name.GetStringLength());
            if (data_.findEvent(ed.name))
                return fail("event \"%s\" appears twice", ed.name.c_str());
            ed.intValue = integer(e.value, "int", 0);
            ed.floatValue = num(e.value, "float", 0);
            bool has;
            std::string s = str(e.value, "string", "", &has);
            // Left unset when absent, so that no text and an empty text stay distinct, also in the
            // binary form, where optStr writes 0 for the first.
            if (has) ed.string = s;
            for (const char* k : {"audio", "volume", "balance"})
                if (e.value.HasMember(k)) ignored("event audio");
            if (failed_) return false;
            data_.events.push_back(std::move(ed));
        }
        return true;
    }

    // Keys must come in time order.
    bool keyTime(const Value& key, float& last, float& time, const char* what) {
        // last carries the previous key's time between calls, and callers start it at -INFINITY so
        // that a negative first time passes. Equal times are allowed: 0.5, 0.5 passes and 0.5, 0.4
        // fails. A key without "time" counts as 0, so it fits at the start but not after 0.5.
        if (!key.IsObject()) return fail("a %s key is not an object", what);
        time = num(key, "time", 0);
        if (failed_) return false;
        if (time < last) return fail("%s keys are not in time order", what);
        last = time;
        return true;
    }

    // Each bone's object maps a timeline kind to a list of keys, and a known kind becomes one
    // Timeline whose target is the bone's index. Other kinds are logged and skipped.
    bool boneTimelines(Animation& anim, const Value& bones) {
        if (!bones.IsObject())
            return fail("animation \"%s\": \"bones\" is not an object", anim.name.c_str());
        for (auto& b : bones.GetObject()) {
            std::string boneName(b.name.GetString(), b.name.GetStringLength());
            int bone = data_.findBoneIndex(boneName);
            if (bone < 0)
                return fail("animation \"%s\": unknown bone \"%s\"", anim.name.c_str(),
                            boneName.c_str());
            if (!b.value.IsObject())
                return fail("animation \"%s\": bone \"%s\" is not an object", anim.name.c_str(),
                            boneName.c_str());
            for (auto& t : b.value.GetObject()) {
                std::string_view kind(t.name.GetString(), t.name.GetStringLength());
                Timeline tl;
                tl.target = bone;
                // def stands in for an absent x or y, and factor is the loading scale where the
                // values are distances. For translate at scale 0.5, x = 10 with no y gives 5 and
                // 0; for scale, x = 2 with no y gives 2 and 1.
                float def = 0, factor = 1;
                if (kind == "rotate")
                    tl.kind = TimelineKind::Rotate;
                else if (kind == "translate")
                    tl.kind = TimelineKind::Translate, factor = scale_;
                else if (kind == "scale")
                    tl.kind = TimelineKind::Scale, def = 1;
                else if (kind == "shear")
                    tl.kind = TimelineKind::Shear;
                else {
                    ignored("bone timeline \"" + std::string(kind) + "\"");
                    continue;
                }
                if (!t.value.IsArray())
                    return fail("animation \"%s\": a timeline is not a list", anim.name.c_str());
                float last = -INFINITY;
                for (const Value& k : t.value.GetArray()) {
                    BoneKey key;
                    if (!keyTime(k, last, key.time, "bone")) return false;
                    if (tl.kind == TimelineKind::Rotate) {
                        // The angle may be under either of two names, and "angle" wins when both
                        // are there. y keeps its initial value for this kind.
                        key.x = k.HasMember("angle") ? num(k, "angle", 0) : num(k, "value", 0);
                    } else {
                        key.x = detail::toFloat(static_cast<double>(num(k, "x", def)) * factor);
                        key.y = detail::toFloat(static_cast<double>(num(k, "y", def)) * factor);
                    }
                    if (!curve(k, key.curve) || failed_) return false;
                    tl.boneKeys.push_back(key);
                }
                anim.timelines.push_back(std::move(tl));
            }
        }
        return true;
    }

    // Works like boneTimelines, but the two known kinds fill different key lists, and nothing is
    // scaled.
    bool slotTimelines(Animation& anim, const Value& slots) {
        if (!slots.IsObject())
            return fail("animation \"%s\": \"slots\" is not an object", anim.name.c_str());
        for (auto& s : slots.GetObject()) {
            std::string slotName(s.name.GetString(), s.name.GetStringLength());
            int slot = data_.findSlotIndex(slotName);
            if (slot < 0)
                return fail("animation \"%s\": unknown slot \"%s\"", anim.name.c_str(),
                            slotName.c_str());
            if (!s.value.IsObject())
                return fail("animation \"%s\": slot \"%s\" is not an object", anim.name.c_str(),
                            slotName.c_str());
            for (auto& t : s.value.GetObject()) {
                std::string_view kind(t.name.GetString(), t.name.GetStringLength());
                Timeline tl;
                tl.target = slot;
                if (kind == "attachment")
                    tl.kind = TimelineKind::Attachment;
                else if (kind == "color")
                    tl.kind = TimelineKind::Color;
                else {
                    ignored("slot timeline \"" + std::string(kind) + "\"");
                    continue;
                }
                if (!t.value.IsArray())
                    return fail("animation \"%s\": a timeline is not a list", anim.name.c_str());
                float last = -INFINITY;
                for (const Value& k : t.value.GetArray()) {
                    float time = 0;
                    if (!keyTime(k, last, time, "slot")) return false;
                    if (tl.kind == TimelineKind::Attachment) {
                        // An absent or null name gives an empty one, which BinaryWriter encodes as
                        // none.
                        tl.attachmentKeys.push_back({time, str(k, "name", "")});
                    } else {
                        ColorKey key;
                        key.time = time;
                        key.color = color(k, "color");
                        if (!curve(k, key.curve)) return false;
                        tl.colorKeys.push_back(key);
                    }
                    if (failed_) return false;
                }
                anim.timelines.push_back(std::move(tl));
            }
        }
        return true;
    }

    // The whole event list becomes one timeline, which belongs to no bone or slot, so target is
    // left as constructed.
    bool eventTimeline(Animation& anim, const Value& events) {
        if (!events.IsArray())
            return fail("animation \"%s\": \"events\" is not a list", anim.name.c_str());
        Timeline tl;
        tl.kind = TimelineKind::Event;
        float last = -INFINITY;
        for (const Value& k : events.GetArray()) {
            EventKey key;
            if (!keyTime(k, last, key.time, "event")) return false;
            bool has;
            key.name = str(k, "name", "", &has);
            key.event = data_.findEventIndex(key.name);
            if (key.event < 0)
                return fail("animation \"%s\": unknown event \"%s\"", anim.name.c_str(),
                            key.name.c_str());
            // The event's own definition supplies what the key leaves out: if it has int 3, a key
            // without "int" carries 3. For the text, has decides and not emptiness, so a key can
            // replace a defined text with an empty one.
            const EventData& ed = data_.events[static_cast<size_t>(key.event)];
            key.intValue = integer(k, "int", ed.intValue);
            key.floatValue = num(k, "float", ed.floatValue);
            std::string s = str(k, "string", "", &has);
            key.string = has ? std::optional<std::string>(s) : ed.string;
            if (failed_) return false;
            tl.eventKeys.push_back(std::move(key));
        }
        anim.timelines.push_back(std::move(tl));
        return true;
    }

    // Offsets are gathered as pairs of slot index and shift, and drawOrderFromOffsets builds
    // key.order from them or refuses them as a set. The slot count is final by now, as the slots
    // were read earlier.
    bool drawOrderTimeline(Animation& anim, const Value& keys) {
        if (!keys.IsArray())
            return fail("animation \"%s\": \"drawOrder\" is not a list", anim.name.c_str());
        Timeline tl;
        tl.kind = TimelineKind::DrawOrder;
        float last = -INFINITY;
        int slotCount = static_cast<int>(data_.slots.size());
        for (const Value& k : keys.GetArray()) {
            DrawOrderKey key;
            if (!keyTime(k, last, key.time, "draw order")) return false;
            auto it = k.FindMember("offsets");
            // Without "offsets" key.order stays as constructed, and the key is still stored at its
            // time.
            if (it != k.MemberEnd()) {
                if (!it->value.IsArray()) return fail("draw order offsets are not a list");
                std::vector<std::pair<int, int>> offsets;
                for (const Value& o : it->value.GetArray()) {
                    if (!o.IsObject()) return fail("a draw order offset is not an object");
                    std::string slotName = str(o, "slot", "");
                    int slot = data_.findSlotIndex(slotName);
                    if (slot < 0) return fail("draw order: unknown slot \"%s\"", slotName.c_str());
                    offsets.emplace_back(slot, integer(o, "offset", 0));
                }
                // integer() gives 0 for a bad offset, so this test keeps a false 0 from reaching
                // drawOrderFromOffsets.
                if (failed_) return false;
                if (!detail::drawOrderFromOffsets(slotCount, offsets, key.order))
                    return fail("animation \"%s\": inconsistent draw order offsets",
                                anim.name.c_str());
            }
            tl.drawOrderKeys.push_back(std::move(key));
        }
        anim.timelines.push_back(std::move(tl));
        return true;
    }

    // Timelines end up in the order of the parts in the file, since each part appends to the
    // animation as it is met.
    bool readAnimations(const Value& root) {
        auto it = root.FindMember("animations");
        if (it == root.MemberEnd()) return true;
        if (!it->value.IsObject()) return fail("\"animations\" is not an object");
        for (auto& a : it->value.GetObject()) {
            Animation anim;
            anim.name.assign(a.name.GetString(), a.name.GetStringLength());
            if (data_.findAnimation(anim.name))
                return fail("animation \"%s\" appears twice", anim.name.c_str());
            if (!a.value.IsObject())
                return fail("animation \"%s\" is not an object", anim.name.c_str());
            for (auto& part : a.value.GetObject()) {
                std::string_view k(part.name.GetString(), part.name.GetStringLength());
                bool ok = true;
                if (k == "bones")
                    ok = boneTimelines(anim, part.value);
                else if (k == "slots")
                    ok = slotTimelines(anim, part.value);
                else if (k == "events")
                    ok = eventTimeline(anim, part.value);
                else if (k == "drawOrder" || k == "draworder")
                    ok = drawOrderTimeline(anim, part.value);
                else
                    ignored("animation key \"" + std::string(k) + "\"");
                if (!ok) return false;
            }
            data_.animations.push_back(std::move(anim));
        }
        return true;
    }

    bool readRoot(const Value& root) {
        if (!root.IsObject()) return fail("the document is not an object");
        for (const char* k : {"ik", "transform", "path"})
            if (root.HasMember(k)) ignored(std::string(k) + " constraints");
        // The sections run in the order of their dependencies, and && stops at the first failure.
        // The closing !failed_ catches an error that was flagged without a false return.
        return readBones(root) && readSlots(root) && readSkins(root) && readEvents(root) &&
               readAnimations(root) && !failed_;
    }

private:
    SkeletonData& data_;
    float scale_;
    bool failed_ = false;
    std::set<std::string> ignored_;
};

}  // namespace

// The result keeps its own copies of the texts, so neither text nor the parsed document is needed
// afterwards. On failure the partly filled data is freed with its last pointer and does not reach
// the caller.
std::shared_ptr<const SkeletonData> JsonReader::read(std::string_view text,
                                                     std::shared_ptr<const Atlas> atlas,
                                                     float scale) {
    rapidjson::Document doc;
    std::string why;
    if (!eng::json::parse(text, doc, eng::json::kMaxContentBytes, &why)) {
        ENG_LOGW("skel", "skeleton JSON: %s", why.c_str());
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    // finishData is given the data alone, so the atlas has to be stored in it first.
    data->atlas = std::move(atlas);
    JsonParse p(*data, scale);
    if (!p.readRoot(doc)) return nullptr;
    std::string missing;
    if (!detail::finishData(*data, missing)) {
        ENG_LOGW("skel", "skeleton JSON: region \"%s\" missing from the atlas", missing.c_str());
        return nullptr;
    }
    return data;
}

}  // namespace skel
