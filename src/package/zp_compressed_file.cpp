/*
 * Reads a compressed file out of the package's bytes, expanding only what a read needs. The
 * constructor works out the chunk count and checks the chunk table; read then clamps the request
 * and goes to readSingle or readChunked. Parts of a chunk are served from a kept expanded copy,
 * while whole ones can go straight to the caller's buffer.
 */
#include "package/zp_compressed_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "package/zp_zlib.h"

namespace zp {

CompressedFile::CompressedFile(const Package& package, const Package::Entry& entry)
    : package_(package),
      dataOffset_(entry.dataOffset),
      nameHash_(entry.nameHash),
      chunkSize_(entry.chunkSize ? entry.chunkSize : package.defaultChunkSize()),
      flags_(entry.flags),
      storedSize_(entry.storedSize),
      // Nothing stored means nothing to read, whatever the size field says.
      size_(entry.storedSize ? entry.size : 0),
      availableSize_(entry.availableSize) {
    // Rounds up: 10000 bytes in chunks of 4096 make (10000 + 4095) / 4096 = 3 chunks. The sum is
    // 64-bit because a size near the 32-bit limit would wrap.
    chunkCount_ = static_cast<uint32_t>((uint64_t(size_) + chunkSize_ - 1) / chunkSize_);
    if (chunkCount_ == 0) {
        valid_ = true;
    } else if (chunkCount_ == 1) {
        // A single chunk has no table, so only its claimed size is checked here; a broken stream
        // shows when it is read.
        valid_ = size_ <= maxInflatedSize(storedSize_);
    } else {
        valid_ = readChunkTable();
    }
}

bool CompressedFile::readChunkTable() {
    const uint64_t tableBytes = uint64_t(chunkCount_) * 4;
    if (tableBytes > storedSize_ || tableBytes > availableSize_) return false;
    chunkPos_.resize(chunkCount_);
    for (uint32_t i = 0; i < chunkCount_; ++i) chunkPos_[i] = load32(data() + size_t(i) * 4);
    // The first chunk follows the table directly, so with 3 chunks it must start at 12.
    if (chunkPos_[0] != tableBytes) return false;
    // Strictly rising positions below the stored size give every chunk at least one byte, so
    // chunkEnd minus chunkStart cannot wrap.
    for (uint32_t i = 1; i < chunkCount_; ++i)
        if (chunkPos_[i] <= chunkPos_[i - 1] || chunkPos_[i] >= storedSize_) return false;
    for (uint32_t i = 0; i < chunkCount_; ++i) {
        const uint32_t stored = chunkEnd(i) - chunkStart(i);
        const uint32_t length = chunkLength(i);
        if (stored != length && length > maxInflatedSize(stored)) return false;
    }
    cache_.resize(chunkCount_);
    return true;
}

uint32_t CompressedFile::chunkLength(uint32_t i) const {
    if (i + 1 < chunkCount_) return chunkSize_;
    // The last chunk holds the rest: for 10000 bytes, 10000 - 2 * 4096 = 1808.
    return static_cast<uint32_t>(size_ - uint64_t(chunkCount_ - 1) * chunkSize_);
}

bool CompressedFile::expandChunk(uint32_t i, uint8_t* out) {
    const uint32_t start = chunkStart(i);
    const uint32_t stored = chunkEnd(i) - start;
    const uint32_t length = chunkLength(i);
    ++expanded_;
    // Equal sizes are the only mark of a chunk stored plain.
    if (stored == length) {
        std::memcpy(out, data() + start, length);
        return true;
    }
    return inflateExact(data() + start, stored, out, length);
}

uint32_t CompressedFile::availableSize() const {
    if (availableSize_ == storedSize_) return size_;
    if (chunkCount_ < 2) return 0;
    uint64_t bytes = 0;
    // A chunk counts once the next one's start lies below the available size. With chunks of 4096
    // at 12, 2000 and 3500 and 3000 bytes available, only the first counts, giving 4096.
    for (uint32_t i = 1; i < chunkCount_ && chunkPos_[i] < availableSize_; ++i) bytes += chunkSize_;
    return static_cast<uint32_t>(std::min<uint64_t>(bytes, size_));
}

uint32_t CompressedFile::read(uint8_t* buffer, uint32_t count) {
    // seek and read keep pos_ at or below size_, so the subtraction cannot wrap.
    if (count > size_ - pos_) count = size_ - pos_;
    if (count == 0 || !buffer) return 0;
    const uint32_t got = chunkCount_ == 1 ? readSingle(buffer, count) : readChunked(buffer, count);
    // A failed read returns 0 and leaves the position where it was, though the buffer may be
    // partly written.
    if (got) pos_ += got;
    return got;
}

uint32_t CompressedFile::readSingle(uint8_t* buffer, uint32_t count) {
    if (!whole_) {
        // The whole file in one read needs no copy of its own.
        if (pos_ == 0 && count == size_) {
            ++expanded_;
            return inflateExact(data(), storedSize_, buffer, size_) ? count : 0;
        }
        whole_.reset(new (std::nothrow) uint8_t[size_]);
        if (!whole_) return 0;
        ++expanded_;
        if (!inflateExact(data(), storedSize_, whole_.get(), size_)) {
            // Dropped so that a later read tries again instead of serving half-filled bytes.
            whole_.reset();
            return 0;
        }
    }
    std::memcpy(buffer, whole_.get() + pos_, count);
    return count;
}

uint32_t CompressedFile::readChunked(uint8_t* buffer, uint32_t count) {
    const uint64_t begin = pos_;
    const uint64_t end = begin + count;
    const uint32_t first = static_cast<uint32_t>(begin / chunkSize_);
    // With chunks of 4096, reading 3000 bytes at 3000 touches chunks 0 and 1: 1096 bytes from
    // offset 3000 of the first, then 1904 from the start of the second.
    const uint32_t last = static_cast<uint32_t>((end - 1) / chunkSize_);
    uint64_t at = begin;
    for (uint32_t i = first; i <= last; ++i) {
        const uint64_t chunkBegin = uint64_t(i) * chunkSize_;
        const uint32_t length = chunkLength(i);
        const uint32_t offset = static_cast<uint32_t>(at - chunkBegin);
        const uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(length - offset, end - at));
        uint8_t* out = buffer + (at - begin);
        if (cache_[i]) {
            std::memcpy(out, cache_[i].get() + offset, take);
        } else if (offset == 0 && take == length) {
            if (!expandChunk(i, out)) return 0;
        } else {
            std::unique_ptr<uint8_t[]> slot(new (std::nothrow) uint8_t[length]);
            if (!slot || !expandChunk(i, slot.get())) return 0;
            std::memcpy(out, slot.get() + offset, take);
            // Kept only after it expanded fully, so a filled slot holds a complete chunk.
            cache_[i] = std::move(slot);
        }
        at += take;
    }
    return count;
}

}  // namespace zp
