/*
 * Collects files in memory and lays them out as one package: header, stored file data, entry
 * table, name table. Adding a file checks its name and sizes, compresses it at once and queues the
 * result, so building the package only copies ready bytes and fills in offsets. Adding a folder
 * feeds each file it finds through that same path, and writing to disk builds the whole package in
 * memory first. A refused file leaves the queue as it was and sets the error text.
 */
#include "package_writer.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "package/zp_format.h"
#include "package/zp_string_hash.h"

namespace zpak {
namespace {

// The bound is zlib's worst case for this size, so the output buffer can't be too small. compress2
// then overwrites it with the real length, which the second resize trims to.
bool zlibDeflate(const uint8_t* src, size_t size, int level, std::string& out) {
    uLongf bound = compressBound(static_cast<uLong>(size));
    out.resize(bound);
    int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &bound, src, static_cast<uLong>(size),
                       level);
    if (rc != Z_OK) return false;
    out.resize(bound);
    return true;
}

void append32(std::string& out, uint32_t v) {
    uint8_t b[4];
    zp::store32(b, v);
    out.append(reinterpret_cast<const char*>(b), 4);
}

}  // namespace

// Replaces whatever out held, so a caller may reuse one buffer for many chunks. libdeflate reports
// failure as length 0, which leaves out empty.
bool PackageWriter::deflate(const uint8_t* src, size_t size, std::string& out) const {
    if (!compressor_) return zlibDeflate(src, size, options_.level, out);
    out.resize(libdeflate_zlib_compress_bound(compressor_.get(), size));
    const size_t n = libdeflate_zlib_compress(compressor_.get(), src, size, out.data(), out.size());
    out.resize(n);
    return n != 0;
}

// A table is stored compressed only when that is strictly smaller: a reader
// takes a stored size equal to the table's size to mean plain.
std::string PackageWriter::storeTable(const std::string& raw) const {
    // A failed compression isn't an error here: the table is simply stored plain.
    if (options_.compressTables && !raw.empty()) {
        std::string z;
        if (deflate(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), z) &&
            z.size() < raw.size())
            return z;
    }
    return raw;
}

