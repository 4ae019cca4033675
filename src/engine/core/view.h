#pragma once
// The headless view: a frame of pixels and a design resolution fitted into it
// by a policy. Nothing is opened; the view only answers sizes and converts
// window pixels (y down) into design space (y up).
#include "engine/base/geometry.h"

namespace eng {

enum class ResolutionPolicy {
    ExactFit,     // scale X and Y separately; the design fills the frame
    NoBorder,     // one scale, max of the two; the frame crops the design
    ShowAll,      // one scale, min of the two; letterboxed, design size kept
    FixedHeight,  // scale by height; the design width follows the frame
    FixedWidth,   // scale by width; the design height follows the frame
};

// Recorded only: no context is made headless.
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisamples = 0;
};

class View {
public:
    // With no design resolution set, the design size is the frame size.
    View(float frameWidth, float frameHeight);

    void setFrameSize(float width, float height);
    const Size& frameSize() const { return frame_; }

    // A non-positive design size is refused with a log line.
    void setDesignResolution(float width, float height, ResolutionPolicy policy);
    // The design size as asked for, before a fixed policy adjusted it.
    const Size& designSize() const { return requested_; }
    ResolutionPolicy policy() const { return policy_; }

    // The design size after the policy adjusted it (under fixed height at
    // 1280x720 over 800x480: 853.33x480; under show-all: the design size).
    const Size& windowSize() const { return design_; }
    // The window size times the content scale factor (not the frame size).
    Size windowSizeInPixels() const { return design_ * contentScale_; }
    // The part of design space that shows, and where it starts.
    const Size& visibleSize() const { return visibleSize_; }
    const Vec2& visibleOrigin() const { return visibleOrigin_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Where the design lands in the frame, in pixels (y up from the bottom).
    const Rect& viewport() const { return viewport_; }

    void setContentScaleFactor(float f) {
        if (f > 0) contentScale_ = f;
    }
    float contentScaleFactor() const { return contentScale_; }

    // A window pixel (origin top-left, y down) in design space (y up).
    Vec2 toDesign(Vec2 pixel) const;

    void setGLContextAttrs(const GLContextAttrs& attrs) { glAttrs_ = attrs; }
    const GLContextAttrs& glContextAttrs() const { return glAttrs_; }

private:
    void update();

    Size frame_;
    Size requested_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    bool hasDesign_ = false;
    float scaleX_ = 1;
    float scaleY_ = 1;
    Rect viewport_;
    Size visibleSize_;
    Vec2 visibleOrigin_;
    float contentScale_ = 1;
    GLContextAttrs glAttrs_;
};

}  // namespace eng
