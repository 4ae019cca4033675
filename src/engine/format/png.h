#pragma once
// PNG pictures through libpng: decoding into RGBA rows (top-down, straight
// alpha) and encoding them back. Safe on any thread: no state is shared.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::png {

struct Picture {
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, rows top-down.
    std::vector<uint8_t> rgba;
};

// True when the bytes start with the PNG signature.
bool isPng(std::string_view bytes);

// The whole picture, converted to 8-bit RGBA whatever the stored colour type;
// nothing (and *error set) for bytes that are not a complete PNG.
std::optional<Picture> decode(std::string_view bytes, std::string* error = nullptr);

// An 8-bit RGBA PNG of the picture; nothing when the sizes do not match the
// pixels or libpng refuses.
std::optional<std::string> encode(const Picture& picture);

}  // namespace eng::png
