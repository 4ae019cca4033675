/*
 * Samples keyed animation curves and blends the results into a skeleton's bones and slots. Control
 * runs from the animation through its timelines in list order; each finds the key at or before the
 * given time, eases towards the next key where its values interpolate, and writes into the
 * skeleton. The sampling keeps no state of its own: the pose lives entirely in the skeleton, so a
 * blend with alpha below 1 starts from whatever earlier calls left there. Key searches rely on
 * keys sorted by time.
 */
#include "skeleton/animation.h"

#include <algorithm>
#include <cmath>

#include "skeleton/skeleton.h"

namespace skel {

// The control points keep their defaults, so any two curves made here compare equal.
Curve Curve::stepped() {
    Curve c;
    c.type = CurveType::Stepped;
    return c;
}

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    Curve c;
    c.type = CurveType::Bezier;
    c.cx1 = cx1, c.cy1 = cy1, c.cx2 = cx2, c.cy2 = cy2;
    // Point 0 is the implied (0, 0) and is not stored; point i sits at table[2 * (i - 1)]. For
    // bezier(0.5, 0, 0.5, 1), i = 5 gives t = 0.5 and stores (0.5, 0.5) at indices 8 and 9.
    for (int i = 1; i <= 10; ++i) {
        double t = i / 10.0, mt = 1 - t;
        double bx = 3 * mt * mt * t * cx1 + 3 * mt * t * t * cx2 + t * t * t;
        double by = 3 * mt * mt * t * cy1 + 3 * mt * t * t * cy2 + t * t * t;
        c.table[2 * (i - 1)] = static_cast<float>(bx);
        c.table[2 * (i - 1) + 1] = static_cast<float>(by);
    }
    return c;
}

float Curve::apply(float percent) const {
    switch (type) {
        case CurveType::Linear:
            return percent;
        case CurveType::Stepped:
            // Holding progress at 0 keeps the earlier key's value until keyAt moves on to the next
            // key, which makes the value jump there.
            return 0;
        case CurveType::Bezier:
            break;
    }
    float px = 0, py = 0;
    // Finds the first segment whose end reaches percent and interpolates y linearly inside it.
    // Between points (0.2, 0.1) and (0.4, 0.5), percent 0.3 gives 0.1 + 0.4 * 0.1 / 0.2 = 0.3.
    for (int i = 0; i < 10; ++i) {
        float x = table[2 * i], y = table[2 * i + 1];
        if (x >= percent) {
            // Earlier points all lay below percent, so x can fail to exceed px only in the first
            // segment, where px is the starting 0. Returning y avoids a division by zero there.
            if (x <= px) return y;
            return py + (y - py) * (percent - px) / (x - px);
        }
        px = x, py = y;
    }
    // Control points outside 0..1 can leave the last table point short of 1.
    if (px >= 1) return py;
    return py + (1 - py) * (percent - px) / (1 - px);
}

