#include "world/camera.h"

namespace zib {

void Camera::shake(int level, float duration, bool flag) {
    if (level > 8) return;
    shakes_.push_back(Shake{level, duration, flag});
}

void Camera::move(float x, float y, float /*speed*/) {
    x_ = x;
    y_ = y;
}

void Camera::getViewportGroundCenter(float& x, float& z) const {
    x = centerX_;
    z = centerZ_;
}

}  // namespace zib
