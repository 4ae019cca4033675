/*
 * Decodes the skeleton binary format into a SkeletonData. A Decoder moves one cursor through the
 * bytes and fills the data table by table: strings, bones, slots, skins, events, animations. The
 * order matters, because later tables refer to earlier ones by index and are range-checked against
 * their sizes. The first failure is logged and stops the decoding; BinaryReader::read() then drops
 * the half-filled data and returns null. After a full decode, detail::finishData() gets the data
 * together with its atlas and can still refuse it.
 */
#include "skeleton/binary_reader.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/base/log.h"
#include "skeleton/reader_common.h"

namespace skel {
namespace {

// Failure is sticky: once failed_ is set, the basic readers return 0 or an empty value without
// moving, so a caller may read several fields in a row and test failed_ once. Values read since
// the last test must not be used as indices before that. The bytes and the SkeletonData are
// borrowed and must outlive the decoder.
class Decoder {
public:
    Decoder(std::span<const uint8_t> bytes, SkeletonData& data, float scale)
        : p_(bytes.data()), size_(bytes.size()), data_(data), scale_(scale) {}

    bool failed() const { return failed_; }

    // Scaled, and kept finite.
    float sc(float v) const { return detail::toFloat(static_cast<double>(v) * scale_); }
    // Every advance is checked first, so pos_ never passes size_ and this unsigned subtraction
    // cannot wrap.
    size_t remaining() const { return size_ - pos_; }

    // Returns false so that callers can write "return fail(...)". Only the first call logs, as
    // later ones are mere consequences of it. The format attribute counts the hidden this as
    // argument 1, hence 2 and 3.
    bool fail(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        if (!failed_) {
            char buf[384];
            va_list args;
            va_start(args, fmt);
            std::vsnprintf(buf, sizeof buf, fmt, args);
            va_end(args);
            // A failAt_ of 0 means "not set". That is unambiguous, because the items that set it
            // begin after the 6 header bytes.
            ENG_LOGW("skel", "skeleton binary: %s at byte %zu", buf, failAt_ ? failAt_ : pos_);
        }
        failed_ = true;
        return false;
    }

    uint8_t u8() {
        if (failed_) return 0;
        if (pos_ >= size_) {
            fail("unexpected end of data");
            return 0;
        }
        return p_[pos_++];
    }

    // Unsigned LEB128: 7 bits per byte, lowest group first, the high bit marking that more follow.
    // The bytes AC 02 give 0x2C + (2 << 7) = 300.
    uint32_t uleb() {
        if (failed_) return 0;
        size_t start = pos_;
        uint64_t v = 0;
        // Five bytes at most. They carry 35 bits, so the sum is kept in 64 bits and the part above
        // 32 bits is refused below instead of being cut off. A fifth byte that still asks for more
        // ends in the same error.
        for (int shift = 0; shift < 35; shift += 7) {
            if (pos_ >= size_) {
                fail("unexpected end of data");
                return 0;
            }
            uint8_t b = p_[pos_++];
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) {
                if (v > 0xffffffffull) break;
                return static_cast<uint32_t>(v);
            }
        }
        failAt_ = start;
        fail("integer too large");
        return 0;
    }

    // Zigzag coding: 0, 1, 2, 3 stand for 0, -1, 1, -2. The work is done in 64 bits so that the
    // largest input, 0xffffffff, gives -2147483648 without overflow.
    int sleb() {
        uint32_t z = uleb();
        int64_t v = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
        return static_cast<int>(v);
    }

    float f32() {
        if (failed_) return 0;
        if (remaining() < 4) {
            fail("unexpected end of data");
            return 0;
        }
        // Built from shifts, lowest byte first, so the result does not depend on the host's byte
        // order or on alignment.
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(p_[pos_ + static_cast<size_t>(i)]) << (8 * i);
        float f;
        std::memcpy(&f, &bits, 4);
        // Refusing NaN here matters beyond the arithmetic: NaN compares false with everything, so
        // it would slip through the order test in keyTime(). pos_ has not moved yet, so the log
        // points at the number itself.
        if (!std::isfinite(f)) {
            fail("a number that is not finite");
            return 0;
        }
        pos_ += 4;
        return f;
    }

    // A count of items of at least minBytes each, checked against what is
    // left before anyone allocates for it.
    uint32_t count(size_t minBytes, const char* what) {
        size_t at = pos_;
        uint32_t n = uleb();
        if (failed_) return 0;
        // Dividing avoids the overflow that n * minBytes could have. With 100 bytes left and 34
        // per bone, at most 2 bones are accepted. minBytes must not exceed the smallest real
        // encoding of an item, or valid data is refused; raise it only when the format grows.
        if (n > remaining() / minBytes) {
            failAt_ = at;
            fail("%u %s do not fit the %zu bytes left", n, what, remaining());
            return 0;
        }
        return n;
    }

