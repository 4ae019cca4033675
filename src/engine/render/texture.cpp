/*
 * Gives each texture an id and keeps a process-wide map from id to object, which the constructor
 * fills and the destructor clears under one mutex. Pictures enter through setPixels(), which
 * createWithImage() calls after multiplying colour by alpha. init() has to set the size first,
 * because setPixels() checks the byte count against it.
 */
#include "engine/render/texture.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/render/image.h"

namespace eng {
namespace {
std::atomic<uint32_t> g_nextTextureId{1};

// Live textures by id, for back ends resolving recorded commands.
struct Registry {
    std::mutex mutex;
    std::unordered_map<uint32_t, Texture*> live;
};
Registry& registry() {
    static Registry* r = new Registry();  // outlives every static texture
    return *r;
}
}  // namespace

// Relaxed order is enough for the counter, as ids need only differ; the mutex orders access to the
// map.
Texture::Texture() : id_(g_nextTextureId.fetch_add(1, std::memory_order_relaxed)) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.live[id_] = this;
}

Texture::~Texture() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.live.erase(id_);
}

Texture* Texture::create(int width, int height) {
    return createAuto<Texture>(width, height);
}

Texture* Texture::createWithImage(const Image& image) {
    if (!image.isValid()) {
        ENG_LOGW("texture", "refused an empty image");
        return nullptr;
    }
    Texture* t = create(image.width(), image.height());
    if (!t || !image.hasPixels()) return t;
    std::vector<uint8_t> px = image.rgba();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        unsigned a = px[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain
        // division would give 100.
        px[i] = static_cast<uint8_t>((px[i] * a + 127) / 255);
        px[i + 1] = static_cast<uint8_t>((px[i + 1] * a + 127) / 255);
        px[i + 2] = static_cast<uint8_t>((px[i + 2] * a + 127) / 255);
    }
    t->setPixels(std::move(px));
    t->setPremultipliedAlpha(true);
    return t;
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
    // Widened before multiplying, so large sizes do not overflow int; 2 x 2 pixels need 16 bytes.
    if (rgba.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
        ENG_LOGW("texture", "picture of %zu bytes does not fit %d x %d pixels", rgba.size(), width_,
                 height_);
        return false;
    }
    pixels_ = std::move(rgba);
    ++pixelsVersion_;
    return true;
}

// The lock covers the lookup only and nothing is retained, so the pointer lasts only as long as
// another holder keeps the texture.
Texture* Texture::byId(uint32_t id) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.live.find(id);
    return it == r.live.end() ? nullptr : it->second;
}

size_t Texture::liveCount() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.live.size();
}

}  // namespace eng
