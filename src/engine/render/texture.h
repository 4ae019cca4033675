#pragma once
// A picture the renderer can draw with. Headless, a texture is its id (in
// place of a GPU name), its pixel size and, when someone decoded one, an RGBA
// picture kept for a drawing back end. Created and destroyed on the main
// thread; retain/release are safe anywhere (atomic counts).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace eng {

class Image;

class Texture : public Ref {
public:
    // An autoreleased texture of w x h pixels without a picture; null when a
    // size is not positive. Main thread only.
    static Texture* create(int width, int height);
    // An autoreleased texture of the image's size holding its pixels (when it
    // has any), premultiplied by alpha as sprites blend them; null for an
    // invalid image. Main thread only.
    static Texture* createWithImage(const Image& image);

    // Unique in the process, never 0, never reused.
    uint32_t id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The size in points (the content scale is 1).
    Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // The texture coordinates of the picture's far corner: always 1, as no
    // power-of-two padding is added.
    float maxS() const { return 1.0f; }
    float maxT() const { return 1.0f; }

    // Rows top-down, 4 bytes per pixel; empty when the texture holds no
    // picture (the null back end needs none).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool hasPixels() const { return !pixels_.empty(); }
    // Takes a picture of exactly width x height x 4 bytes; false otherwise.
    bool setPixels(std::vector<uint8_t> rgba);
    // Goes up with every picture taken, so a back end that keeps a copy
    // knows when to renew it.
    uint32_t pixelsVersion() const { return pixelsVersion_; }
    // Whether the pixels' colour is multiplied by their alpha.
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool on) { premultiplied_ = on; }

    // True when the rows are kept bottom-up, as a render target draws them.
    bool flippedY() const { return flippedY_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }

    // Where the picture came from (the store's key); for logs and tests.
    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

    // The live texture of an id, or null; for back ends that resolve the ids
    // of recorded commands while those commands are executed.
    static Texture* byId(uint32_t id);
    static size_t liveCount();

    // The create() steps; use create().
    Texture();
    ~Texture() override;
    bool init(int width, int height);

private:
    uint32_t id_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool flippedY_ = false;
    bool premultiplied_ = false;
    std::vector<uint8_t> pixels_;
    uint32_t pixelsVersion_ = 0;
    std::string path_;
};

}  // namespace eng
