#pragma once
// Decoding of a tile layer's cell data as the map file stores it: CSV text,
// or base64 of little-endian 32-bit cells, optionally zlib- or
// gzip-compressed. Cells keep their flip flags; see the masks below.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::tmx {

// The top bits of a cell say how its tile is flipped; the rest is the gid.
inline constexpr uint32_t kFlipHorizontal = 0x80000000u;
inline constexpr uint32_t kFlipVertical = 0x40000000u;
inline constexpr uint32_t kFlipDiagonal = 0x20000000u;
// Only meaningful on hexagonal maps, but masked off like the others so it
// never reads as part of a gid.
inline constexpr uint32_t kRotateHex120 = 0x10000000u;
inline constexpr uint32_t kFlagMask = 0xF0000000u;
inline constexpr uint32_t kGidMask = 0x0FFFFFFFu;

// Decodes exactly `expected` cells into out (flags kept). encoding is "csv"
// or "base64"; compression is "", "zlib" or "gzip" (base64 only). On any
// fault (unknown encoding or compression, a bad number or character, corrupt
// compressed data, more or fewer cells than expected) returns false, leaves
// out empty and says why in error. Never produces more than `expected`
// cells, whatever the input claims.
bool decodeTileText(std::string_view encoding, std::string_view compression, std::string_view text,
                    size_t expected, std::vector<uint32_t>& out, std::string& error);

}  // namespace eng::tmx
