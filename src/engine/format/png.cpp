#include "engine/format/png.h"

#include <png.h>

#include <cstring>

namespace eng::png {

bool isPng(std::string_view bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

// The simplified libpng interface reports errors through the image's
// message instead of a long jump, so no libpng error crosses our frames.
std::optional<Picture> decode(std::string_view bytes, std::string* error) {
    auto fail = [&](const char* what) -> std::optional<Picture> {
        if (error) *error = what;
        return std::nullopt;
    };
    if (!isPng(bytes)) return fail("not a PNG (bad signature)");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error) *error = image.message;
        return std::nullopt;
    }
    // Refuse absurd sizes before allocating (a corrupt header can claim any).
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return fail("picture size out of range");
    }
    image.format = PNG_FORMAT_RGBA;
    Picture out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    png_image_free(&image);
    return out;
}

std::optional<std::string> encode(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() !=
            static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
        return std::nullopt;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr))
        return std::nullopt;
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.rgba.data(), 0, nullptr))
        return std::nullopt;
    out.resize(size);
    return out;
}

}  // namespace eng::png
