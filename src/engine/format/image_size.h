#pragma once
// Picture sizes read from file headers without decoding: PNG (IHDR) and
// JPEG (the first start-of-frame marker). Safe on any thread.
#include <optional>
#include <string_view>

namespace eng::format {

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The largest picture side read: a header asking for more is refused before
// anything is allocated for it.
constexpr int kMaxPictureSide = 8192;

bool isJpeg(std::string_view bytes);
// Nothing when the header is missing, truncated, or holds a zero size or a
// side over kMaxPictureSide.
std::optional<PixelSize> jpegSize(std::string_view bytes);
std::optional<PixelSize> pngSize(std::string_view bytes);
// Whichever of the two the bytes are.
std::optional<PixelSize> imageSize(std::string_view bytes);

}  // namespace eng::format
