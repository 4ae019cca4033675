/*
 * Steers a unit toward a point by setting the move keys of its physics, one decision per axis and
 * call. Keys are released first, so callers must repeat the call until it returns true.
 */
#include "unit/ai_controller.h"

#include <algorithm>
#include <cmath>

#include "unit/unit.h"
#include "unit/unit_physics.h"

namespace zib {

bool AIController::moveToPoint(bool yFirst, float x, float y, unsigned xTolerance,
                               unsigned yTolerance) {
    // Without a unit or physics the move counts as arrived.
    UnitPhysics* physics = me_ ? me_->getPhysics() : nullptr;
    if (!physics) return true;
    physics->clearKeys();
    bool arrived = true;
    const bool axes[2] = {yFirst, !yFirst};  // true: the y axis
    for (int i = 0; i < 2; ++i) {
        const bool isY = axes[i];
        if (isY && yTolerance == IGNORE_Y) continue;
        const float at = isY ? me_->getPositionY() : me_->getPositionX();
        const float goal = isY ? y : x;
        const float d = std::fabs(at - goal);
        float tolerance = static_cast<float>(isY ? yTolerance : xTolerance);
        // Only narrows: 40 becomes 5, while 3 stays 3. If the first axis is an ignored y, x comes
        // second and keeps its full tolerance.
        if (i == 0) tolerance = std::min(tolerance, FIRST_AXIS_CLOSE);
        if (!(d > tolerance)) continue;
        const bool up = at < goal;
        if (isY) {
            physics->keyPlusZ = up;
            physics->keyMinusZ = !up;
        } else {
            physics->keyPlusX = up;
            physics->keyMinusX = !up;
        }
        arrived = false;
    }
    return arrived;
}

bool AIController::moveToTarget(bool yFirst, unsigned xTolerance, unsigned yTolerance) {
    return moveToPoint(yFirst, dest_.x, dest_.y, xTolerance, yTolerance);
}

}  // namespace zib
