#pragma once
// A file compressed in zlib chunks. A file of one chunk is one zlib stream; a
// file of several starts with a table of 32-bit chunk positions, and each
// chunk is stored plain when that is no larger than its expanded bytes. Only
// the chunks a read touches are expanded, each at most once while the file is
// open (a whole chunk read from its start goes straight to the caller).
#include <memory>
#include <vector>

#include "package/zp_package.h"

namespace zp {

class CompressedFile final : public IReadFile {
public:
    // The entry's stored data must lie inside the package (Package::openFile
    // checks it). Check valid() before use.
    CompressedFile(const Package& package, const Package::Entry& entry);
    // False when the chunk table is malformed or a chunk claims more bytes than
    // its stored bytes can hold.
    bool valid() const { return valid_; }

    uint32_t size() const override { return size_; }
    uint32_t availableSize() const override;
    uint32_t flag() const override { return flags_; }
    void seek(uint32_t pos) override { pos_ = pos < size_ ? pos : size_; }
    uint32_t tell() const override { return pos_; }
    uint32_t read(uint8_t* buffer, uint32_t count) override;

    uint64_t nameHash() const { return nameHash_; }

    uint32_t chunkCount() const { return chunkCount_; }
    // Chunks expanded (plain copies and inflations) since the file opened.
    uint32_t chunksExpanded() const { return expanded_; }

private:
    bool readChunkTable();
    uint32_t chunkLength(uint32_t i) const;
    uint32_t chunkStart(uint32_t i) const { return chunkPos_[i]; }
    uint32_t chunkEnd(uint32_t i) const {
        return i + 1 < chunkCount_ ? chunkPos_[i + 1] : storedSize_;
    }
    bool expandChunk(uint32_t i, uint8_t* out);
    uint32_t readSingle(uint8_t* buffer, uint32_t count);
    uint32_t readChunked(uint8_t* buffer, uint32_t count);
    const uint8_t* data() const { return package_.bytes() + dataOffset_; }

    const Package& package_;
    uint64_t dataOffset_;
    uint64_t nameHash_;
    uint32_t chunkSize_;
    uint32_t flags_;
    uint32_t storedSize_;
    uint32_t size_;
    uint32_t availableSize_;
    uint32_t pos_ = 0;
    uint32_t chunkCount_ = 0;
    bool valid_ = false;
    uint32_t expanded_ = 0;
    // Positions relative to the data offset, one per chunk (several chunks).
    std::vector<uint32_t> chunkPos_;
    // One slot per chunk, filled on first use and kept until the file closes.
    std::vector<std::unique_ptr<uint8_t[]>> cache_;
    // The whole file, for a single chunk read in parts.
    std::unique_ptr<uint8_t[]> whole_;
};

}  // namespace zp
