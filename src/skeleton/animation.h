#pragma once
// Animations: timelines of keyed values over time, applied to a skeleton's
// bones and slots. Part of the shared, read-only skeleton data.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/attachment.h"

namespace skel {

class Skeleton;

enum class CurveType : uint8_t { Linear, Stepped, Bezier };

// How a key moves towards the next one. A Bezier curve is evaluated on a
// fixed table of 10 segments, so results do not depend on a solver.
struct Curve {
    CurveType type = CurveType::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // Segment end points (x, y) at t = 0.1 .. 1.0.
    std::array<float, 20> table{};

    static Curve stepped();
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);
    // Maps the linear progress 0..1 between two keys to the curve's.
    float apply(float percent) const;
    // The table follows from the control points and is not compared.
    bool operator==(const Curve& o) const {
        return type == o.type && cx1 == o.cx1 && cy1 == o.cy1 && cx2 == o.cx2 && cy2 == o.cy2;
    }
};

enum class TimelineKind : uint8_t {
    Rotate,
    Translate,
    Scale,
    Shear,
    Attachment,
    Color,
    DrawOrder,
    Event
};

const char* timelineKindName(TimelineKind kind);

struct BoneKey {
    float time = 0;
    // Rotate uses x only (degrees).
    float x = 0, y = 0;
    Curve curve;
    bool operator==(const BoneKey&) const = default;
};

struct AttachmentKey {
    float time = 0;
    // Empty: the slot shows nothing.
    std::string name;
    bool operator==(const AttachmentKey&) const = default;
};

struct ColorKey {
    float time = 0;
    Color color;
    Curve curve;
    bool operator==(const ColorKey&) const = default;
};

struct DrawOrderKey {
    float time = 0;
    // Slot indices in drawing order; empty means the setup order.
    std::vector<int> order;
    bool operator==(const DrawOrderKey&) const = default;
};

// One event key, with the event's defaults already filled in.
struct EventKey {
    float time = 0;
    int event = -1;  // index into SkeletonData::events
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    // Set when the key or the event's default carries a text.
    std::optional<std::string> string;
    bool operator==(const EventKey&) const = default;
};

// One timeline; only the key list of its kind is used. Keys are in time
// order (the readers refuse anything else).
struct Timeline {
    TimelineKind kind = TimelineKind::Rotate;
    // The bone (bone kinds) or slot (attachment, colour); -1 otherwise.
    int target = -1;
    std::vector<BoneKey> boneKeys;
    std::vector<AttachmentKey> attachmentKeys;
    std::vector<ColorKey> colorKeys;
    std::vector<DrawOrderKey> drawOrderKeys;
    std::vector<EventKey> eventKeys;

    TimelineKind timelineKind() const { return kind; }
    float duration() const;
    size_t keyCount() const;
    // A bone timeline's value at time, held at the first and last keys.
    void sampleBone(float time, float& x, float& y) const;
    // Moves the target towards the timeline's value at time by alpha (1 sets
    // it). Event timelines do nothing here: the animation state fires them.
    void apply(Skeleton& skeleton, float time, float alpha) const;
    bool operator==(const Timeline&) const = default;
};

class Animation {
public:
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;

    const std::vector<Timeline>& allTimelines() const { return timelines; }
    // The last event timeline, or null.
    const Timeline* eventTimeline() const;
    const Timeline* findBoneTimeline(int bone, TimelineKind kind) const;
    // Keys named eventName across the event timelines.
    int countEvents(std::string_view eventName) const;
    // Poses the skeleton at time (0..duration) by alpha.
    void apply(Skeleton& skeleton, float time, float alpha) const;
    bool operator==(const Animation&) const = default;
};

}  // namespace skel
