#pragma once
// One finger on the screen, from began to ended or cancelled. Locations are
// in design space (y up).
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace eng {

class Touch : public Ref {
public:
    Touch(int id, Vec2 location)
        : id_(id), location_(location), previous_(location), start_(location) {}

    int id() const { return id_; }
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    // location - previous location.
    Vec2 delta() const { return location_ - previous_; }

    // The hub moves the touch; the old location becomes the previous one.
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace eng
