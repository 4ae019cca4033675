#pragma once
// A picture the renderer can draw with. Headless, a texture is its id (in
// place of a GPU name), its pixel size and, when someone decoded one, an RGBA
// picture kept for a drawing back end. Created and destroyed on the main
// thread; retain/release are safe anywhere (atomic counts).
#include <cstdint>
#include <vector>

#include "engine/base/ref.h"

namespace eng {

class Texture : public Ref {
public:
    // An autoreleased texture of w x h pixels without a picture; null when a
    // size is not positive. Main thread only.
    static Texture* create(int width, int height);

    // Unique in the process, never 0, never reused.
    uint32_t id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Rows top-down, 4 bytes per pixel; empty when the texture holds no
    // picture (the null back end needs none).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool hasPixels() const { return !pixels_.empty(); }
    // Takes a picture of exactly width x height x 4 bytes; false otherwise.
    bool setPixels(std::vector<uint8_t> rgba);

    // True when the rows are kept bottom-up, as a render target draws them.
    bool flippedY() const { return flippedY_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }

    // The create() steps; use create().
    Texture();
    bool init(int width, int height);

private:
    uint32_t id_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool flippedY_ = false;
    std::vector<uint8_t> pixels_;
};

}  // namespace eng
