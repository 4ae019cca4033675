/*
 * Encodes skeleton data into the .skel byte layout, using two buffers. The encoder first walks
 * bones, slots, skins, events and animations into a body buffer, turning names into string-table
 * indices on the way. Once that walk is over the table is complete, so write() emits magic,
 * version and table into a second buffer and appends the body. The order of the writes is the
 * format itself: moving one changes what a reader must expect.
 */
#include <cstring>
#include <map>

#include "skeleton/binary_reader.h"

namespace skel {
namespace {

class Writer {
public:
    std::vector<uint8_t> out;

    void u8(uint8_t v) { out.push_back(v); }
    // Seven bits go out per byte, lowest first, with the top bit set while more follow: 300
    // becomes 0xAC 0x02. The do-while makes 0 still take one byte.
    void uleb(uint64_t v) {
        do {
            uint8_t b = v & 0x7f;
            v >>= 7;
            if (v) b |= 0x80;
            out.push_back(b);
        } while (v);
    }
    // Widened to 64 bits first so that doubling INT_MIN cannot overflow. Small magnitudes stay
    // short whatever their sign: 1 becomes 2, -1 becomes 1, -3 becomes 5.
    void sleb(int v) {
        int64_t x = v;
        uleb(static_cast<uint64_t>((x << 1) ^ (x >> 63)));
    }
    // memcpy takes the bit pattern without breaking aliasing rules; the shifts then fix the byte
    // order whatever the host's.
    void f32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void color(const Color& c) { f32(c.r), f32(c.g), f32(c.b), f32(c.a); }
};

// Collects every text first, so the table comes before its users.
class Strings {
public:
    // The candidate number is the list's length before the text is added, so an id is the text's
    // position in list(). A repeated text keeps its first id.
    uint32_t id(const std::string& s) {
        auto [it, added] = ids_.emplace(s, static_cast<uint32_t>(list_.size()));
        if (added) list_.push_back(s);
        return it->second;
    }
    const std::vector<std::string>& list() const { return list_; }

private:
    std::map<std::string, uint32_t> ids_;
    std::vector<std::string> list_;
};

struct Encoder {
    const SkeletonData& data;
    Strings& strings;
    Writer& w;

    void str(const std::string& s) { w.uleb(strings.id(s)); }
    // A present but empty text still gets an index here, unlike in nameOrNone, where empty means
    // none. The 1ull makes the sum 64-bit, so the largest id cannot wrap to 0.
    void optStr(const std::optional<std::string>& s) { w.uleb(s ? strings.id(*s) + 1ull : 0); }
    void nameOrNone(const std::string& s) { w.uleb(s.empty() ? 0 : strings.id(s) + 1ull); }

    void curve(const Curve& c) {
        w.u8(static_cast<uint8_t>(c.type));
        if (c.type == CurveType::Bezier) w.f32(c.cx1), w.f32(c.cy1), w.f32(c.cx2), w.f32(c.cy2);
    }

    // The vertex count is not written here; callers put it out beforehand. In weighted data, bones
    // holds a count and then that many indices per vertex, and values holds x, y, weight triples:
    // bones {2, 0, 3} gives 2, 0, three floats, 3, three floats.
    void vertices(const VertexList& v) {
        w.u8(v.weighted ? 1 : 0);
        if (!v.weighted) {
            for (float f : v.values) w.f32(f);
            return;
        }
        size_t bi = 0, vi = 0;
        for (int i = 0; i < v.count; ++i) {
            int n = v.bones[bi++];
            w.uleb(static_cast<uint64_t>(n));
            for (int k = 0; k < n; ++k) {
                w.uleb(static_cast<uint64_t>(v.bones[bi++]));
                w.f32(v.values[vi]), w.f32(v.values[vi + 1]), w.f32(v.values[vi + 2]);
                vi += 3;
            }
        }
    }

