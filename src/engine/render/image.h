#pragma once
// A picture read from bytes, before it becomes a texture. PNG is decoded
// whole; for JPEG only the size is read (headless needs the size, and only a
// drawing back end would need the pixels). Plain value; safe on any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Image {
public:
    Image() = default;
    // Decodes the bytes; false (and one log line naming nameForLog) when they
    // are no PNG or JPEG, or are corrupt. Safe on any thread.
    bool initWithBytes(std::string_view bytes, std::string_view nameForLog = "(memory)");
    // A picture of exactly width x height x 4 RGBA bytes (rows top-down,
    // straight alpha); false otherwise.
    bool initWithRgba(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isValid() const { return width_ > 0 && height_ > 0; }
    // Empty for a picture known by its size only (JPEG).
    const std::vector<uint8_t>& rgba() const { return rgba_; }
    std::vector<uint8_t> takeRgba() { return std::move(rgba_); }
    bool hasPixels() const { return !rgba_.empty(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace eng