uint64_t contentHash(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    // The byte must be unsigned: a negative char would be sign-extended and change the upper bits
    // of the hash too. Empty input returns the starting value.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

PackageWriter::PackageWriter(WriterOptions options) : options_(options) {
    options_.chunkSize = std::max(options_.chunkSize, zp::kMinChunkSize);
    // Clamped before the compressor is allocated, because libdeflate fixes the level at that
    // point. A level of -1 becomes 0, not zlib's default.
    options_.level = std::clamp(options_.level, 0, 9);
    if (options_.deflater == Deflater::Libdeflate) {
        // Without a compressor (out of memory) the writer falls back to zlib.
        compressor_.reset(libdeflate_alloc_compressor(options_.level), libdeflate_free_compressor);
    }
}

// Always returns false, so a caller can record the reason and leave in one statement. A later
// success doesn't clear the text.
bool PackageWriter::fail(std::string message) {
    error_ = std::move(message);
    return false;
}

bool PackageWriter::add(std::string_view rawName, std::string bytes, Storage storage,
                        uint32_t chunkSize) {
    std::string name(rawName);
    // Done before the hash, so that both slash kinds give the same name and count as a duplicate.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty()) return fail("empty file name");
    if (name.size() > zp::kMaxNameLength)
        return fail(name.substr(0, 64) + "...: name over 1023 bytes");
    // The name table ends each name with a line feed, so one inside a name would split it in two.
    if (name.find('\n') != std::string::npos) return fail(name + ": line feed in the name");
    if (bytes.size() > UINT32_MAX) return fail(name + ": 4 GiB or more");
    if (files_.size() >= zp::kMaxFileCount) return fail(name + ": too many files");
    if (chunkSize != 0 && chunkSize < zp::kMinChunkSize)
        return fail(name + ": chunk size below 4096");
    const uint64_t hash = zp::stringHash(name);
    if (hashes_.count(hash)) return fail(name + ": same name hash as a file already added");

    const uint32_t chunk = chunkSize ? chunkSize : options_.chunkSize;
    const size_t size = bytes.size();
    const auto* src = reinterpret_cast<const uint8_t*>(bytes.data());
    std::string stored;
    bool compressed = false;
    if (storage != Storage::Plain && (size > 0 || storage == Storage::Compressed)) {
        // Rounds up: 150000 bytes in chunks of 65536 make 3 chunks, the last one 18928 bytes long.
        // The sum is 64-bit so that it can't wrap where size_t has 32 bits.
        const uint64_t count = (uint64_t(size) + chunk - 1) / chunk;
        if (count == 0) {
            compressed = true;  // nothing stored, nothing to read
        } else if (count == 1) {
            // A single chunk is always one zlib stream.
            if (!deflate(src, size, stored)) return fail(name + ": zlib failed");
            compressed = storage == Storage::Compressed || stored.size() < size;
        } else {
            std::string table, body, z;
            for (uint64_t i = 0; i < count; ++i) {
                const size_t at = static_cast<size_t>(i * chunk);
                const size_t length = std::min<size_t>(chunk, size - at);
                // Offsets count from the start of the file's stored data, table included. With 3
                // chunks the table takes 12 bytes, so the first offset is 12; if that chunk stores
                // 20000 bytes, the second is 20012.
                append32(table, static_cast<uint32_t>(4 * count + body.size()));
                if (!deflate(src + at, length, z)) return fail(name + ": zlib failed");
                // A chunk no smaller than its bytes is stored plain: the
                // reader tells the two apart by the stored length alone.
                if (z.size() < length)
                    body += z;
                else
                    body.append(bytes, at, length);
            }
            stored = table + body;
            // The table counts towards the stored size, so Auto keeps the file plain if the
            // savings don't cover it.
            compressed = storage == Storage::Compressed || stored.size() < size;
        }
        // This also covers the 32-bit chunk offsets written above, since none of them exceeds the
        // total stored size.
        if (stored.size() > UINT32_MAX) return fail(name + ": stored data over 4 GiB");
    }
    PendingFile f;
    f.name = std::move(name);
    f.hash = hash;
    f.size = static_cast<uint32_t>(size);
    // Hashes the original bytes, not the stored ones, and must run before they are moved away
    // below.
    f.contentHash = contentHash(bytes);
    f.compressed = compressed;
    // Keeps the caller's value rather than the resolved one: 0 sends the reader to the header's
    // chunk size.
    f.chunkSize = compressed ? chunkSize : 0;
    f.stored = compressed ? std::move(stored) : std::move(bytes);
    hashes_.insert(hash);
    storedSize_ += f.stored.size();
    files_.push_back(std::move(f));
    return true;
}

std::string PackageWriter::build() const {
    using namespace zp;
    const uint32_t entrySize = kMinEntrySize + options_.userDataSize;
    std::string out(kHeaderSize, '\0');
    // Zero-filled, so the user data after the fixed fields stays zero without being written.
    std::string entries(size_t(entrySize) * files_.size(), '\0');
    std::string names;
    for (size_t i = 0; i < files_.size(); ++i) {
        const PendingFile& f = files_[i];
        auto* e = reinterpret_cast<uint8_t*>(entries.data()) + i * entrySize;
        // Taken before the data is appended, so it is the file's absolute offset. The first file
        // starts right after the header, and the others follow without padding.
        store64(e + entry::kDataOffset, out.size());
        store64(e + entry::kNameHash, f.hash);
        store32(e + entry::kStoredSize, static_cast<uint32_t>(f.stored.size()));
        store32(e + entry::kSize, f.size);
        store32(e + entry::kFlags, f.compressed ? kFileCompressed : 0);
        store32(e + entry::kChunkSize, f.chunkSize);
        store64(e + entry::kContentHash, f.contentHash);
        store32(e + entry::kAvailableSize, static_cast<uint32_t>(f.stored.size()));
        out += f.stored;
        // Names go in the same order as the entries, so the nth name belongs to the nth entry.
        names += f.name;
        names += '\n';
    }
    const std::string entryTable = storeTable(entries);
    const std::string nameTable = storeTable(names);
    const uint64_t entryOffset = out.size();
    out += entryTable;
    const uint64_t nameOffset = out.size();
    out += nameTable;

    // The header is filled in last, when the table offsets are known. The pointer must be taken
    // after the final append, which may move the buffer.
    auto* h = reinterpret_cast<uint8_t*>(out.data());
    std::copy(std::begin(kMagic), std::end(kMagic), h + header::kMagic);
    std::copy(std::begin(kVersion), std::end(kVersion), h + header::kVersion);
    store32(h + header::kHeaderSize, kHeaderSize);
    store32(h + header::kFileCount, static_cast<uint32_t>(files_.size()));
    store64(h + header::kEntryOffset, entryOffset);
    store64(h + header::kNameOffset, nameOffset);
    store32(h + header::kEntryStoredSize, static_cast<uint32_t>(entryTable.size()));
    store32(h + header::kNameStoredSize, static_cast<uint32_t>(nameTable.size()));
    // The size before compression; comparing it with the stored size shows whether the table is
    // plain.
    store32(h + header::kNameSize, static_cast<uint32_t>(names.size()));
    store32(h + header::kChunkSize, options_.chunkSize);
    store32(h + header::kPackageFlags, 0);
    store32(h + header::kEntrySize, entrySize);
    return out;
}

bool PackageWriter::writeTo(const std::string& path) const {
    const std::string bytes = build();
    std::error_code ec;
    std::filesystem::path target(path);
    // The error code isn't checked here: if the folder is missing, opening the temporary file
    // fails below.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out so that a write error, such as a full disk, shows in the check
        // below.
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool PackageWriter::addDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return fail(dir + ": not a folder");
    std::vector<std::string> names;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        if (!leaf.empty() && leaf[0] == '.') {
            // Skipping the entry alone would still descend into the folder and add its contents.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec))
            names.push_back(fs::relative(it->path(), dir, ec).generic_string());
    }
    if (ec) return fail(dir + ": " + ec.message());
    // Directory iteration order is unspecified; sorting makes the same tree give the same package
    // order.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::ifstream in(fs::path(dir) / name, std::ios::binary);
        if (!in) return fail(name + ": cannot read");
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return fail(name + ": cannot read");
        // Stops at the first refused file, with the reason already set by add. Files added before
        // it stay queued.
        if (!add(name, std::move(bytes))) return false;
    }
    return true;
}

}  // namespace zpak
