#pragma once
// A render texture drawn into off screen in the middle of another target's
// drawing: its begin notes the target bound at that moment and binds its
// own; its end binds the noted one again. It keeps the current transform
// rather than starting from its own projection. Main thread only.
#include <cstdint>

#include "engine/render/render_target.h"

namespace zib {

class CustomRenderTexture : public eng::RenderTarget {
public:
    // Autoreleased; null for a size below one pixel or a pixel format other
    // than "RGBA8888" (the only one the engine keeps).
    static CustomRenderTexture* create(int width, int height, const char* pixelFormat);
    static CustomRenderTexture* create(int width, int height, const char* pixelFormat,
                                       eng::DepthStencilFormat depth);
    bool init(int width, int height, const char* pixelFormat, eng::DepthStencilFormat depth);
    using eng::RenderTarget::init;

    void begin() override;
    void beginWithClear(const eng::Color4F& color) override;
    void end() override;
    // The target bound when begin ran (0: the screen).
    uint32_t previousTarget() const { return previous_; }

private:
    void notePrevious();
    uint32_t previous_ = 0;
};

}  // namespace zib
