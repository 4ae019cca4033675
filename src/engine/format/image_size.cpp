/*
 * Finds a picture's width and height by reading only header bytes. imageSize picks the format by
 * signature; jpegSize then hops from segment to segment until a frame header, while pngSize reads
 * fixed offsets. Sizes are big-endian in both.
 */
#include "engine/format/image_size.h"

#include <cstdint>

#include "engine/format/png.h"

namespace eng::format {
namespace {
unsigned byteAt(std::string_view b, size_t i) {
    // Plain char may be signed, so without the cast 0xFF could compare as -1 and spoil the shifts.
    return static_cast<unsigned char>(b[i]);
}
uint32_t be32(std::string_view b, size_t i) {
    return (byteAt(b, i) << 24) | (byteAt(b, i + 1) << 16) | (byteAt(b, i + 2) << 8) |
           byteAt(b, i + 3);
}
}  // namespace

bool isJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xD8 &&
           byteAt(bytes, 2) == 0xFF;
}

std::optional<PixelSize> jpegSize(std::string_view b) {
    if (!isJpeg(b)) return std::nullopt;
    // Skips the two-byte start-of-image marker that isJpeg has matched.
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (byteAt(b, i) != 0xFF) return std::nullopt;
        unsigned marker = byteAt(b, i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // Markers without a length: restart markers, start and end of image.
        if ((marker >= 0xD0 && marker <= 0xD9) || marker == 0x01) {
            i += 2;
            continue;
        }
        size_t len = (byteAt(b, i + 2) << 8) | byteAt(b, i + 3);
        // The length counts its own two bytes, so a smaller value is malformed.
        if (len < 2) return std::nullopt;
        // Start-of-frame markers (baseline, progressive, ...), not DHT/JPG/DAC.
        bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            // The fields used span nine bytes: marker 2, length 2, precision 1, height 2, width 2.
            // Height comes first; bytes 01 E0 there mean 480.
            if (i + 9 > b.size() || len < 7) return std::nullopt;
            int h = static_cast<int>((byteAt(b, i + 5) << 8) | byteAt(b, i + 6));
            int w = static_cast<int>((byteAt(b, i + 7) << 8) | byteAt(b, i + 8));
            if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) return std::nullopt;
            return PixelSize{w, h};
        }
        if (marker == 0xDA) return std::nullopt;  // scan data before any frame header
        // Moves past marker and segment: at i = 2 with length 16, the next marker is at 20.
        i += 2 + len;
    }
    return std::nullopt;
}

std::optional<PixelSize> pngSize(std::string_view b) {
    // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height
    // (4).
    if (!png::isPng(b) || b.size() < 24) return std::nullopt;
    if (b.substr(12, 4) != "IHDR") return std::nullopt;
    uint32_t w = be32(b, 16), h = be32(b, 20);
    // Compared while unsigned, so a value beyond int's range is refused before the casts below.
    if (w == 0 || h == 0 || w > uint32_t(kMaxPictureSide) || h > uint32_t(kMaxPictureSide))
        return std::nullopt;
    return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PixelSize> imageSize(std::string_view bytes) {
    // A PNG with a bad header ends here as nothing; it is not retried as JPEG.
    if (png::isPng(bytes)) return pngSize(bytes);
    return jpegSize(bytes);
}

}  // namespace eng::format
