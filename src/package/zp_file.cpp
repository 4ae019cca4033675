/*
 * Reads a file stored plain by copying from the package's bytes at the current position.
 */
#include "package/zp_file.h"

#include <cstring>

namespace zp {

File::File(const Package& package, const Package::Entry& entry)
    : package_(package),
      dataOffset_(entry.dataOffset),
      nameHash_(entry.nameHash),
      flags_(entry.flags),
      size_(entry.storedSize),
      availableSize_(entry.availableSize) {}

uint32_t File::read(uint8_t* buffer, uint32_t count) {
    // The position never passes the size, so this cannot wrap; at the end it leaves 0.
    if (count > size_ - pos_) count = size_ - pos_;
    if (count == 0 || !buffer) return 0;
    std::memcpy(buffer, package_.bytes() + dataOffset_ + pos_, count);
    pos_ += count;
    return count;
}

}  // namespace zp