const char* timelineKindName(TimelineKind kind) {
    switch (kind) {
        case TimelineKind::Rotate:
            return "rotate";
        case TimelineKind::Translate:
            return "translate";
        case TimelineKind::Scale:
            return "scale";
        case TimelineKind::Shear:
            return "shear";
        case TimelineKind::Attachment:
            return "attachment";
        case TimelineKind::Color:
            return "color";
        case TimelineKind::DrawOrder:
            return "drawOrder";
        case TimelineKind::Event:
            return "event";
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new kind is not handled.
    return "?";
}

namespace {

bool isBoneKind(TimelineKind k) {
    return k == TimelineKind::Rotate || k == TimelineKind::Translate || k == TimelineKind::Scale ||
           k == TimelineKind::Shear;
}

// Index of the last key at or before time; -1 before the first key.
template <typename Key>
int keyAt(const std::vector<Key>& keys, float time) {
    // Among keys with equal times the last one wins: with times 0, 1, 1, 2 and time 1 the bound is
    // index 3, so the result is 2. An empty list gives -1.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// Brings an angle into -180 (included) to 180 (excluded), so a difference becomes the shorter
// turn: 350 gives -10, -190 gives 170, and 180 gives -180.
float wrapDegrees(float d) {
    return d - 360.0f * std::floor((d + 180.0f) / 360.0f);
}

}  // namespace

// The time of the last key, measured from 0 and not from the first key: keys at 0.5 and 2 give 2.
// The default branch serves the four bone kinds, which share boneKeys.
float Timeline::duration() const {
    switch (kind) {
        case TimelineKind::Attachment:
            return attachmentKeys.empty() ? 0 : attachmentKeys.back().time;
        case TimelineKind::Color:
            return colorKeys.empty() ? 0 : colorKeys.back().time;
        case TimelineKind::DrawOrder:
            return drawOrderKeys.empty() ? 0 : drawOrderKeys.back().time;
        case TimelineKind::Event:
            return eventKeys.empty() ? 0 : eventKeys.back().time;
        default:
            return boneKeys.empty() ? 0 : boneKeys.back().time;
    }
}

size_t Timeline::keyCount() const {
    switch (kind) {
        case TimelineKind::Attachment:
            return attachmentKeys.size();
        case TimelineKind::Color:
            return colorKeys.size();
        case TimelineKind::DrawOrder:
            return drawOrderKeys.size();
        case TimelineKind::Event:
            return eventKeys.size();
        default:
            return boneKeys.size();
    }
}

void Timeline::sampleBone(float time, float& x, float& y) const {
    x = y = 0;
    if (boneKeys.empty()) return;
    int i = keyAt(boneKeys, time);
    if (i < 0) i = 0;
    const BoneKey& k = boneKeys[static_cast<size_t>(i)];
    // Also catches a time before the first key, where i was raised to 0. Past this point k.time <
    // time < n.time, so the division below has a positive divisor even when keys share a time.
    if (static_cast<size_t>(i) + 1 >= boneKeys.size() || time <= k.time) {
        x = k.x, y = k.y;
        return;
    }
    const BoneKey& n = boneKeys[static_cast<size_t>(i) + 1];
    float p = k.curve.apply((time - k.time) / (n.time - k.time));
    if (kind == TimelineKind::Rotate) {
        // Turns the short way round: from 170 to -170 the difference -340 wraps to 20, so halfway
        // gives 180. The sum is not wrapped again.
        x = k.x + wrapDegrees(n.x - k.x) * p;
        y = 0;
    } else {
        x = k.x + (n.x - k.x) * p;
        y = k.y + (n.y - k.y) * p;
    }
}

void Timeline::apply(Skeleton& skeleton, float time, float alpha) const {
    if (isBoneKind(kind)) {
        // An empty timeline must leave here, since sampleBone would report 0 and a scale timeline
        // would then shrink the bone towards nothing.
        if (boneKeys.empty() || target < 0 ||
            static_cast<size_t>(target) >= skeleton.bones().size())
            return;
        Bone& bone = skeleton.bones()[static_cast<size_t>(target)];
        const BoneData& setup = bone.data();
        float vx, vy;
        sampleBone(time, vx, vy);
        switch (kind) {
            case TimelineKind::Rotate: {
                // Keys are offsets from the setup pose, except that scale keys multiply it: a
                // setup scale of 2 and a key of 1.5 aim at 3.
                float r = setup.rotation + vx;
                if (alpha >= 1)
                    bone.rotation = r;
                else
                    bone.rotation += wrapDegrees(r - bone.rotation) * alpha;
                break;
            }
            case TimelineKind::Translate:
                bone.x += (setup.x + vx - bone.x) * alpha;
                bone.y += (setup.y + vy - bone.y) * alpha;
                break;
            case TimelineKind::Scale:
                bone.scaleX += (setup.scaleX * vx - bone.scaleX) * alpha;
                bone.scaleY += (setup.scaleY * vy - bone.scaleY) * alpha;
                break;
            case TimelineKind::Shear:
                bone.shearX += (setup.shearX + vx - bone.shearX) * alpha;
                bone.shearY += (setup.shearY + vy - bone.shearY) * alpha;
                break;
            default:
                break;
        }
        return;
    }
    switch (kind) {
        case TimelineKind::Attachment: {
            if (target < 0 || static_cast<size_t>(target) >= skeleton.slots().size()) return;
            int i = keyAt(attachmentKeys, time);
            // Before the first key the slot keeps its current attachment. Attachments cannot be
            // mixed, so alpha is ignored and even a small one switches fully.
            if (i < 0) return;
            const std::string& name = attachmentKeys[static_cast<size_t>(i)].name;
            Slot& slot = skeleton.slots()[static_cast<size_t>(target)];
            slot.attachment = name.empty() ? nullptr : skeleton.getAttachment(target, name);
            break;
        }
        case TimelineKind::Color: {
            if (colorKeys.empty() || target < 0 ||
                static_cast<size_t>(target) >= skeleton.slots().size())
                return;
            // Unlike attachments, a time before the first key uses the first key's colour. Colour
            // keys are absolute values, not offsets from the setup colour.
            int i = std::max(0, keyAt(colorKeys, time));
            const ColorKey& k = colorKeys[static_cast<size_t>(i)];
            Color c = k.color;
            if (static_cast<size_t>(i) + 1 < colorKeys.size() && time > k.time) {
                const ColorKey& n = colorKeys[static_cast<size_t>(i) + 1];
                float p = k.curve.apply((time - k.time) / (n.time - k.time));
                c.r += (n.color.r - c.r) * p;
                c.g += (n.color.g - c.g) * p;
                c.b += (n.color.b - c.b) * p;
                c.a += (n.color.a - c.a) * p;
            }
            Color& sc = skeleton.slots()[static_cast<size_t>(target)].color;
            sc.r += (c.r - sc.r) * alpha;
            sc.g += (c.g - sc.g) * alpha;
            sc.b += (c.b - sc.b) * alpha;
            sc.a += (c.a - sc.a) * alpha;
            break;
        }
        case TimelineKind::DrawOrder: {
            int i = keyAt(drawOrderKeys, time);
            if (i < 0) return;
            const std::vector<int>& order = drawOrderKeys[static_cast<size_t>(i)].order;
            auto& slots = skeleton.slots();
            auto& drawOrder = skeleton.drawOrder();
            // An order without exactly one entry per slot, the empty one included, restores the
            // slots' own sequence. The pointers refer to elements of skeleton.slots(), so those
            // must stay in place while the draw order is used.
            if (order.size() != slots.size()) {
                for (size_t s = 0; s < slots.size(); ++s) drawOrder[s] = &slots[s];
            } else {
                for (size_t s = 0; s < order.size(); ++s)
                    drawOrder[s] = &slots[static_cast<size_t>(order[s])];
            }
            break;
        }
        default:
            break;
    }
}

const Timeline* Animation::eventTimeline() const {
    // Searches backwards, so the last event timeline wins. The pointer leads into timelines and is
    // lost if that vector changes.
    for (auto it = timelines.rbegin(); it != timelines.rend(); ++it)
        if (it->kind == TimelineKind::Event) return &*it;
    return nullptr;
}

const Timeline* Animation::findBoneTimeline(int bone, TimelineKind kind) const {
    // The first match in list order wins when several timelines share a kind and target.
    for (const auto& t : timelines)
        if (t.kind == kind && t.target == bone) return &t;
    return nullptr;
}

int Animation::countEvents(std::string_view eventName) const {
    int n = 0;
    for (const auto& t : timelines)
        if (t.kind == TimelineKind::Event)
            for (const auto& k : t.eventKeys)
                if (k.name == eventName) ++n;
    return n;
}

void Animation::apply(Skeleton& skeleton, float time, float alpha) const {
    // Later timelines blend over the results of earlier ones on the same target. Time is neither
    // wrapped nor clamped here, and whatever no timeline touches keeps its present pose.
    for (const auto& t : timelines) t.apply(skeleton, time, alpha);
}

}  // namespace skel
