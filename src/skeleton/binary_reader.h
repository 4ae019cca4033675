#pragma once
// Reads our binary skeleton encoding (".skel", written by BinaryWriter and
// tools/skelc) into skeleton data.
//
// Layout: the magic "ZSKB", a little-endian u16 version, a string table,
// then bones, slots, skins, events and animations in the order of the JSON
// they came from. Integers are unsigned LEB128 (signed ones zig-zag coded),
// reals little-endian IEEE-754 binary32, flags and kinds one byte. Names are
// string-table indices; an optional name is its index + 1, or 0 for none.
#include <cstdint>
#include <memory>
#include <span>

#include "skeleton/skeleton_data.h"

namespace skel {

constexpr uint16_t kSkeletonBinaryVersion = 1;

class BinaryReader {
public:
    // A pure function like JsonReader::read, with the same scale and atlas
    // rules. Every count is checked against the bytes left before anything
    // is allocated; a bad file gives null and one log line with the byte
    // offset. Never reads past the buffer.
    static std::shared_ptr<const SkeletonData> read(std::span<const uint8_t> bytes,
                                                    std::shared_ptr<const Atlas> atlas,
                                                    float scale = 1.0f);
};

class BinaryWriter {
public:
    // Encodes the data as it is (read it at scale 1 to keep the file
    // scale-free). Attachments are written by their atlas paths.
    static std::vector<uint8_t> write(const SkeletonData& data);
};

}  // namespace skel
