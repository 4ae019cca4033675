#include "engine/format/png.h"

#include <png.h>

#include <cstdint>
#include <cstring>

#include "engine/format/image_size.h"

namespace eng::png {

namespace {

// Deflate writes at most about 1032 bytes for each byte it stores.
constexpr uint64_t kBestRatio = 1032;

uint32_t be32(std::string_view b, size_t i) {
    auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(b[k])); };
    return (at(i) << 24) | (at(i + 1) << 16) | (at(i + 2) << 8) | at(i + 3);
}

// Why the header's size cannot be right for these bytes, or null. A header
// may claim any size; the pixels must also fit in what the file holds: the
// rows as stored (a filter byte each, then the pixels at the header's bit
// depth) are at most kBestRatio times the file.
const char* implausibleSize(std::string_view bytes) {
    if (bytes.size() < 33 || bytes.substr(12, 4) != "IHDR") return nullptr;  // libpng refuses it
    const uint64_t width = be32(bytes, 16), height = be32(bytes, 20);
    if (width == 0 || height == 0 || width > uint64_t(format::kMaxPictureSide) ||
        height > uint64_t(format::kMaxPictureSide)) {
        return "picture size out of range";
    }
    const unsigned depth = static_cast<unsigned char>(bytes[24]);
    // Samples per pixel by colour type: grey 0, RGB 2, palette 3, grey and
    // alpha 4, RGBA 6 (libpng refuses the others).
    static constexpr unsigned kChannels[7] = {1, 1, 3, 1, 2, 1, 4};
    const unsigned type = static_cast<unsigned char>(bytes[25]);
    const unsigned channels = type < 7 ? kChannels[type] : 1;
    const uint64_t rowBytes = 1 + (width * depth * channels + 7) / 8;
    if (rowBytes * height > uint64_t(bytes.size()) * kBestRatio)
        return "the header asks for more pixels than the file can hold";
    return nullptr;
}

}  // namespace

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
    // Checked before libpng sees the file, so nothing is allocated for it.
    if (const char* why = implausibleSize(bytes)) return fail(why);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error) *error = image.message;
        return std::nullopt;
    }
    // What libpng read must agree with the header checked above.
    if (image.width == 0 || image.height == 0 || image.width > uint32_t(format::kMaxPictureSide) ||
        image.height > uint32_t(format::kMaxPictureSide)) {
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
