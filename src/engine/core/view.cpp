/*
 * Fits a design resolution into a pixel frame. Both setters check and store their input and then
 * call update(), which derives scales, viewport and visible area afresh from frame_, requested_
 * and policy_, so they may be called in either order. toDesign inverts the resulting mapping.
 */
#include "engine/core/view.h"

#include <algorithm>

#include "engine/base/log.h"

namespace eng {

View::View(float frameWidth, float frameHeight) {
    setFrameSize(frameWidth, frameHeight);
}

void View::setFrameSize(float width, float height) {
    // Written as a negated comparison so that NaN is refused too; the previous frame then stays in
    // force.
    if (!(width > 0) || !(height > 0)) {
        ENG_LOGW("view", "frame size %gx%g refused", width, height);
        return;
    }
    frame_ = {width, height};
    update();
}

void View::setDesignResolution(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0) || !(height > 0)) {
        ENG_LOGW("view", "design resolution %gx%g refused", width, height);
        return;
    }
    requested_ = {width, height};
    policy_ = policy;
    hasDesign_ = true;
    update();
}

void View::update() {
    if (!hasDesign_) {
        // Until a design is set, requested_ follows each new frame, which keeps the scale at 1.
        requested_ = frame_;
        design_ = frame_;
        scaleX_ = scaleY_ = 1;
        viewport_ = {0, 0, frame_.width, frame_.height};
        visibleSize_ = frame_;
        visibleOrigin_ = {};
        return;
    }
    design_ = requested_;
    const float sx = frame_.width / requested_.width;
    const float sy = frame_.height / requested_.height;
    switch (policy_) {
        case ResolutionPolicy::ExactFit:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
        case ResolutionPolicy::NoBorder:
            // A design of 800x480 in a 1280x720 frame has ratios 1.6 and 1.5; taking 1.6 makes it
            // 768 pixels high, so it overflows vertically.
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::FixedHeight:
            scaleX_ = scaleY_ = sy;
            // Not rounded: 1280x720 over a height of 480 is 853.33 wide.
            design_.width = frame_.width / sy;
            break;
        case ResolutionPolicy::FixedWidth:
            scaleX_ = scaleY_ = sx;
            design_.height = frame_.height / sx;
            break;
    }
    const float vw = design_.width * scaleX_, vh = design_.height * scaleY_;
    // Centres the design. In that example NoBorder gives y = -24, while ShowAll at 1.5 is 1200
    // wide and gives x = 40.
    viewport_ = {(frame_.width - vw) / 2, (frame_.height - vh) / 2, vw, vh};
    if (policy_ == ResolutionPolicy::NoBorder) {
        // Still the same example: 720 / 1.6 leaves 450 of the 480 units visible, starting at y =
        // 15.
        visibleSize_ = {frame_.width / scaleX_, frame_.height / scaleY_};
        visibleOrigin_ = {(design_.width - visibleSize_.width) / 2,
                          (design_.height - visibleSize_.height) / 2};
    } else {
        visibleSize_ = design_;
        visibleOrigin_ = {};
    }
}

Vec2 View::toDesign(Vec2 pixel) const {
    // Pixels outside the viewport are not clamped, so they map outside the design area.
    return {(pixel.x - viewport_.origin.x) / scaleX_,
            (frame_.height - pixel.y - viewport_.origin.y) / scaleY_};
}

}  // namespace eng
