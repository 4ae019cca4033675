#pragma once
// The byte layout of a ".zib" package, shared by the reader and the package
// writer. All integers are little-endian; offsets count from the start of the
// package.
//
//   header (128 bytes) | file data ... | entry table | name table
//
// The reader accepts the parts in any order the offsets allow; the writer puts
// them in the order above.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zp {

constexpr char kMagic[4] = {'Z', 'P', 'A', 'K'};
constexpr char kVersion[4] = {'0', '3', '0', '0'};
constexpr uint32_t kHeaderSize = 128;
constexpr uint32_t kMinEntrySize = 48;
constexpr uint32_t kMinChunkSize = 4096;
constexpr uint32_t kMaxNameLength = 1023;
constexpr uint32_t kMaxFileCount = 262144;
constexpr uint32_t kMinHashSlots = 256;
constexpr uint32_t kMaxHashSlots = 1u << 20;

// Header fields.
namespace header {
constexpr size_t kMagic = 0;
constexpr size_t kVersion = 4;
constexpr size_t kHeaderSize = 8;
constexpr size_t kFileCount = 12;
constexpr size_t kEntryOffset = 16;  // 64-bit
constexpr size_t kNameOffset = 24;   // 64-bit
constexpr size_t kEntryStoredSize = 32;
constexpr size_t kNameStoredSize = 36;
constexpr size_t kNameSize = 40;
constexpr size_t kChunkSize = 44;
constexpr size_t kPackageFlags = 48;
constexpr size_t kEntrySize = 52;  // 0 means kMinEntrySize
}  // namespace header

// Fields of one entry of the entry table.
namespace entry {
constexpr size_t kDataOffset = 0;  // 64-bit
constexpr size_t kNameHash = 8;    // 64-bit
constexpr size_t kStoredSize = 16;
constexpr size_t kSize = 20;
constexpr size_t kFlags = 24;
constexpr size_t kChunkSize = 28;    // 0 means the header's chunk size
constexpr size_t kContentHash = 32;  // 64-bit, never checked on reading
constexpr size_t kAvailableSize = 40;
constexpr size_t kUserData = 48;
}  // namespace entry

// Entry flags.
constexpr uint32_t kFileDeleted = 1;
constexpr uint32_t kFileCompressed = 2;

inline uint32_t load32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t load64(const uint8_t* p) {
    return load32(p) | uint64_t(load32(p + 4)) << 32;
}
inline void store32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void store64(uint8_t* p, uint64_t v) {
    store32(p, uint32_t(v));
    store32(p + 4, uint32_t(v >> 32));
}

// The most bytes a zlib stream of n bytes can inflate to (deflate's best ratio
// is below 1032:1). A size claimed above this cannot be right, so the reader
// refuses it before allocating anything.
constexpr uint64_t maxInflatedSize(uint64_t storedSize) {
    return storedSize * 1032 + 64;
}

}  // namespace zp
