// The package reader against packages built byte by byte, and the edge cases
// of look-up, chunked reads, seeking and opening.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/headless_app.h"
#include "package/zp_compressed_file.h"
#include "package/zp_package.h"
#include "package_writer.h"
#include "zp_test_util.h"

using namespace zptest;

namespace {

// A package laid out field by field at the layout's literal offsets, with no
// help from the writer: a plain file, a two-chunk file whose first chunk is
// stored plain and whose second is zlib, and a single-chunk zlib file.
struct HandBuilt {
    // The members below are initialised before the constructor body runs, so it can lay out `png`,
    // `two` and `one`, and tests compare what they read against the same strings.
    std::string bytes;
    std::string png = "\x89PNG fake picture data";
    std::string two = randomBytes(4096, 1) + textBytes(4096, 2);
    std::string one = textBytes(3000, 3);

    HandBuilt() {
        // The 128 header bytes are reserved as zeros and filled in last, once the table offsets
        // are known. Header fields that are not written stay zero.
        bytes.assign(128, '\0');
        struct E {
            uint64_t offset;
            const char* name;
            uint32_t stored, size, flags, chunk;
        };
        std::vector<E> entries;

        // `bytes.size()` is taken before the data is appended, so it is the file's offset, here
        // 128. With flags 0 and chunk 0 the stored size equals the size.
        entries.push_back(
            {bytes.size(), "ui/common.png", uint32_t(png.size()), uint32_t(png.size()), 0, 0});
        bytes += png;

        const std::string z1 = zlibBytes(two.substr(4096));
        std::string data;
        // The chunk table holds one 32-bit start per chunk, counted from the start of this file's
        // data. The table takes 8 bytes, so chunk 0 starts at 8 and chunk 1 at 8 + 4096 = 4104.
        // Nothing else written here marks chunk 0 as plain: its stored length, 4104 - 8 = 4096,
        // equals the chunk size.
        put32(data, 0, 8);
        put32(data, 4, 8 + 4096);
        data += two.substr(0, 4096) + z1;
        // The stored size covers the chunk table as well as both chunks. Flag 2 is what the reader
        // reports as `kFileCompressed`.
        entries.push_back({bytes.size(), "data/two.bin", uint32_t(data.size()), 8192, 2, 4096});
        bytes += data;

        const std::string z = zlibBytes(one);
        // Compressed with chunk size 0 means one zlib stream with no chunk table in front of it.
        entries.push_back(
            {bytes.size(), "one.txt", uint32_t(z.size()), uint32_t(one.size()), 2, 0});
        bytes += z;

        const uint64_t entryOffset = bytes.size();
        std::string names;
        for (const E& e : entries) {
            // Entries are 48 bytes each. Bytes 44 to 47 are not written and stay zero.
            std::string ent(48, '\0');
            put64(ent, 0, e.offset);
            put64(ent, 8, zp::stringHash(e.name));
            put32(ent, 16, e.stored);
            put32(ent, 20, e.size);
            put32(ent, 24, e.flags);
            put32(ent, 28, e.chunk);
            put64(ent, 32, 0x1234);
            // The available size equals the stored size, so the file counts as completely present.
            put32(ent, 40, e.stored);
            bytes += ent;
            // Names follow the order of the entries, one per line, so the line number is what ties
            // a name to its entry.
            names += std::string(e.name) + "\n";
        }
        const uint64_t nameOffset = bytes.size();
        bytes += names;

        // Eight characters replace eight zeros, so the length stays the same and the offsets
        // recorded above remain valid.
        bytes.replace(0, 8, "ZPAK0300");
        put32(bytes, 8, 128);
        put32(bytes, 12, uint32_t(entries.size()));
        put64(bytes, 16, entryOffset);
        put64(bytes, 24, nameOffset);
        put32(bytes, 32, uint32_t(48 * entries.size()));
        // The stored and the expanded size of the name table are both 14 + 13 + 8 = 35, because
        // the table is not compressed.
        put32(bytes, 36, uint32_t(names.size()));
        put32(bytes, 40, uint32_t(names.size()));
        put32(bytes, 44, 65536);
        put32(bytes, 52, 0);  // 0 means 48
    }
};

// Seeks, reads once and cuts the result to the count that `read` returned, so a short read shows
// up as a shorter string instead of trailing zeros.
std::string readRange(zp::IReadFile& f, uint32_t at, uint32_t count) {
    std::string out(count, '\0');
    f.seek(at);
    out.resize(f.read(reinterpret_cast<uint8_t*>(out.data()), count));
    return out;
}

}  // namespace