    // An index in [0, limit).
    int index(uint32_t limit, const char* what) {
        size_t at = pos_;
        uint32_t i = uleb();
        if (failed_) return 0;
        // A limit of 0 refuses every index, which is how a reference into an empty table fails.
        if (i >= limit) {
            failAt_ = at;
            fail("%s %u out of range (%u)", what, i, limit);
            return 0;
        }
        return static_cast<int>(i);
    }

    // The reference points into strings_, which does not change after header(), or at the static
    // empty string on failure, so it stays valid for the decoder's life.
    const std::string& str() {
        static const std::string empty;
        int i = index(static_cast<uint32_t>(strings_.size()), "string index");
        return failed_ ? empty : strings_[static_cast<size_t>(i)];
    }

    // 0 for none, else a string index + 1.
    std::optional<std::string> optStr() {
        size_t at = pos_;
        uint32_t i = uleb();
        if (failed_ || i == 0) return std::nullopt;
        // i is one above the real index, so i equal to the size is still valid: with 3 strings, 3
        // means strings_[2].
        if (i > strings_.size()) {
            failAt_ = at;
            fail("string index %u out of range (%zu)", i - 1, strings_.size());
            return std::nullopt;
        }
        return strings_[i - 1];
    }

    Color color() {
        Color c;
        c.r = f32(), c.g = f32(), c.b = f32(), c.a = f32();
        return c;
    }

    Curve curve() {
        uint8_t t = u8();
        if (t == static_cast<uint8_t>(CurveType::Linear)) return {};
        if (t == static_cast<uint8_t>(CurveType::Stepped)) return Curve::stepped();
        if (t == static_cast<uint8_t>(CurveType::Bezier)) {
            // Separate declarators are evaluated left to right. Passing the f32() calls straight
            // to bezier() would leave their order, and so the order of the bytes, unspecified.
            float a = f32(), b = f32(), c = f32(), d = f32();
            return Curve::bezier(a, b, c, d);
        }
        // Steps back over the byte just read so that the log names its position. u8() returned a
        // nonzero value here, so it did advance.
        --pos_;
        fail("unknown curve kind %u", t);
        return {};
    }

    // Layout: 4 magic bytes, a 16-bit version with the low byte first, then the string table that
    // all names refer to. Input shorter than 6 bytes is refused before p_ is touched.
    bool header() {
        if (size_ < 6 || std::memcmp(p_, "ZSKB", 4) != 0) {
            pos_ = 0;
            return fail("not a skeleton binary (no ZSKB magic)");
        }
        pos_ = 4;
        uint16_t version = static_cast<uint16_t>(p_[4] | (p_[5] << 8));
        if (version != kSkeletonBinaryVersion) return fail("unknown version %u", version);
        pos_ = 6;
        uint32_t n = count(1, "strings");
        strings_.reserve(n);
        for (uint32_t i = 0; i < n && !failed_; ++i) {
            // The length is a count of 1-byte items, so count() also proves that the string's
            // bytes lie within the input.
            uint32_t len = count(1, "string bytes");
            if (failed_) break;
            strings_.emplace_back(reinterpret_cast<const char*>(p_ + pos_), len);
            pos_ += len;
        }
        return !failed_;
    }

    template <typename T>
    bool unique(const std::vector<T>& v, const std::string& name, const char* what, size_t at) {
        // A linear scan for each new item. It must run before the item is added, or the item would
        // clash with itself.
        for (const auto& x : v)
            if (x.name == name) {
                failAt_ = at;
                return fail("%s \"%s\" appears twice", what, name.c_str());
            }
        return true;
    }

    bool bones() {
        uint32_t n = count(34, "bones");
        for (uint32_t i = 0; i < n && !failed_; ++i) {
            size_t at = pos_;
            BoneData b;
            // The parent is stored plus one, with 0 for none. Bone 2 may hold 0, 1 or 2, which
            // become -1, bone 0 and bone 1; bone 0 can hold nothing but 0.
            b.index = static_cast<int>(i);
            b.name = str();
            if (!unique(data_.bones, b.name, "bone", at)) return false;
            // Parents come first: the parent's index is below the bone's own.
            b.parent = index(i + 1, "parent bone") - 1;
            // Lengths and positions take the reader's scale; angles, scale factors and shear are
            // independent of it and stay as read.
            b.length = sc(f32());
            b.x = sc(f32());
            b.y = sc(f32());
            b.rotation = f32();
            b.scaleX = f32();
            b.scaleY = f32();
            b.shearX = f32();
            b.shearY = f32();
            data_.bones.push_back(std::move(b));
        }
        return !failed_;
    }

