#pragma once
// The controller of a computer-driven unit: a target to aim at, a
// destination, and the turning of a wanted point into the physics' move
// keys. The unit kinds' controllers (mobs, pets, the companion) build on it.
#include "unit/base_controller.h"
#include "world/vector3.h"

namespace zib {

class AIController : public BaseController {
public:
    // The y tolerance that leaves height out of a move.
    static constexpr unsigned IGNORE_Y = static_cast<unsigned>(-1);
    // However wide its tolerance, the first axis of a move closes to this.
    static constexpr float FIRST_AXIS_CLOSE = 5.0f;

    // Releases every move key, then takes the axes in order (x then y, y
    // then x when yFirst): an axis further than its tolerance from the goal
    // (the first one also when further than 5) gets the key toward it. True
    // when no axis needed a key: the unit counts as arrived. The y axis
    // (height; its keys are the physics' up and down keys) is skipped when
    // yTolerance is IGNORE_Y.
    virtual bool moveToPoint(bool yFirst, float x, float y, unsigned xTolerance,
                             unsigned yTolerance);
    // moveToPoint toward the destination (through the virtual).
    virtual bool moveToTarget(bool yFirst, unsigned xTolerance, unsigned yTolerance);
    virtual Vector3 getDestPos() const { return dest_; }
    virtual void setDestPos(const Vector3& dest) { dest_ = dest; }

protected:
    Vector3 dest_;
};

}  // namespace zib
