#include "engine/render/texture.h"

#include <atomic>

#include "engine/base/log.h"

namespace eng {
namespace {
std::atomic<uint32_t> g_nextTextureId{1};
}

Texture::Texture() : id_(g_nextTextureId.fetch_add(1, std::memory_order_relaxed)) {}

Texture* Texture::create(int width, int height) {
    return createAuto<Texture>(width, height);
}

bool Texture::init(int width, int height) {
    if (width <= 0 || height <= 0) {
        ENG_LOGW("texture", "refused a texture of %d x %d pixels", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool Texture::setPixels(std::vector<uint8_t> rgba) {
    if (rgba.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
        ENG_LOGW("texture", "picture of %zu bytes does not fit %d x %d pixels", rgba.size(), width_,
                 height_);
        return false;
    }
    pixels_ = std::move(rgba);
    return true;
}

}  // namespace eng
