/*
 * Wraps the engine's render target so that one pass can interrupt another: the target bound before
 * begin is noted, and end checks that it is bound again.
 */
#include "effect/custom_render_texture.h"

#include <cstring>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/sprite.h"
#include "engine/render/renderer.h"

namespace zib {

namespace {
constexpr const char* kTag = "CustomRenderTexture";
}

CustomRenderTexture* CustomRenderTexture::create(int width, int height, const char* pixelFormat) {
    return create(width, height, pixelFormat, eng::DepthStencilFormat::None);
}

CustomRenderTexture* CustomRenderTexture::create(int width, int height, const char* pixelFormat,
                                                 eng::DepthStencilFormat depth) {
    return eng::createAuto<CustomRenderTexture>(width, height, pixelFormat, depth);
}

// The format is checked before the base is set up, so a refused one, null included, leaves the
// base init uncalled.
bool CustomRenderTexture::init(int width, int height, const char* pixelFormat,
                               eng::DepthStencilFormat depth) {
    if (!pixelFormat || std::strcmp(pixelFormat, "RGBA8888") != 0) {
        ENG_LOGW(kTag, "pixel format %s is not kept", pixelFormat ? pixelFormat : "(none)");
        return false;
    }
    if (!eng::RenderTarget::init(width, height, depth)) return false;
    setKeepMatrix(true);
    return true;
}

// Has to run before the base begin, which binds this texture and would hide the earlier target.
// There is room for one value, so each begin needs its end before the next begin on the same
// texture.
void CustomRenderTexture::notePrevious() {
    previous_ = eng::Engine::get().renderer().currentTarget();
}

void CustomRenderTexture::begin() {
    notePrevious();
    eng::RenderTarget::begin();
}

void CustomRenderTexture::beginWithClear(const eng::Color4F& color) {
    notePrevious();
    eng::RenderTarget::beginWithClear(color);
}

// The comparison comes after the base end, once the target should be back; a mismatch is only
// logged.
void CustomRenderTexture::end() {
    eng::RenderTarget::end();
    // The renderer's target stack already rebinds the previous target; say
    // so loudly should anything have left it elsewhere.
    const uint32_t now = eng::Engine::get().renderer().currentTarget();
    if (now != previous_)
        ENG_LOGW(kTag, "target %u left %u bound instead of %u", targetId(), now, previous_);
}

}  // namespace zib
