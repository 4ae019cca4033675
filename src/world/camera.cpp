#include "world/camera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "engine/base/log.h"
#include "unit/unit.h"
#include "unit/unit_physics.h"
#include "world/game_scene.h"
#include "world/vector3.h"

namespace zib {

namespace {

// A camera focus y of this value means the map's ground spawn point.
constexpr float kFocusOnGround = -1.0f;

// The amplitude of each shake strength (type / 3).
constexpr float kShakeAmplitude[] = {1.0f, 4.0f, 7.0f};

float towards(float from, float to, float step) {
    return to >= from ? from + step : from - step;
}

}  // namespace

Camera::Camera(GameScene* world) : world_(world) {
    const eng::Vec2 ratio = VisibleRect::getLogicRatio();
    viewWidth_ = DESIGN_WIDTH * ratio.x;
    viewHeight_ = DESIGN_HEIGHT * ratio.y;
    halfViewWidth_ = viewWidth_ * 0.5f;
}

float Camera::sceneScale() const {
    return world_ ? world_->getSceneScale() : 1.0f;
}

void Camera::relocate() {
    if (!focus_.get()) return;
    updateViewport();
    x_ = getFocusX();
    y_ = getFocusY();
    prevFocusX_ = x_;
    // The jump is no scroll: one begins where the view may stand.
    scrolling_ = true;
    scrollFrom_ = std::min(std::max(x_, viewportMinX_), viewportMaxX_ - viewWidth_);
}

float Camera::getFocusX() const {
    const Unit* focus = focus_.get();
    if (!focus) return 0.0f;
    return focus->getPositionX() * sceneScale() - halfViewWidth_ + focusOffX_;
}

float Camera::getFocusY() const {
    const Unit* focus = focus_.get();
    if (!focus) return 0.0f;
    float base = physics::env::cameraFocusY;
    if (base == kFocusOnGround) base = world_ ? world_->getPlatGroundSpawnPoint().y : 0.0f;
    return (focus->getPositionY() - base) * sceneScale();
}

void Camera::updateViewport() {
    if (!world_) return;
    viewportMinX_ = world_->minX();
    viewportMaxX_ = world_->maxX() * sceneScale();
}

void Camera::getViewportGroundCenter(float& x, float& z) const {
    x = x_ + halfViewWidth_;
    z = world_ ? world_->minZ() + (world_->maxZ() - world_->minZ()) / 2.0f : 0.0f;
}

void Camera::update(float dt) {
    if (hold_) return;
    if (!GameContext::isLockCamera)
        follow(dt);
    else
        lockedMove(dt);
    updateShake(dt, x_, y_);
}

void Camera::follow(float dt) {
    const Unit* focus = focus_.get();
    if (!focus) return;
    updateViewport();
    const float fx = getFocusX();
    const float fy = getFocusY();
    const UnitPhysics* physics = focus->getPhysics();
    gain_ = physics && std::fabs(physics->vx) > FAST_FOCUS ? GAIN_FAST : GAIN_NEAR;

    // A fresh pull every frame: proportional inside the band, a fixed speed
    // outside it.
    auto pull = [this](float focus, float at) {
        const float gap = focus - at;
        if (std::fabs(gap) < BAND) return gain_ * gap;
        return gap > 0.0f ? BAND : -BAND;
    };
    Vector3 velocity(pull(fx, x_), pull(fy, y_), 0.0f);

    // The look-ahead target: a nudge while the focus goes left, else none.
    Vector3 lead = Vector3::ZERO;
    if (std::fabs(fx - prevFocusX_) > LEAD_THRESHOLD) {
        if (fx < prevFocusX_) lead = Vector3(gain_, 0.0f, 0.0f);
    } else {
        lead = Vector3::MoveTowards(Vector3::ZERO, Vector3::ZERO, dt * LEAD_SPEED);
    }

    // No top speed: the damping clamps the pull toward the target to nothing,
    // so the step is the pull alone, damped (and stopped on the target).
    const Vector3 p =
        Vector3::SmoothDamp(Vector3(x_, y_, 0.0f), lead, velocity, SMOOTH_TIME, 0.0f, dt);

    float x = std::max(p.x, viewportMinX_);
    x = std::min(x, viewportMaxX_ - viewWidth_);
    float y = p.y > 0.0f ? p.y : 0.0f;
    if (world_) y = std::min(y, world_->getCurrentMapSize().height);
    // Never above the focus point, and never below the ground line even
    // when the focus stands below its base.
    y = std::max(std::min(y, fy), 0.0f);
    x = std::trunc(x);
    // A scroll that has ended is told once, with where it began.
    if (x != x_) {
        if (!scrolling_) scrollFrom_ = x_;
        scrolling_ = true;
    } else if (scrolling_) {
        scrolling_ = false;
        // In whole points: a shake leaves fractions behind.
        const int from = static_cast<int>(scrollFrom_);
        const int to = static_cast<int>(x);
        if (to != from)
            ENG_LOGI("camera", "the view scrolled %s from x %d to x %d",
                     to > from ? "right" : "left", from, to);
    }
    x_ = x;
    y_ = std::trunc(y);
    prevFocusX_ = fx;
    prevFocusY_ = fy;
}

void Camera::lockedMove(float dt) {
    const float step = dt * moveSpeed_;
    if (moveRemainX_ > 0.0f) {
        // The bounds of the map in place, even when the camera never
        // followed on it.
        updateViewport();
        // The last step stops on the target.
        const float s = std::min(step, moveRemainX_);
        moveRemainX_ -= step;
        x_ = towards(x_, moveX_, s);
        x_ = std::max(x_, viewportMinX_);
        x_ = std::min(x_, viewportMaxX_ - viewWidth_);
    }
    if (moveRemainY_ > 0.0f) {
        const float s = std::min(step, moveRemainY_);
        moveRemainY_ -= step;
        if (moveY_ >= y_) {
            y_ += s;
        } else {
            y_ -= s;
            // Going down it stops on the ground line.
            if (y_ <= 0.0f) {
                y_ = 0.0f;
                moveRemainY_ = 0.0f;
            }
        }
    }
}

void Camera::move(float x, float y, float speed) {
    moveX_ = x;
    moveY_ = y;
    moveRemainX_ = std::fabs(x - x_);
    moveRemainY_ = std::fabs(y - y_);
    moveSpeed_ = speed;
}

void Camera::shake(int type, float duration, bool flag) {
    if (type < SHAKE_LIGHT || type > SHAKE_HEAVY_Y) return;
    const float amplitude = kShakeAmplitude[type / 3];
    const int axes = type % 3;
    shake(type, axes == 2 ? 0.0f : amplitude, axes == 1 ? 0.0f : amplitude, duration, flag);
}

void Camera::shake(int /*type*/, float amplitudeX, float amplitudeY, float duration,
                   bool /*flag*/) {
    shakeX_ = amplitudeX;
    shakeY_ = amplitudeY;
    shakeDuration_ = duration;
    shaking_ = true;
    shakeElapsed_ = 0.0f;
    if (GameContext::isLockCamera && lockX_ == -1.0f && lockY_ == -1.0f) {
        lockX_ = x_;
        lockY_ = y_;
    }
}

void Camera::updateShake(float dt, float& x, float& y) {
    if (!shaking_ || shakeDuration_ == 0.0f) return;
    shakeElapsed_ += dt;
    if (shakeElapsed_ <= shakeDuration_) {
        const float t = shakeElapsed_ / shakeDuration_;
        const float decay = 1.0f - t * t * t;
        // One draw for both axes: the view jolts along a diagonal.
        const float r = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
        const float s = 2.0f * r - 1.0f;
        x += shakeX_ * decay * s;
        y += shakeY_ * decay * s;
        return;
    }
    shaking_ = false;
    shakeDuration_ = 0.0f;
    shakeElapsed_ = 0.0f;
    if (GameContext::isLockCamera && !(lockX_ == -1.0f && lockY_ == -1.0f)) {
        x = lockX_;
        y = lockY_;
        resume();
    }
}

}  // namespace zib