    void attachment(const Attachment& a) {
        w.u8(static_cast<uint8_t>(a.type()));
        str(a.name());
        switch (a.type()) {
            case AttachmentType::Region: {
                const auto& r = static_cast<const RegionAttachment&>(a);
                str(r.path);
                for (float f : {r.x, r.y, r.rotation, r.scaleX, r.scaleY, r.width, r.height})
                    w.f32(f);
                w.color(r.color);
                break;
            }
            case AttachmentType::Mesh: {
                const auto& m = static_cast<const MeshAttachment&>(a);
                str(m.path);
                w.color(m.color);
                // This count also sizes the UVs, which follow without a length of their own.
                w.uleb(static_cast<uint64_t>(m.vertices.count));
                for (float f : m.regionUVs) w.f32(f);
                w.uleb(m.triangles.size());
                for (int t : m.triangles) w.uleb(static_cast<uint64_t>(t));
                vertices(m.vertices);
                w.sleb(m.hullLength);
                w.f32(m.width), w.f32(m.height);
                break;
            }
            case AttachmentType::BoundingBox: {
                const auto& b = static_cast<const BoxAttachment&>(a);
                w.uleb(static_cast<uint64_t>(b.vertices.count));
                vertices(b.vertices);
                break;
            }
        }
    }

    void timeline(const Timeline& t) {
        w.u8(static_cast<uint8_t>(t.kind));
        // The shift by one lets a target of -1 go out as 0 in an unsigned field.
        w.uleb(static_cast<uint64_t>(t.target + 1));
        w.uleb(t.keyCount());
        switch (t.kind) {
            case TimelineKind::Attachment:
                for (const auto& k : t.attachmentKeys) w.f32(k.time), nameOrNone(k.name);
                break;
            case TimelineKind::Color:
                for (const auto& k : t.colorKeys) w.f32(k.time), w.color(k.color), curve(k.curve);
                break;
            case TimelineKind::DrawOrder:
                for (const auto& k : t.drawOrderKeys) {
                    w.f32(k.time);
                    w.uleb(k.order.size());
                    for (int i : k.order) w.uleb(static_cast<uint64_t>(i));
                }
                break;
            case TimelineKind::Event:
                for (const auto& k : t.eventKeys) {
                    w.f32(k.time);
                    // The event goes out by index alone, so it depends on the order in which
                    // body() writes the events.
                    w.uleb(static_cast<uint64_t>(k.event));
                    w.sleb(k.intValue);
                    w.f32(k.floatValue);
                    optStr(k.string);
                }
                break;
            // The remaining kinds share boneKeys; y is written for rotation keys too, although
            // JsonParse sets only x for them.
            default:
                for (const auto& k : t.boneKeys)
                    w.f32(k.time), w.f32(k.x), w.f32(k.y), curve(k.curve);
                break;
        }
    }

    void body() {
        w.uleb(data.bones.size());
        for (const auto& b : data.bones) {
            str(b.name);
            w.uleb(static_cast<uint64_t>(b.parent + 1));
            for (float f : {b.length, b.x, b.y, b.rotation, b.scaleX, b.scaleY, b.shearX, b.shearY})
                w.f32(f);
        }
        w.uleb(data.slots.size());
        for (const auto& s : data.slots) {
            str(s.name);
            w.uleb(static_cast<uint64_t>(s.bone));
            w.color(s.color);
            nameOrNone(s.attachment);
            w.u8(static_cast<uint8_t>(s.blend));
        }
        w.uleb(data.skins.size());
        for (const auto& skin : data.skins) {
            str(skin.name);
            w.uleb(skin.entries.size());
            for (const auto& e : skin.entries) {
                w.uleb(static_cast<uint64_t>(e.slot));
                str(e.key);
                attachment(*e.attachment);
            }
        }
        w.uleb(data.events.size());
        for (const auto& e : data.events) {
            str(e.name);
            w.sleb(e.intValue);
            w.f32(e.floatValue);
            optStr(e.string);
        }
        w.uleb(data.animations.size());
        for (const auto& a : data.animations) {
            str(a.name);
            w.uleb(a.timelines.size());
            for (const auto& t : a.timelines) timeline(t);
        }
    }
};

}  // namespace

std::vector<uint8_t> BinaryWriter::write(const SkeletonData& data) {
    Strings strings;
    Writer body;
    // Must finish before the table below is written, since this call is what fills strings.
    Encoder{data, strings, body}.body();

    Writer head;
    for (char c : {'Z', 'S', 'K', 'B'}) head.u8(static_cast<uint8_t>(c));
    head.u8(kSkeletonBinaryVersion & 0xff);
    head.u8(kSkeletonBinaryVersion >> 8);
    head.uleb(strings.list().size());
    for (const auto& s : strings.list()) {
        head.uleb(s.size());
        head.out.insert(head.out.end(), s.begin(), s.end());
    }
    head.out.insert(head.out.end(), body.out.begin(), body.out.end());
    return head.out;
}

}  // namespace skel
