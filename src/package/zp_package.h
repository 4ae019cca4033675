#pragma once
// ".zib" archive packages: many named files, each stored plain or compressed
// in zlib chunks, looked up by a hash of the name that ignores ASCII case and
// slash kind. A package is read whole into memory when it opens and every
// read is served from that memory. Packages open read-only: nothing is ever
// written back. A package and its files are used by one thread at a time;
// different packages may be used on different threads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "package/zp_format.h"
#include "package/zp_read_file.h"
#include "package/zp_string_hash.h"

namespace zp {

// zp::open flags.
constexpr uint32_t kOpenReadOnly = 1;
// Skip the name table: look-ups work, getFileInfo by index answers false.
constexpr uint32_t kOpenNoFilename = 2;

class IPackage {
public:
    virtual bool readonly() const = 0;
    virtual const std::string& packageFilename() const = 0;

    virtual bool hasFile(std::string_view filename) const = 0;
    // A new file the caller owns until closeFile; null for an unknown or
    // deleted name and for an entry whose stored data is unreadable.
    virtual IReadFile* openFile(std::string_view filename) = 0;
    virtual void closeFile(IReadFile* file) = 0;

    virtual uint32_t getFileCount() const = 0;
    // By entry index. Every output may be null. The name (NUL-terminated,
    // cut to the buffer) is written when a buffer is given. False for an
    // index beyond the names read.
    virtual bool getFileInfo(uint32_t index, char* filenameBuffer, uint32_t filenameBufferSize,
                             uint32_t* fileSize = nullptr, uint32_t* packSize = nullptr,
                             uint32_t* flag = nullptr, uint32_t* availableSize = nullptr,
                             uint64_t* contentHash = nullptr) const = 0;
    // By name; false when the name is unknown or deleted.
    virtual bool getFileInfo(std::string_view filename, uint32_t* fileSize = nullptr,
                             uint32_t* packSize = nullptr, uint32_t* flag = nullptr,
                             uint32_t* availableSize = nullptr,
                             uint64_t* contentHash = nullptr) const = 0;

    // Free bytes per entry after its fixed fields.
    virtual uint32_t getFileUserDataSize() const = 0;
    // Copy count bytes into / out of a file's user data (in memory only);
    // false when the name is unknown or count exceeds the user data size.
    virtual bool writeFileUserData(std::string_view filename, const uint8_t* data,
                                   uint32_t count) = 0;
    virtual bool readFileUserData(std::string_view filename, uint8_t* data,
                                  uint32_t count) const = 0;

    virtual ~IPackage() = default;
};

// Opens the package file found through the engine's search paths (a plain
// path when no engine runs). Only read-only opens succeed. Null on any
// failure, with one log line saying why: a debug line when there is no such
// file (the caller says what its absence means), else a warning. The caller owns the
// result until zp::close.
IPackage* open(std::string_view filename, uint32_t flags);
// Opens a package from bytes already in memory, under the same rules.
IPackage* openFromMemory(std::string bytes, std::string_view filename, uint32_t flags);
// Deletes the package; close its files first.
void close(IPackage* package);

class Package final : public IPackage {
public:
    // A parsed entry of the entry table.
    struct Entry {
        uint64_t dataOffset = 0;
        uint64_t nameHash = 0;
        uint32_t storedSize = 0;
        uint32_t size = 0;
        uint32_t flags = 0;
        uint32_t chunkSize = 0;
        uint64_t contentHash = 0;
        uint32_t availableSize = 0;
    };

    Package(std::string bytes, std::string_view filename, uint32_t flags);
    // False (with the log line given) when the bytes are not a package this
    // reader can serve; the object is then to be deleted.
    bool valid() const { return valid_; }

    bool readonly() const override { return readonly_; }
    const std::string& packageFilename() const override { return filename_; }
    bool hasFile(std::string_view filename) const override;
    IReadFile* openFile(std::string_view filename) override;
    void closeFile(IReadFile* file) override;
    uint32_t getFileCount() const override { return static_cast<uint32_t>(entries_.size()); }
    bool getFileInfo(uint32_t index, char* filenameBuffer, uint32_t filenameBufferSize,
                     uint32_t* fileSize, uint32_t* packSize, uint32_t* flag,
                     uint32_t* availableSize, uint64_t* contentHash) const override;
    bool getFileInfo(std::string_view filename, uint32_t* fileSize, uint32_t* packSize,
                     uint32_t* flag, uint32_t* availableSize, uint64_t* contentHash) const override;
    uint32_t getFileUserDataSize() const override { return entrySize_ - kMinEntrySize; }
    bool writeFileUserData(std::string_view filename, const uint8_t* data, uint32_t count) override;
    bool readFileUserData(std::string_view filename, uint8_t* data, uint32_t count) const override;

    // The package's bytes, for its files.
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }
    uint64_t byteSize() const { return bytes_.size(); }
    uint32_t defaultChunkSize() const { return chunkSize_; }
    // Set by writeFileUserData; nothing is written back either way.
    bool dirty() const { return dirty_; }

private:
    bool readHeader();
    bool readEntries();
    bool readNames();
    bool buildHashTable();
    // Index of the live entry for name, or -1.
    int64_t find(std::string_view filename) const;
    uint8_t* userData(size_t index) {
        return entryBytes_.data() + index * entrySize_ + kMinEntrySize;
    }

    std::string bytes_;
    std::string filename_;
    bool readonly_ = false;
    bool skipNames_ = false;
    bool valid_ = false;
    bool dirty_ = false;
    uint8_t header_[kHeaderSize] = {};
    uint32_t chunkSize_ = 0;
    uint32_t entrySize_ = kMinEntrySize;
    // The entry table as stored (inflated), user data included.
    std::vector<uint8_t> entryBytes_;
    std::vector<Entry> entries_;
    std::vector<std::string> names_;
    // Entry index + 1 per slot; 0 is an empty slot.
    std::vector<uint32_t> hashTable_;
    uint32_t hashMask_ = 0;
};

}  // namespace zp
