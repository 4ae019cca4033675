#pragma once
// A file opened from a package. It reads from the package's memory, so it must
// be closed (IPackage::closeFile) before its package is closed. One thread at
// a time.
#include <cstdint>

namespace zp {

class IReadFile {
public:
    // Bytes the file holds after decompression.
    virtual uint32_t size() const = 0;
    // Bytes readable in a partly present package (see the implementations).
    virtual uint32_t availableSize() const = 0;
    // The entry's flags (kFileDeleted, kFileCompressed).
    virtual uint32_t flag() const = 0;
    // Moves the read position; a position beyond the size is clamped to it.
    virtual void seek(uint32_t pos) = 0;
    virtual uint32_t tell() const = 0;
    // Copies up to count bytes from the read position and advances it by the
    // bytes read. Returns 0 at the end of the file and when decompression
    // fails (the position then stays).
    virtual uint32_t read(uint8_t* buffer, uint32_t count) = 0;

    virtual ~IReadFile() = default;
};

}  // namespace zp