    bool slots() {
        uint32_t n = count(20, "slots");
        uint32_t boneCount = static_cast<uint32_t>(data_.bones.size());
        for (uint32_t i = 0; i < n && !failed_; ++i) {
            size_t at = pos_;
            SlotData s;
            s.index = static_cast<int>(i);
            s.name = str();
            if (!unique(data_.slots, s.name, "slot", at)) return false;
            s.bone = index(boneCount, "slot bone");
            s.color = color();
            s.attachment = optStr().value_or("");
            uint8_t blend = u8();
            // Tested before the cast, so that no value above the last blend mode reaches the enum.
            if (blend > static_cast<uint8_t>(BlendMode::Screen)) {
                --pos_;
                return fail("unknown blend mode %u", blend);
            }
            s.blend = static_cast<BlendMode>(blend);
            data_.slots.push_back(std::move(s));
        }
        return !failed_;
    }

    // Reads the flag and the lists in the layout VertexList::computeWorld() walks. count comes
    // from the caller, and the bones must already be read for the weighted form.
    bool vertices(int count, VertexList& out) {
        out.count = count;
        uint8_t weighted = u8();
        if (weighted > 1) {
            --pos_;
            return fail("bad weighted flag %u", weighted);
        }
        out.weighted = weighted == 1;
        size_t vc = static_cast<size_t>(count);
        if (!out.weighted) {
            // A plain vertex takes 8 bytes, so this bounds the reserve below by the input's size:
            // 80 bytes left allow 20 floats, or 10 vertices.
            if (vc * 2 > remaining() / 4)
                return fail("%d vertices do not fit the %zu bytes left", count, remaining());
            out.values.reserve(vc * 2);
            for (size_t i = 0; i < vc * 2; ++i) out.values.push_back(sc(f32()));
            return !failed_;
        }
        uint32_t boneCount = static_cast<uint32_t>(data_.bones.size());
        for (size_t v = 0; v < vc && !failed_; ++v) {
            // this-> is needed because the parameter count hides the method of that name.
            uint32_t n = this->count(13, "vertex bones");
            out.bones.push_back(static_cast<int>(n));
            for (uint32_t k = 0; k < n && !failed_; ++k) {
                // computeWorld() uses these indices without a check of its own, so the range test
                // has to happen here.
                out.bones.push_back(index(boneCount, "vertex bone"));
                out.values.push_back(sc(f32()));
                out.values.push_back(sc(f32()));
                // The weight is a share, not a length, and is left unscaled.
                out.values.push_back(f32());
            }
        }
        return !failed_;
    }

    // Returns null on most failures, but a region cut short still comes back as an object with
    // zeroed fields. Callers must test failed(), not the pointer.
    std::unique_ptr<Attachment> attachment() {
        uint8_t type = u8();
        const std::string& name = str();
        if (failed_) return nullptr;
        if (type == static_cast<uint8_t>(AttachmentType::Region)) {
            auto r = std::make_unique<RegionAttachment>(name);
            r->path = str();
            r->x = sc(f32());
            r->y = sc(f32());
            r->rotation = f32();
            r->scaleX = f32();
            r->scaleY = f32();
            r->width = sc(f32());
            r->height = sc(f32());
            r->color = color();
            return r;
        }
        if (type == static_cast<uint8_t>(AttachmentType::Mesh)) {
            auto m = std::make_unique<MeshAttachment>(name);
            m->path = str();
            m->color = color();
            uint32_t vc = count(8, "mesh vertices");
            m->regionUVs.reserve(static_cast<size_t>(vc) * 2);
            // These coordinates are fractions of the region, so the scale does not apply to them.
            for (uint32_t i = 0; i < vc * 2 && !failed_; ++i) m->regionUVs.push_back(f32());
            uint32_t tn = count(1, "triangle indices");
            if (!failed_ && tn % 3 != 0) {
                fail("%u triangle indices are not in threes", tn);
                return nullptr;
            }
            m->triangles.reserve(tn);
            for (uint32_t i = 0; i < tn && !failed_; ++i)
                m->triangles.push_back(index(vc, "triangle vertex"));
            // The mesh's vertices carry no count of their own. Reusing vc keeps them in step with
            // regionUVs and with the triangle indices, which were checked against the same number.
            if (!vertices(static_cast<int>(vc), m->vertices)) return nullptr;
            m->hullLength = sleb();
            m->width = sc(f32());
            m->height = sc(f32());
            if (failed_) return nullptr;
            return m;
        }
        if (type == static_cast<uint8_t>(AttachmentType::BoundingBox)) {
            auto b = std::make_unique<BoxAttachment>(name);
            // A weighted vertex without bones takes a single byte, so 1 is the true minimum;
            // vertices() applies the tighter bound for plain ones.
            uint32_t vc = count(1, "box vertices");
            if (failed_ || !vertices(static_cast<int>(vc), b->vertices)) return nullptr;
            return b;
        }
        fail("unknown attachment kind %u", type);
        return nullptr;
    }

