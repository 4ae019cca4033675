#pragma once
// A file stored plain: its bytes are copied straight from the package.
#include "package/zp_package.h"

namespace zp {

class File final : public IReadFile {
public:
    // The entry's stored data must lie inside the package (Package::openFile
    // checks it).
    File(const Package& package, const Package::Entry& entry);

    uint32_t size() const override { return size_; }
    uint32_t availableSize() const override { return availableSize_; }
    uint32_t flag() const override { return flags_; }
    void seek(uint32_t pos) override { pos_ = pos < size_ ? pos : size_; }
    uint32_t tell() const override { return pos_; }
    uint32_t read(uint8_t* buffer, uint32_t count) override;

    uint64_t nameHash() const { return nameHash_; }

private:
    const Package& package_;
    uint64_t dataOffset_;
    uint64_t nameHash_;
    uint32_t flags_;
    uint32_t size_;
    uint32_t availableSize_;
    uint32_t pos_ = 0;
};

}  // namespace zp