TEST(StringHash, FoldsCaseAndSlashesAndSignExtendsHighBytes) {
    // Each step multiplies the hash by 131 and adds the folded character as a signed value. "ab"
    // gives 97 * 131 + 98 = 12805. The byte 0xe4 is -28 when signed, so alone it wraps to 2^64 -
    // 28, and "a\xff" gives 12707 - 1 = 12706.
    struct Case {
        std::string name;
        uint64_t hash;
    } cases[] = {
        {"", 0},
        {"a", 97},
        {"ab", 97 * 131 + 98},
        {"AB", 97 * 131 + 98},
        {"a\\b", (97 * 131 + '/') * 131 + 98},
        {"\xe4", uint64_t(0) - 28},
        {"a\xff", 97 * 131 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(zp::stringHash(c.name), c.hash) << c.name;
    EXPECT_EQ(zp::stringHash("UI\\Common.png"), zp::stringHash("ui/common.png"));
    // Only ASCII capitals fold: a byte above 0x7f is not lowered.
    EXPECT_NE(zp::stringHash("\xc4"), zp::stringHash("\xe4"));
}

TEST(ZpPackage, ReadsAPackageBuiltByteByByte) {
    HandBuilt h;
    auto pkg = openBytes(h.bytes);
    ASSERT_TRUE(pkg);
    EXPECT_TRUE(pkg->readonly());
    EXPECT_EQ(pkg->packageFilename(), "test.zib");
    EXPECT_EQ(pkg->getFileCount(), 3u);
    EXPECT_EQ(pkg->getFileUserDataSize(), 0u);

    // Written with capitals and backslashes, stored as ui/common.png.
    EXPECT_TRUE(pkg->hasFile("UI\\Common.png"));
    // `readAll` returns an optional, so a file that fails to open or reads short compares unequal
    // to the expected string and fails here too.
    EXPECT_EQ(readAll(*pkg, "UI\\Common.png"), h.png);
    EXPECT_EQ(readAll(*pkg, "DATA/Two.BIN"), h.two);
    EXPECT_EQ(readAll(*pkg, "one.txt"), h.one);
    // A look-up needs the whole path: neither a leading part of a stored name nor the bare file
    // name without its directory matches.
    EXPECT_FALSE(pkg->hasFile("ui/common"));
    EXPECT_EQ(pkg->openFile("two.bin"), nullptr);

    char name[32] = "untouched";
    uint32_t size = 0, stored = 0, flags = 0, available = 0;
    uint64_t content = 0;
    // The index counts entries in table order from 0, so 1 is data/two.bin. The buffer starts with
    // other text to show that the call really fills it.
    ASSERT_TRUE(
        pkg->getFileInfo(1, name, sizeof name, &size, &stored, &flags, &available, &content));
    EXPECT_STREQ(name, "data/two.bin");
    EXPECT_EQ(size, 8192u);
    EXPECT_EQ(flags, zp::kFileCompressed);
    EXPECT_EQ(available, stored);
    EXPECT_EQ(content, 0x1234u);
    // A buffer that is too small gets a cut name that is still terminated: five bytes hold "ui/c"
    // and the zero.
    char small[5];
    ASSERT_TRUE(pkg->getFileInfo(0, small, sizeof small));
    EXPECT_STREQ(small, "ui/c");
    // Three entries have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_FALSE(pkg->getFileInfo(3, nullptr, 0));
    ASSERT_TRUE(pkg->getFileInfo("ONE.TXT", &size, &stored, &flags));
    EXPECT_EQ(size, h.one.size());
    EXPECT_FALSE(pkg->getFileInfo("missing", &size));
}

TEST(ZpPackage, ReadsAcrossChunkBordersAndClipsAtTheEnd) {
    HandBuilt h;
    auto pkg = openBytes(h.bytes);
    ASSERT_TRUE(pkg);
    zp::IReadFile* f = pkg->openFile("data/two.bin");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(dynamic_cast<zp::CompressedFile*>(f), nullptr);
    // The first range takes bytes 4090 to 4095 from chunk 0 and six more from chunk 1. The fourth
    // asks for 500 bytes at 8000, but 8192 - 8000 leaves 192.
    struct Range {
        uint32_t at, count, expect;
    } ranges[] = {
        {4090, 12, 12},     // plain chunk into zlib chunk
        {0, 4096, 4096},    // the whole plain chunk
        {4095, 2, 2},       // one byte either side
        {8000, 500, 192},   // clipped at the end
        {100, 8092, 8092},  // everything but the start
    };
    // One handle serves all ranges, which jump backwards as well as forwards, so a chunk kept from
    // an earlier read must not leak into a later one. The position moves by the bytes delivered,
    // not by those requested.
    for (const Range& r : ranges) {
        EXPECT_EQ(readRange(*f, r.at, r.count), h.two.substr(r.at, r.expect)) << r.at;
        EXPECT_EQ(f->tell(), r.at + r.expect);
    }
    pkg->closeFile(f);
}

TEST(ZpPackage, SeekBeyondTheSizeStopsAtTheSizeForEveryKind) {
    zpak::WriterOptions o;
    // With 4096-byte chunks, 3000 bytes fit in one chunk, while 10000 need three, the last holding
    // 1808 bytes.
    o.chunkSize = 4096;
    zpak::PackageWriter w(o);
    ASSERT_TRUE(w.add("plain", randomBytes(5000, 4), zpak::Storage::Plain));
    ASSERT_TRUE(w.add("single", textBytes(3000, 5), zpak::Storage::Compressed));
    ASSERT_TRUE(w.add("chunked", textBytes(10000, 6), zpak::Storage::Compressed));
    auto pkg = openBytes(w.build());
    ASSERT_TRUE(pkg);
    for (const char* name : {"plain", "single", "chunked"}) {
        zp::IReadFile* f = pkg->openFile(name);
        ASSERT_NE(f, nullptr) << name;
        f->seek(f->size() + 1000);
        EXPECT_EQ(f->tell(), f->size()) << name;
        uint8_t b[16];
        EXPECT_EQ(f->read(b, sizeof b), 0u) << name;
        // Three bytes before the end, a request for 16 delivers 3 and leaves the position at the
        // size, so the next read returns 0.
        f->seek(f->size() - 3);
        EXPECT_EQ(f->read(b, sizeof b), 3u) << name;
        EXPECT_EQ(f->read(b, sizeof b), 0u) << name;
        pkg->closeFile(f);
    }
}

TEST(ZpPackage, EmptyPackageOpensAndFindsNothing) {
    // Both table forms are tried, since an empty table that was compressed must expand to nothing
    // without failing the open.
    for (bool compressTables : {false, true}) {
        zpak::WriterOptions o;
        o.compressTables = compressTables;
        auto pkg = openBytes(zpak::PackageWriter(o).build());
        ASSERT_TRUE(pkg);
        EXPECT_EQ(pkg->getFileCount(), 0u);
        // The empty name hashes to 0, so a look-up that took an unused zero for a stored hash
        // would fail here.
        EXPECT_FALSE(pkg->hasFile(""));
        EXPECT_FALSE(pkg->hasFile("a"));
        EXPECT_EQ(pkg->openFile("a"), nullptr);
        EXPECT_FALSE(pkg->getFileInfo(0u, nullptr, 0));
    }
}

TEST(ZpPackage, ExactlyTwoFullChunksAndEmptyFilesReadBack) {
    zpak::WriterOptions o;
    o.chunkSize = 4096;
    zpak::PackageWriter w(o);
    // 8192 is an exact multiple of the chunk size, so there must be two chunks and no empty third
    // one.
    const std::string two = textBytes(8192, 7);
    ASSERT_TRUE(w.add("two", two, zpak::Storage::Compressed));
    ASSERT_TRUE(w.add("empty-plain", "", zpak::Storage::Plain));
    ASSERT_TRUE(w.add("empty-compressed", "", zpak::Storage::Compressed));
    auto pkg = openBytes(w.build());
    ASSERT_TRUE(pkg);

    zp::IReadFile* f = pkg->openFile("two");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(static_cast<zp::CompressedFile*>(f)->chunkCount(), 2u);
    pkg->closeFile(f);
    EXPECT_EQ(readAll(*pkg, "two"), two);

    // An empty file is not a missing one: it opens to a real handle whose reads return 0.
    for (const char* name : {"empty-plain", "empty-compressed"}) {
        zp::IReadFile* e = pkg->openFile(name);
        ASSERT_NE(e, nullptr) << name;
        uint8_t b[4];
        EXPECT_EQ(e->size(), 0u);
        EXPECT_EQ(e->read(b, sizeof b), 0u);
        EXPECT_EQ(e->tell(), 0u);
        pkg->closeFile(e);
    }
}

TEST(ZpPackage, OnlyTheChunksTouchedAreExpandedEachOnce) {
    zpak::WriterOptions o;
    o.chunkSize = 4096;
    zpak::PackageWriter w(o);
    const std::string text = textBytes(10 * 4096, 8);
    ASSERT_TRUE(w.add("big", text, zpak::Storage::Compressed));
    auto pkg = openBytes(w.build());
    ASSERT_TRUE(pkg);
    auto* f = dynamic_cast<zp::CompressedFile*>(pkg->openFile("big"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->chunkCount(), 10u);
    // Position 20490 and the 99 bytes after it lie inside chunk 5, so one chunk is expanded
    // although five come before it.
    EXPECT_EQ(readRange(*f, 5 * 4096 + 10, 100), text.substr(5 * 4096 + 10, 100));
    EXPECT_EQ(f->chunksExpanded(), 1u);
    // Same chunk again: the count stays at 1 because the expanded chunk is kept between reads.
    EXPECT_EQ(readRange(*f, 5 * 4096 + 900, 100), text.substr(5 * 4096 + 900, 100));
    EXPECT_EQ(f->chunksExpanded(), 1u);
    // Across into chunk 6: only the new chunk is expanded.
    EXPECT_EQ(readRange(*f, 6 * 4096 - 50, 100), text.substr(6 * 4096 - 50, 100));
    // The read took 50 bytes from chunk 5 and 50 from chunk 6. The count is a running total for
    // this handle.
    EXPECT_EQ(f->chunksExpanded(), 2u);
    pkg->closeFile(f);
}

TEST(ZpPackage, OtherVersionsOpenOnlyReadOnly) {
    zpak::PackageWriter w;
    ASSERT_TRUE(w.add("a.txt", "alpha"));
    std::string bytes = w.build();
    // Without `kOpenReadOnly` even the writer's unchanged package is refused.
    EXPECT_FALSE(openBytes(bytes, 0));
    // The version is the last four characters of the eight-character signature.
    bytes.replace(4, 4, "0301");
    auto pkg = openBytes(bytes, zp::kOpenReadOnly);
    ASSERT_TRUE(pkg);
    EXPECT_EQ(readAll(*pkg, "a.txt"), "alpha");
    EXPECT_FALSE(openBytes(bytes, 0));
    EXPECT_FALSE(openBytes(bytes, zp::kOpenNoFilename));
}

TEST(ZpPackage, WithoutTheNameTableLookUpsStillWork) {
    zpak::PackageWriter w;
    ASSERT_TRUE(w.add("Dir/a.txt", "alpha"));
    // A name table that would not even inflate is never looked at.
    std::string bytes = w.build();
    // Offset 40 holds the expanded size of the name table. One more than the real size makes a
    // normal open fail.
    put32(bytes, 40, get32(bytes, 40) + 1);
    EXPECT_FALSE(openBytes(bytes));
    auto pkg = openBytes(bytes, zp::kOpenReadOnly | zp::kOpenNoFilename);
    ASSERT_TRUE(pkg);
    EXPECT_EQ(readAll(*pkg, "dir\\A.TXT"), "alpha");
    // Access by index needs the name table, even when no name is asked for. Access by name works
    // from the hash in the entry.
    EXPECT_FALSE(pkg->getFileInfo(0u, nullptr, 0));
    EXPECT_TRUE(pkg->getFileInfo("dir/a.txt"));
}

TEST(ZpPackage, DeletedEntriesAreNotFound) {
    zpak::PackageWriter w;
    ASSERT_TRUE(w.add("keep", "k"));
    ASSERT_TRUE(w.add("gone", "g"));
    std::string bytes = w.build();
    const uint64_t entries = get64(bytes, 16);
    // Skips entry 0 and overwrites the whole flags field, at offset 24, of entry 1.
    put32(bytes, entries + 48 + 24, zp::kFileDeleted);
    auto pkg = openBytes(bytes);
    ASSERT_TRUE(pkg);
    EXPECT_FALSE(pkg->hasFile("gone"));
    EXPECT_EQ(pkg->openFile("gone"), nullptr);
    EXPECT_FALSE(pkg->getFileInfo("gone"));
    EXPECT_EQ(readAll(*pkg, "keep"), "k");
    // The index still lists it, with its flag.
    uint32_t flags = 0;
    ASSERT_TRUE(pkg->getFileInfo(1, nullptr, 0, nullptr, nullptr, &flags));
    EXPECT_EQ(flags, zp::kFileDeleted);

    // A deleted entry may share its hash with a later live one; the package
    // opens, and the earlier deleted entry decides the look-up.
    put64(bytes, entries + 8, zp::stringHash("gone"));
    put32(bytes, entries + 24, 0);
    put32(bytes, entries + 48 + 24, zp::kFileDeleted);
    put64(bytes, entries + 48 + 8, zp::stringHash("keep"));
    auto again = openBytes(bytes);
    ASSERT_TRUE(again);
    // Entry 0 still points at the data "k" but now carries the hash of "gone", so that name finds
    // it. "keep" matches entry 1, which is deleted.
    EXPECT_EQ(readAll(*again, "gone"), "k");
    EXPECT_FALSE(again->hasFile("keep"));
}

TEST(ZpPackage, UserDataIsCopiedInAndOutWhenItFits) {
    zpak::WriterOptions o;
    o.userDataSize = 8;
    zpak::PackageWriter w(o);
    ASSERT_TRUE(w.add("a", "alpha"));
    ASSERT_TRUE(w.add("b", "beta"));
    auto pkg = openBytes(w.build());
    ASSERT_TRUE(pkg);
    EXPECT_EQ(pkg->getFileUserDataSize(), 8u);
    const uint8_t in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t out[9] = {};
    ASSERT_TRUE(pkg->readFileUserData("a", out, 8));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(8, 0));
    // Reading user data must not mark the package as changed.
    EXPECT_FALSE(static_cast<zp::Package*>(pkg.get())->dirty());
    // The package was opened read-only, yet user data can be written, and the change is visible to
    // later reads. The name is folded as in any other look-up.
    ASSERT_TRUE(pkg->writeFileUserData("A", in, 8));
    EXPECT_TRUE(static_cast<zp::Package*>(pkg.get())->dirty());
    ASSERT_TRUE(pkg->readFileUserData("a", out, 8));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(in, in + 8));
    ASSERT_TRUE(pkg->readFileUserData("b", out, 8));
    EXPECT_EQ(out[0], 0);  // the next entry is untouched
    // A size above the 8 bytes per entry is refused as a whole, not cut. `in` holds just 8 bytes,
    // so the refusal must come before any copying.
    EXPECT_FALSE(pkg->writeFileUserData("a", in, 9));
    EXPECT_FALSE(pkg->readFileUserData("a", out, 9));
    EXPECT_FALSE(pkg->writeFileUserData("c", in, 1));
    EXPECT_EQ(readAll(*pkg, "a"), "alpha");
}

TEST(ZpPackage, AvailableSizeOfPartlyPresentFiles) {
    zpak::WriterOptions o;
    o.chunkSize = 4096;
    zpak::PackageWriter w(o);
    ASSERT_TRUE(w.add("plain", "0123456789", zpak::Storage::Plain));
    ASSERT_TRUE(w.add("chunks", textBytes(4 * 4096, 9), zpak::Storage::Compressed));
    ASSERT_TRUE(w.add("single", textBytes(1000, 9), zpak::Storage::Compressed));
    std::string bytes = w.build();
    const uint64_t entries = get64(bytes, 16);
    // The first field of entry 1 is its data offset, where the chunk table starts. The third value
    // in that table, at byte 8, is the start of chunk 2.
    const uint64_t data = get64(bytes, entries + 48);
    const uint32_t chunk2 = get32(bytes, data + 8);
    // Plain files count bytes, and chunked files count whole chunks. A chunk counts once the next
    // chunk's start lies strictly below the available size: at `chunk2` that gives 4096, one byte
    // more gives 8192. A single zlib stream that is cut short counts as 0.
    struct Case {
        const char* name;
        size_t entry;
        uint32_t available;  // 0xffffffff: leave as stored
        uint32_t expect;
    } cases[] = {
        {"plain", 0, 4, 4},
        {"chunks", 1, 0xffffffff, 4 * 4096},
        {"chunks", 1, chunk2 + 1, 2 * 4096},  // chunks 1 and 2 start below it
        {"chunks", 1, chunk2, 4096},
        {"single", 2, 5, 0},
    };
    for (const Case& c : cases) {
        // Each case patches its own copy, so one case's available size does not carry over to the
        // next.
        std::string b = bytes;
        if (c.available != 0xffffffff) put32(b, entries + 48 * c.entry + 40, c.available);
        auto pkg = openBytes(b);
        ASSERT_TRUE(pkg);
        zp::IReadFile* f = pkg->openFile(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->availableSize(), c.expect) << c.name << " " << c.available;
        pkg->closeFile(f);
    }
}

TEST(ZpPackage, OpensThroughTheSearchPathsReadOnlyOnly) {
    eng_testing::HeadlessApp app;
    const std::string root = app.dataDir() + "/content";
    std::filesystem::create_directories(root + "/temp");
    zpak::PackageWriter w;
    ASSERT_TRUE(w.add("UI/Common.plist", "<plist/>"));
    ASSERT_TRUE(w.writeTo(root + "/temp/ui.zib"));
    // No "map" directory is created, so the search has to pass over it and find the package in
    // "temp".
    app.engine().files().setResourceRoots({root});
    app.engine().files().setSearchPaths({"map", "temp"});

    EXPECT_EQ(zp::open("ui.zib", 0), nullptr);
    EXPECT_EQ(zp::open("missing.zib", zp::kOpenReadOnly), nullptr);
    zp::IPackage* pkg = zp::open("ui.zib", zp::kOpenReadOnly);
    ASSERT_NE(pkg, nullptr);
    // The package reports the name it was asked for, not the path where it was found.
    EXPECT_EQ(pkg->packageFilename(), "ui.zib");
    EXPECT_EQ(readAll(*pkg, "ui\\common.plist"), "<plist/>");
    // `zp::open` returns a raw pointer, so it is closed by hand, before the app is torn down.
    zp::close(pkg);
    EXPECT_GE(app.countLog("missing.zib"), 1u);
    EXPECT_EQ(app.teardown(), 0);
}
