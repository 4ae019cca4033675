#pragma once
// What scene objects tell their listeners: a record whose first field is the
// event type, and the listener that wraps a callable.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "world/rect2d.h"

namespace zib {

struct Event {
    // Unit events.
    static constexpr uint32_t WALL_CONTACT = 103;
    static constexpr uint32_t LANDED = 105;
    static constexpr uint32_t COLLECT_DONE = 201;
    static constexpr uint32_t COLLECT_BROKEN = 202;
    static constexpr uint32_t SUMMON = 400;
    static constexpr uint32_t GATHER_START = 401;
    static constexpr uint32_t SPIT_START = 402;
    static constexpr uint32_t ANIMATION_COMPLETE = 500;

    uint32_t type = 0;
    // What the types carry: the summon's int, dx, dy, facing and entry type
    // in ints[0..4] and its entry name in text; the gather box in box.
    int ints[5] = {0, 0, 0, 0, 0};
    std::string text;
    Rect2D box;

    Event() = default;
    explicit Event(uint32_t t) : type(t) {}
};

// Holds one callable; whoever registers it keeps it alive and deletes it.
class EventListener {
public:
    using Fn = std::function<void(Event&)>;
    explicit EventListener(Fn fn) : fn_(std::move(fn)) {}
    void operator()(Event& e) const {
        if (fn_) fn_(e);
    }

private:
    Fn fn_;
};

}  // namespace zib