    bool skins() {
        uint32_t n = count(2, "skins");
        uint32_t slotCount = static_cast<uint32_t>(data_.slots.size());
        for (uint32_t i = 0; i < n && !failed_; ++i) {
            size_t at = pos_;
            Skin skin;
            skin.name = str();
            if (!unique(data_.skins, skin.name, "skin", at)) return false;
            uint32_t entries = count(4, "skin entries");
            for (uint32_t e = 0; e < entries && !failed_; ++e) {
                int slot = index(slotCount, "skin slot");
                std::string key = str();
                std::unique_ptr<Attachment> a = attachment();
                // Must come before add(), so that neither a null nor a partly read attachment
                // enters the skin.
                if (failed_) return false;
                skin.add(slot, std::move(key), std::move(a));
            }
            data_.skins.push_back(std::move(skin));
        }
        return !failed_;
    }

    bool events() {
        uint32_t n = count(7, "events");
        for (uint32_t i = 0; i < n && !failed_; ++i) {
            size_t at = pos_;
            EventData e;
            e.name = str();
            if (!unique(data_.events, e.name, "event", at)) return false;
            e.intValue = sleb();
            e.floatValue = f32();
            // Kept optional, so an absent string stays distinct from an empty one.
            e.string = optStr();
            data_.events.push_back(std::move(e));
        }
        return !failed_;
    }

    // Equal times are allowed: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4 fails at the third key. The
    // caller keeps last across the keys of one timeline.
    bool keyTime(float& last, float& time) {
        size_t at = pos_;
        time = f32();
        if (failed_) return false;
        if (time < last) {
            failAt_ = at;
            return fail("keys are not in time order");
        }
        last = time;
        return true;
    }

