/*
 * Turns the bytes of a package into a set of files that can be looked up by name. open fetches the
 * bytes and openFromMemory builds a Package, whose constructor checks the header, decodes the
 * entry and name tables and builds a hash table; a failure in any step gives the caller null.
 * Lookups by name go through find, which compares name hashes and not the names. Opened files read
 * from the package's own bytes, so they must be closed before the package is.
 */
#include "package/zp_package.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "package/zp_compressed_file.h"
#include "package/zp_file.h"
#include "package/zp_zlib.h"

namespace zp {
namespace {

constexpr const char* kTag = "package";

// A table is stored plain when its stored size equals its size, otherwise as
// one zlib stream of exactly its size.
bool readTable(const uint8_t* src, uint32_t storedSize, uint64_t size, std::vector<uint8_t>& out) {
    if (storedSize == size) {
        out.assign(src, src + storedSize);
        return true;
    }
    // Tested before the resize, so a false size cannot cause a huge allocation: 100 stored bytes
    // may claim at most 100 * 1032 + 64 = 103264.
    if (size > maxInflatedSize(storedSize)) return false;
    out.resize(size);
    return inflateExact(src, storedSize, out.data(), out.size());
}

}  // namespace

IPackage* open(std::string_view filename, uint32_t flags) {
    std::string name(filename);
    if (!(flags & kOpenReadOnly)) {
        ENG_LOGW(kTag, "%s: packages open read-only only", name.c_str());
        return nullptr;
    }
    std::optional<std::string> bytes;
    bool found = true;
    // With an engine running, its file layer finds the package; without one, the name is taken as
    // a plain path on disk.
    if (eng::Engine* engine = eng::Engine::current()) {
        found = engine->files().exists(name);
        if (found) bytes = engine->files().readBytes(name);
    } else {
        std::error_code ec;
        // The error_code form answers false on a failed query, where the other form would throw.
        found = std::filesystem::exists(name, ec);
        if (found) bytes = eng::Files::readFile(name);
    }
    // A package that is not there is the caller's to report as a problem
    // (it knows whether it can do without); one that is there but
    // unreadable is one.
    if (!found) {
        ENG_LOGD(kTag, "%s: no such package", name.c_str());
        return nullptr;
    }
    if (!bytes) {
        ENG_LOGW(kTag, "%s: cannot read the package", name.c_str());
        return nullptr;
    }
    return openFromMemory(std::move(*bytes), name, flags);
}

// The package takes over the bytes. The caller gets null instead of an invalid package, and ends a
// good one with close.
IPackage* openFromMemory(std::string bytes, std::string_view filename, uint32_t flags) {
    auto* package = new (std::nothrow) Package(std::move(bytes), filename, flags);
    if (package && !package->valid()) {
        delete package;
        return nullptr;
    }
    return package;
}

void close(IPackage* package) {
    delete package;
}

Package::Package(std::string bytes, std::string_view filename, uint32_t flags)
    : bytes_(std::move(bytes)),
      readonly_((flags & kOpenReadOnly) != 0),
      skipNames_((flags & kOpenNoFilename) != 0) {
    // A string_view need not end in a zero byte, which the %s in the log lines requires.
    std::string name(filename);
    // Repeats the test in open, because openFromMemory can be called directly.
    if (!readonly_) {
        ENG_LOGW(kTag, "%s: packages open read-only only", name.c_str());
        return;
    }
    // The order matters: the entries need the offsets and sizes that readHeader has checked, the
    // names need the entry count, and the hash table needs the entries. The name table is left
    // unread with kOpenNoFilename.
    if (!readHeader() || !readEntries() || (!skipNames_ && !readNames()) || !buildHashTable()) {
        ENG_LOGW(kTag, "%s: not a readable package", name.c_str());
        return;
    }
    filename_ = std::move(name);
    // Set last, so a constructor that returned early leaves the package invalid.
    valid_ = true;
}

bool Package::readHeader() {
    if (bytes_.size() < kHeaderSize) {
        ENG_LOGW(kTag, "package shorter than its header (%zu bytes)", bytes_.size());
        return false;
    }
    std::memcpy(header_, bytes_.data(), kHeaderSize);
    if (std::memcmp(header_ + header::kMagic, kMagic, 4) != 0) {
        ENG_LOGW(kTag, "wrong package sign");
        return false;
    }
    // Another version is read as far as this layout goes, but only read-only:
    // writing it back could lose what a newer writer stored.
    if (std::memcmp(header_ + header::kVersion, kVersion, 4) != 0 && !readonly_) {
        ENG_LOGW(kTag, "package version %.4s opens read-only only",
                 reinterpret_cast<const char*>(header_ + header::kVersion));
        return false;
    }
    if (load32(header_ + header::kHeaderSize) != kHeaderSize) {
        ENG_LOGW(kTag, "wrong header size %u", load32(header_ + header::kHeaderSize));
        return false;
    }
    const uint64_t packageSize = bytes_.size();
    const uint32_t fileCount = load32(header_ + header::kFileCount);
    const uint64_t entryOffset = load64(header_ + header::kEntryOffset);
    const uint64_t nameOffset = load64(header_ + header::kNameOffset);
    const uint32_t entryStored = load32(header_ + header::kEntryStoredSize);
    const uint32_t nameStored = load32(header_ + header::kNameStoredSize);
    chunkSize_ = load32(header_ + header::kChunkSize);
    entrySize_ = load32(header_ + header::kEntrySize);
    // Entries may be larger than the minimum; the bytes past the first 48 are the entry's user
    // data.
    if (entrySize_ == 0) entrySize_ = kMinEntrySize;

    // The cap also keeps the table size computed in readEntries well within 64 bits, whatever the
    // entry size.
    if (fileCount > kMaxFileCount) {
        ENG_LOGW(kTag, "too many entries (%u)", fileCount);
        return false;
    }
    // The minimum entry size ensures that each field readEntries loads lies within its own entry.
    if (chunkSize_ < kMinChunkSize || entrySize_ < kMinEntrySize) {
        ENG_LOGW(kTag, "chunk size %u or entry size %u too small", chunkSize_, entrySize_);
        return false;
    }
    // Offsets are compared by subtraction so that no sum can wrap.
    if (entryOffset < kHeaderSize || entryOffset > packageSize ||
        entryStored > packageSize - entryOffset || nameOffset < entryOffset + entryStored ||
        nameOffset > packageSize || nameStored > packageSize - nameOffset) {
        // Both tables must lie inside the package, with the names starting no earlier than the end
        // of the entry table. In a package of 1000 bytes, an entry table at 900 with 60 stored
        // bytes puts the names at 960 or later.
        ENG_LOGW(kTag, "tables outside the package");
        return false;
    }
    return true;
}

bool Package::readEntries() {
    const uint32_t fileCount = load32(header_ + header::kFileCount);
    const uint64_t entryOffset = load64(header_ + header::kEntryOffset);
    const uint32_t entryStored = load32(header_ + header::kEntryStoredSize);
    const uint64_t tableSize = uint64_t(entrySize_) * fileCount;
    // The raw table stays in entryBytes_ after decoding, since the user data is read from there.
    if (!readTable(bytes() + entryOffset, entryStored, tableSize, entryBytes_)) {
        ENG_LOGW(kTag, "entry table does not inflate to %llu bytes",
                 static_cast<unsigned long long>(tableSize));
        return false;
    }
    entries_.resize(fileCount);
    for (uint32_t i = 0; i < fileCount; ++i) {
        // Steps by the package's own entry size, so larger entries are walked correctly and their
        // extra bytes skipped. Data offsets are taken as they come; openFile checks them for the
        // file it opens.
        const uint8_t* p = entryBytes_.data() + size_t(i) * entrySize_;
        Entry& e = entries_[i];
        e.dataOffset = load64(p + entry::kDataOffset);
        e.nameHash = load64(p + entry::kNameHash);
        e.storedSize = load32(p + entry::kStoredSize);
        e.size = load32(p + entry::kSize);
        e.flags = load32(p + entry::kFlags);
        e.chunkSize = load32(p + entry::kChunkSize);
        e.contentHash = load64(p + entry::kContentHash);
        e.availableSize = load32(p + entry::kAvailableSize);
    }
    return true;
}

bool Package::readNames() {
    const uint64_t nameOffset = load64(header_ + header::kNameOffset);
    const uint32_t nameStored = load32(header_ + header::kNameStoredSize);
    const uint32_t nameSize = load32(header_ + header::kNameSize);
    // A package without entries needs no name table.
    if (entries_.empty()) return true;
    if (nameStored == 0) {
        ENG_LOGW(kTag, "no name table for %zu entries", entries_.size());
        return false;
    }
    std::vector<uint8_t> text;
    if (!readTable(bytes() + nameOffset, nameStored, nameSize, text)) {
        ENG_LOGW(kTag, "name table does not inflate to %u bytes", nameSize);
        return false;
    }
    // One name per entry, each ended by a line feed; a last name without one
    // still counts. Fewer names than entries leave the rest unnamed.
    names_.reserve(entries_.size());
    size_t pos = 0;
    while (pos < text.size() && names_.size() < entries_.size()) {
        auto begin = text.begin() + static_cast<ptrdiff_t>(pos);
        auto end = std::find(begin, text.end(), uint8_t('\n'));
        size_t length = static_cast<size_t>(end - begin);
        // An overlong name rejects the whole package, since it suggests that the table is not a
        // list of names.
        if (length > kMaxNameLength) {
            ENG_LOGW(kTag, "name %zu longer than %u bytes", names_.size() + 1, kMaxNameLength);
            return false;
        }
        names_.emplace_back(begin, end);
        // Steps over the name and its line feed. For "a", line feed, "bc", the position goes from
        // 0 to 2 and then to 5, past the 4 bytes, which ends the loop.
        pos += length + 1;
    }
    return true;
}

// Open addressing with linear steps. The slot count is a power of two so that a mask can replace
// the division: 100 entries need 400 slots and get 512. At the largest permitted file count,
// 262144, four slots per entry come to exactly kMaxHashSlots.
bool Package::buildHashTable() {
    uint32_t slots = kMinHashSlots;
    while (slots < uint64_t(entries_.size()) * 4 && slots < kMaxHashSlots) slots *= 2;
    // A slot holds the entry index plus one, which leaves 0 free to mean empty.
    hashTable_.assign(slots, 0);
    hashMask_ = slots - 1;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        uint32_t slot = static_cast<uint32_t>(e.nameHash) & hashMask_;
        while (hashTable_[slot] != 0) {
            const Entry& other = entries_[hashTable_[slot] - 1];
            // Two live entries with one hash could not be told apart by find, so the package is
            // refused. An earlier entry marked deleted does not count as a clash.
            if (other.nameHash == e.nameHash && !(other.flags & kFileDeleted)) {
                ENG_LOGW(kTag, "entries %u and %u share a name hash", hashTable_[slot] - 1, i);
                return false;
            }
            // Wraps from the last slot to the first: with 256 slots, 255 is followed by 0.
            slot = (slot + 1) & hashMask_;
        }
        hashTable_[slot] = i + 1;
    }
    return true;
}

