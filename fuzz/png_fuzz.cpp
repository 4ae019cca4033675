// Pictures: the PNG decoder, the header size readers (PNG and JPEG) and the
// image a texture is made from. A decoded picture has the size its header
// states and survives being encoded and decoded again.
#include <string>

#include "engine/format/image_size.h"
#include "engine/format/png.h"
#include "engine/render/image.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zib_fuzz::quietLog();
    const std::string_view bytes = zib_fuzz::bytesOf(data, size);
    const auto header = eng::format::imageSize(bytes);
    if (header) {
        zib_fuzz::check(header->width > 0 && header->width <= eng::format::kMaxPictureSide);
        zib_fuzz::check(header->height > 0 && header->height <= eng::format::kMaxPictureSide);
    }
    eng::Image image;
    (void)image.initWithBytes(bytes, "fuzz");

    std::string error;
    auto picture = eng::png::decode(bytes, &error);
    if (!picture) return 0;
    zib_fuzz::check(header && header->width == picture->width && header->height == picture->height);
    zib_fuzz::check(picture->rgba.size() == size_t(picture->width) * size_t(picture->height) * 4);
    // Round trips only for small pictures: a replay stays quick.
    if (picture->rgba.size() > (size_t(1) << 18)) return 0;
    auto encoded = eng::png::encode(*picture);
    zib_fuzz::check(encoded.has_value());
    auto again = eng::png::decode(*encoded, &error);
    zib_fuzz::check(again && again->rgba == picture->rgba);
    return 0;
}