    bool timeline(Timeline& t) {
        size_t at = pos_;
        uint8_t kind = u8();
        // Relies on Event being the highest kind; a kind added after it would be refused here.
        if (kind > static_cast<uint8_t>(TimelineKind::Event)) {
            failAt_ = at;
            return fail("unknown timeline kind %u", kind);
        }
        t.kind = static_cast<TimelineKind>(kind);
        uint32_t bones = static_cast<uint32_t>(data_.bones.size());
        uint32_t slots = static_cast<uint32_t>(data_.slots.size());
        switch (t.kind) {
            case TimelineKind::Attachment:
            case TimelineKind::Color:
                // Targets are stored plus one, so a stored 0 gives -1. Draw order and event
                // timelines have no target and accept nothing but that 0.
                t.target = index(slots + 1, "timeline slot") - 1;
                break;
            case TimelineKind::DrawOrder:
            case TimelineKind::Event:
                t.target = index(1, "timeline target") - 1;
                break;
            default:
                t.target = index(bones + 1, "timeline bone") - 1;
                break;
        }
        if (failed_) return false;
        // Compares by enum order, so every kind that needs a target must stay at or below Color,
        // with DrawOrder and Event above it.
        if (t.target < 0 && kind <= static_cast<uint8_t>(TimelineKind::Color))
            return fail("a timeline without its target");
        // Lets the first key have any finite time, negative ones included.
        float last = -INFINITY;
        switch (t.kind) {
            case TimelineKind::Attachment: {
                uint32_t n = count(5, "keys");
                for (uint32_t i = 0; i < n && !failed_; ++i) {
                    AttachmentKey k;
                    if (!keyTime(last, k.time)) return false;
                    k.name = optStr().value_or("");
                    t.attachmentKeys.push_back(std::move(k));
                }
                break;
            }
            case TimelineKind::Color: {
                uint32_t n = count(21, "keys");
                for (uint32_t i = 0; i < n && !failed_; ++i) {
                    ColorKey k;
                    if (!keyTime(last, k.time)) return false;
                    k.color = color();
                    k.curve = curve();
                    t.colorKeys.push_back(k);
                }
                break;
            }
            case TimelineKind::DrawOrder: {
                uint32_t n = count(5, "keys");
                for (uint32_t i = 0; i < n && !failed_; ++i) {
                    DrawOrderKey k;
                    if (!keyTime(last, k.time)) return false;
                    size_t orderAt = pos_;
                    uint32_t m = count(1, "draw order slots");
                    // An order is either empty or names every slot. The full count together with
                    // the duplicate test below makes it a permutation: for 3 slots, 2 0 1 passes
                    // and 2 0 2 fails.
                    if (!failed_ && m != 0 && m != slots) {
                        failAt_ = orderAt;
                        return fail("a draw order of %u slots for %u", m, slots);
                    }
                    std::vector<bool> seen(m, false);
                    for (uint32_t s = 0; s < m && !failed_; ++s) {
                        int slot = index(slots, "draw order slot");
                        if (failed_) return false;
                        if (seen[static_cast<size_t>(slot)])
                            return fail("slot %d drawn twice", slot);
                        seen[static_cast<size_t>(slot)] = true;
                        k.order.push_back(slot);
                    }
                    t.drawOrderKeys.push_back(std::move(k));
                }
                break;
            }
            case TimelineKind::Event: {
                uint32_t n = count(11, "keys");
                uint32_t events = static_cast<uint32_t>(data_.events.size());
                for (uint32_t i = 0; i < n && !failed_; ++i) {
                    EventKey k;
                    if (!keyTime(last, k.time)) return false;
                    k.event = index(events, "event");
                    if (failed_) return false;
                    // The name is copied from the event table, which is why events() runs before
                    // animations(). The number and string values that follow are the key's own.
                    k.name = data_.events[static_cast<size_t>(k.event)].name;
                    k.intValue = sleb();
                    k.floatValue = f32();
                    k.string = optStr();
                    t.eventKeys.push_back(std::move(k));
                }
                break;
            }
            default: {
                uint32_t n = count(13, "keys");
                // The remaining kinds share one key shape of time, x, y and curve. Translate alone
                // holds distances, so it alone is scaled.
                double factor = t.kind == TimelineKind::Translate ? scale_ : 1.0;
                for (uint32_t i = 0; i < n && !failed_; ++i) {
                    BoneKey k;
                    if (!keyTime(last, k.time)) return false;
                    k.x = detail::toFloat(f32() * factor);
                    k.y = detail::toFloat(f32() * factor);
                    k.curve = curve();
                    t.boneKeys.push_back(k);
                }
                break;
            }
        }
        return !failed_;
    }

    bool animations() {
        uint32_t n = count(2, "animations");
        for (uint32_t i = 0; i < n && !failed_; ++i) {
            size_t at = pos_;
            Animation a;
            a.name = str();
            if (!unique(data_.animations, a.name, "animation", at)) return false;
            uint32_t tn = count(3, "timelines");
            for (uint32_t k = 0; k < tn && !failed_; ++k) {
                Timeline t;
                if (!timeline(t)) return false;
                a.timelines.push_back(std::move(t));
            }
            data_.animations.push_back(std::move(a));
        }
        return !failed_;
    }

    bool all() {
        // && stops at the first table that fails, so no later table is checked against an
        // incomplete one.
        if (!(header() && bones() && slots() && skins() && events() && animations())) return false;
        // Leftover bytes count as an error, since they mean that the data and this layout
        // disagree.
        if (pos_ != size_) return fail("%zu bytes left over", size_ - pos_);
        return true;
    }

private:
    const uint8_t* p_;
    size_t size_;
    size_t pos_ = 0;
    // Where the failing item began, when that says more than pos_.
    size_t failAt_ = 0;
    // Set by fail() and never cleared, so a decoder serves for one read.
    bool failed_ = false;
    SkeletonData& data_;
    float scale_;
    std::vector<std::string> strings_;
};

}  // namespace

std::shared_ptr<const SkeletonData> BinaryReader::read(std::span<const uint8_t> bytes,
                                                       std::shared_ptr<const Atlas> atlas,
                                                       float scale) {
    auto data = std::make_shared<SkeletonData>();
    // Stored before finishData() runs, because that call receives the atlas through the data
    // alone.
    data->atlas = std::move(atlas);
    Decoder d(bytes, *data, scale);
    if (!d.all()) return nullptr;
    std::string missing;
    if (!detail::finishData(*data, missing)) {
        // Decoding has used up the whole input by now, so the position logged is simply its size.
        ENG_LOGW("skel", "skeleton binary: region \"%s\" missing from the atlas at byte %zu",
                 missing.c_str(), bytes.size());
        return nullptr;
    }
    return data;
}

}  // namespace skel