// Gives the entry index, or -1 when the name is absent or its entry is deleted. The walk must use
// the same starting slot and the same step as buildHashTable, or entries moved on by a collision
// would not be found.
int64_t Package::find(std::string_view filename) const {
    const uint64_t hash = stringHash(filename);
    uint32_t slot = static_cast<uint32_t>(hash) & hashMask_;
    // The table has at least four slots per entry, so a walk always meets an
    // empty slot.
    while (hashTable_[slot] != 0) {
        const uint32_t index = hashTable_[slot] - 1;
        const Entry& e = entries_[index];
        // The low bits only choose the slot; the full 64-bit hash decides the match.
        if (e.nameHash == hash) return (e.flags & kFileDeleted) ? int64_t{-1} : int64_t{index};
        slot = (slot + 1) & hashMask_;
    }
    return -1;
}

bool Package::hasFile(std::string_view filename) const {
    return find(filename) >= 0;
}

// The returned file keeps a reference to this package and belongs to the caller until closeFile.
// Null means an unknown name, data outside the package, a malformed compressed file or no memory.
IReadFile* Package::openFile(std::string_view filename) {
    const int64_t index = find(filename);
    if (index < 0) return nullptr;
    const Entry& e = entries_[static_cast<size_t>(index)];
    // Written as a subtraction so that a huge offset cannot wrap: in 1000 bytes, data at 900 may
    // be 100 bytes long but not 101.
    if (e.dataOffset > byteSize() || e.storedSize > byteSize() - e.dataOffset) {
        ENG_LOGW(kTag, "%s: %.*s lies outside the package", filename_.c_str(),
                 static_cast<int>(filename.size()), filename.data());
        return nullptr;
    }
    if (!(e.flags & kFileCompressed)) return new (std::nothrow) File(*this, e);
    auto* file = new (std::nothrow) CompressedFile(*this, e);
    // The constructor cannot return an error, so its verdict is read here, before the caller sees
    // the file.
    if (file && !file->valid()) {
        ENG_LOGW(kTag, "%s: %.*s has a bad chunk table", filename_.c_str(),
                 static_cast<int>(filename.size()), filename.data());
        delete file;
        return nullptr;
    }
    return file;
}

