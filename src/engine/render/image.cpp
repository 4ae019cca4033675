/*
 * Fills an Image from bytes, choosing the format by the content and not by a file name. A PNG is
 * decoded and passed through initWithRgba, which checks the pixel buffer against the size; a JPEG
 * yields only its width and height. A failure is logged and leaves the image's previous contents
 * untouched.
 */
#include "engine/render/image.h"

#include "engine/base/log.h"
#include "engine/format/image_size.h"
#include "engine/format/png.h"

namespace eng {

bool Image::initWithBytes(std::string_view bytes, std::string_view nameForLog) {
    if (png::isPng(bytes)) {
        std::string error;
        auto pic = png::decode(bytes, &error);
        if (!pic) {
            // The name is a view that need not end in a zero byte, so its length is passed along
            // with it.
            ENG_LOGW("image", "%.*s: PNG not decoded: %s", static_cast<int>(nameForLog.size()),
                     nameForLog.data(), error.c_str());
            return false;
        }
        return initWithRgba(pic->width, pic->height, std::move(pic->rgba));
    }
    if (format::isJpeg(bytes)) {
        auto size = format::jpegSize(bytes);
        if (!size) {
            ENG_LOGW("image", "%.*s: JPEG without a readable frame header",
                     static_cast<int>(nameForLog.size()), nameForLog.data());
            return false;
        }
        width_ = size->width;
        height_ = size->height;
        // Drops pixels from an earlier load, so hasPixels() does not pair them with the new size.
        rgba_.clear();
        return true;
    }
    ENG_LOGW("image", "%.*s: not a PNG or JPEG picture (%zu bytes)",
             static_cast<int>(nameForLog.size()), nameForLog.data(), bytes.size());
    return false;
}

bool Image::initWithRgba(int width, int height, std::vector<uint8_t> rgba) {
    // The signs are tested before the casts, since a negative int would become a huge size_t. A 2
    // x 3 picture needs 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        ENG_LOGW("image", "refused a picture of %d x %d with %zu bytes", width, height,
                 rgba.size());
        return false;
    }
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    return true;
}

}  // namespace eng
