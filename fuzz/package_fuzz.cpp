// Feeds arbitrary bytes to the package reader: open (with and without the
// name table), every file's info, and every named file read whole, in pieces
// across chunk borders and past its end. Reads of one file must agree however
// they are cut, and whole reads through the two inflaters must agree whenever
// both succeed (either may refuse a stream the other accepts: libdeflate
// takes a few odd Huffman codes that zlib refuses).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "package/zp_compressed_file.h"
#include "package/zp_package.h"
#include "package/zp_zlib.h"
#include "engine/base/log.h"
#include "package/zp_compressed_file.h"
#include "package/zp_package.h"

namespace {

// Files this large are only sampled, to keep each run quick.
constexpr uint32_t kWholeReadLimit = 8u << 20;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void exercise(zp::IPackage& package, const char* name) {
    zp::IReadFile* whole = package.openFile(name);
    if (!whole) return;
    check(package.hasFile(name));
    const uint32_t size = whole->size();
    (void)whole->availableSize();
    (void)whole->flag();

    std::vector<uint8_t> all;
    bool allRead = false;
    if (size <= kWholeReadLimit) {
        all.resize(size);
        const uint32_t got = whole->read(all.data(), size);
        check(got == 0 || got == size);
        allRead = got == size && size > 0;
        check(whole->tell() == (allRead ? size : 0));
    }
    if (allRead) {
        zp::setInflater(zp::Inflater::Zlib);
        zp::IReadFile* again = package.openFile(name);
        check(again != nullptr);
        std::vector<uint8_t> viaZlib(size);
        if (again->read(viaZlib.data(), size) == size) check(viaZlib == all);
        package.closeFile(again);
        zp::setInflater(zp::Inflater::Libdeflate);
    }
    whole->seek(size + 17);
    check(whole->tell() == size);
    uint8_t byte = 0;
    check(whole->read(&byte, 1) == 0);
    package.closeFile(whole);

    zp::IReadFile* parts = package.openFile(name);
    check(parts != nullptr);
    // Uneven pieces cross chunk borders at every offset over a few files.
    const uint32_t step = 1000 + (size % 3001);
    std::vector<uint8_t> piece(step);
    uint32_t pos = 0;
    int reads = 0;
    while (pos < size && reads < 64) {
        parts->seek(pos);
        const uint32_t want = std::min(step, size - pos);
        const uint32_t got = parts->read(piece.data(), want);
        check(got == 0 || got == want);
        if (got && allRead) check(std::memcmp(piece.data(), all.data() + pos, got) == 0);
        pos += step + (reads % 2 ? step : 0);
        ++reads;
    }
    package.closeFile(parts);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (uint32_t flags : {zp::kOpenReadOnly, zp::kOpenReadOnly | zp::kOpenNoFilename, 0u}) {
        zp::IPackage* package = zp::openFromMemory(bytes, "fuzz.zib", flags);
        if (!package) continue;
        check(flags & zp::kOpenReadOnly);
        char name[zp::kMaxNameLength + 1];
        uint8_t user[64];
        const uint32_t userSize = std::min<uint32_t>(package->getFileUserDataSize(), sizeof user);
        for (uint32_t i = 0; i < package->getFileCount(); ++i) {
            uint32_t fileSize = 0, stored = 0, flag = 0, available = 0;
            uint64_t hash = 0;
            if (!package->getFileInfo(i, name, sizeof name, &fileSize, &stored, &flag, &available,
                                      &hash))
                break;
            check(std::strlen(name) <= zp::kMaxNameLength);
            uint32_t again = 0;
            if (package->getFileInfo(name, &again)) {
                (void)package->readFileUserData(name, user, userSize);
                exercise(*package, name);
            }
        }
        (void)package->hasFile("a");
        zp::IReadFile* none = package->openFile("");
        if (none) package->closeFile(none);
        zp::close(package);
    }
    return 0;
}