void Package::closeFile(IReadFile* file) {
    delete file;
}

bool Package::getFileInfo(uint32_t index, char* filenameBuffer, uint32_t filenameBufferSize,
                          uint32_t* fileSize, uint32_t* packSize, uint32_t* flag,
                          uint32_t* availableSize, uint64_t* contentHash) const {
    // Bounded by the names and not by the entries, so it fails for every index when the names were
    // skipped at opening. Deleted entries are reported too, and their flags show it.
    if (index >= names_.size()) return false;
    if (filenameBuffer && filenameBufferSize > 0) {
        // Leaves room for the ending zero: a buffer of 8 gets at most 7 bytes of the name, and a
        // longer name is cut without an error.
        size_t n = std::min<size_t>(names_[index].size(), filenameBufferSize - 1);
        std::memcpy(filenameBuffer, names_[index].data(), n);
        filenameBuffer[n] = '\0';
    }
    const Entry& e = entries_[index];
    // Each output is optional; a null pointer skips it.
    if (fileSize) *fileSize = e.size;
    if (packSize) *packSize = e.storedSize;
    if (flag) *flag = e.flags;
    if (availableSize) *availableSize = e.availableSize;
    if (contentHash) *contentHash = e.contentHash;
    return true;
}

// Works without the name table, because find needs the hash alone. Unlike the lookup by index, it
// treats a deleted entry as missing.
bool Package::getFileInfo(std::string_view filename, uint32_t* fileSize, uint32_t* packSize,
                          uint32_t* flag, uint32_t* availableSize, uint64_t* contentHash) const {
    const int64_t index = find(filename);
    if (index < 0) return false;
    const Entry& e = entries_[static_cast<size_t>(index)];
    if (fileSize) *fileSize = e.size;
    if (packSize) *packSize = e.storedSize;
    if (flag) *flag = e.flags;
    if (availableSize) *availableSize = e.availableSize;
    if (contentHash) *contentHash = e.contentHash;
    return true;
}

bool Package::writeFileUserData(std::string_view filename, const uint8_t* data, uint32_t count) {
    const int64_t index = find(filename);
    // The count may be smaller than the user data area but not larger. A count of 0 succeeds even
    // with a null pointer.
    if (index < 0 || count > getFileUserDataSize() || (count && !data)) return false;
    if (count) std::memcpy(userData(static_cast<size_t>(index)), data, count);
    dirty_ = true;
    return true;
}

bool Package::readFileUserData(std::string_view filename, uint8_t* data, uint32_t count) const {
    const int64_t index = find(filename);
    if (index < 0 || count > getFileUserDataSize() || (count && !data)) return false;
    // User data starts after the fixed 48 bytes of an entry: with entries of 64 bytes, that of
    // entry 2 begins at 2 * 64 + 48 = 176 and holds up to 16.
    if (count)
        std::memcpy(data, entryBytes_.data() + size_t(index) * entrySize_ + kMinEntrySize, count);
    return true;
}

}  // namespace zp
