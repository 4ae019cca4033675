#pragma once
// Builds ".zib" packages: files stored plain or compressed in zlib chunks,
// with the entry and name tables plain or compressed. The output follows the
// package layout exactly, so any reader of the format reads it. Not part of
// the game: the content build and the tests use it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct libdeflate_compressor;

namespace zpak {

// What makes the zlib streams. Both write the same format; libdeflate packs
// the content smaller at the same level, and faster.
enum class Deflater {
    Libdeflate,
    Zlib,
};

struct WriterOptions {
    // Chunk size of compressed files (at least 4096); also the header's default.
    uint32_t chunkSize = 64 * 1024;
    // Compression level, 0-9 (the same scale for both deflaters).
    int level = 9;
    Deflater deflater = Deflater::Libdeflate;
    // Compress the entry and name tables when that makes them smaller.
    bool compressTables = false;
    // Free bytes per entry after its fixed fields (zeroed).
    uint32_t userDataSize = 0;
};

enum class Storage {
    Auto,        // compressed when that saves bytes, otherwise plain
    Plain,       // always plain
    Compressed,  // always marked compressed, even when that saves nothing
};

class PackageWriter {
public:
    explicit PackageWriter(WriterOptions options = {});

    // Adds a file. Backslashes in the name become slashes. False (with a reason
    // in error()) for an empty name, one over 1023 bytes or holding a line
    // feed, a file of 4 GiB or more, too many files, and a name that hashes
    // like one already added (names differing only in case or slash kind).
    // chunkSize 0 uses the options' chunk size; others (at least 4096) are
    // written into the file's entry.
    bool add(std::string_view name, std::string bytes, Storage storage = Storage::Auto,
             uint32_t chunkSize = 0);
    size_t fileCount() const { return files_.size(); }
    // Stored bytes of the files added so far (the package adds its tables).
    uint64_t storedSize() const { return storedSize_; }

    // The package's bytes.
    std::string build() const;
    // Writes the package to path (a temporary file renamed over it).
    bool writeTo(const std::string& path) const;

    // Adds every regular file under dir (names relative to it, '/' between
    // folders, in byte order of the names; names starting with '.' skipped).
    bool addDirectory(const std::string& dir);

    const std::string& error() const { return error_; }

private:
    // A file as it goes into the package: its stored bytes are ready.
    struct PendingFile {
        std::string name;
        uint64_t hash = 0;
        uint32_t size = 0;
        uint64_t contentHash = 0;
        bool compressed = false;
        uint32_t chunkSize = 0;  // 0: the header's
        std::string stored;
    };
    bool fail(std::string message);
    // One zlib stream of the bytes, with the options' deflater and level.
    bool deflate(const uint8_t* src, size_t size, std::string& out) const;
    // A table as stored: compressed only when that is strictly smaller.
    std::string storeTable(const std::string& raw) const;

    WriterOptions options_;
    // libdeflate's compressor for the level (shared by copies of the writer;
    // it is used by one thread at a time, as the writer is).
    std::shared_ptr<libdeflate_compressor> compressor_;
    std::vector<PendingFile> files_;
    std::unordered_set<uint64_t> hashes_;
    std::string error_;
    uint64_t storedSize_ = 0;
};

// The content hash written into entries (FNV-1a, 64-bit); readers never check it.
uint64_t contentHash(std::string_view bytes);

}  // namespace zpak
