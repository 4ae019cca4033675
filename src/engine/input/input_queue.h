#pragma once
// Input waiting for the next frame: the host and the harness queue touches
// (in design space or window pixels) and keys here, and the engine
// dispatches them at the input step of the next frame, in the order queued.
#include <vector>

#include "engine/base/geometry.h"
#include "engine/input/key.h"

namespace eng {

struct InputEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
    Kind kind = Kind::TouchBegan;
    int id = 0;
    Vec2 location;
    // The location is a window pixel (y down) to convert through the view.
    bool pixels = false;
    Key key = Key::None;
};

class InputQueue {
public:
    void push(const InputEvent& event) { events_.push_back(event); }
    void touch(InputEvent::Kind kind, int id, Vec2 location, bool pixels = false) {
        push({kind, id, location, pixels, Key::None});
    }
    void key(Key key, bool pressed) {
        push({pressed ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased,
              0,
              {},
              false,
              key});
    }
    // Everything queued so far, emptying the queue; events queued while the
    // taken ones are dispatched wait for the next frame.
    std::vector<InputEvent> take() {
        std::vector<InputEvent> out;
        out.swap(events_);
        return out;
    }
    size_t size() const { return events_.size(); }
    void clear() { events_.clear(); }

private:
    std::vector<InputEvent> events_;
};

}  // namespace eng
