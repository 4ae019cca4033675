// Damaged packages: every defect makes open or openFile fail, or read return
// 0, and nothing reads outside the package (the tests run under
// AddressSanitizer).
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/base/log.h"
#include "package/zp_package.h"
#include "package_writer.h"
#include "zp_test_util.h"

using namespace zptest;

namespace {

// Builds a small package with known contents, changes bytes at computed offsets and checks at
// which stage the reader gives up. Base keeps the contents beside the package bytes, so tests can
// both aim the damage and compare what is still readable. QuietLog takes over the log sink while
// it lives and gathers the lines, which lets a test see that a failed open was reported. The sink
// holds a pointer to the object, so the object must stay in place until its destructor has run.
// The later tests replace chosen defects with cuts at each length and with random bytes.
class QuietLog {
public:
    QuietLog() {
        eng::setLogSink([this](eng::LogLevel, std::string_view, std::string_view line) {
            lines.emplace_back(line);
        });
    }
    // Leaves an empty sink and does not restore an earlier one, so two of these should not be
    // nested.
    ~QuietLog() { eng::setLogSink({}); }
    std::vector<std::string> lines;
};

// Entries in order: plain.txt, multi.bin (three zlib chunks of 4096),
// single.txt (one zlib chunk). Tables plain, so the entries sit at literal
// offsets.
struct Base {
    std::string plain = "plain file bytes";
    // Exactly three full chunks, 12288 bytes.
    std::string multi = textBytes(3 * 4096, 11);
    std::string single = textBytes(2000, 12);
    std::string bytes;
    uint64_t entries = 0;

    // The checks are EXPECT because the ASSERT macros return from the function, which a
    // constructor does not allow.
    explicit Base(bool compressTables = false) {
        zpak::WriterOptions o;
        o.chunkSize = 4096;
        o.compressTables = compressTables;
        zpak::PackageWriter w(o);
        EXPECT_TRUE(w.add("plain.txt", plain, zpak::Storage::Plain));
        EXPECT_TRUE(w.add("multi.bin", multi, zpak::Storage::Compressed));
        EXPECT_TRUE(w.add("single.txt", single, zpak::Storage::Compressed));
        bytes = w.build();
        // Byte 16 of the header holds the offset of the entry table. With compressed tables this
        // is the start of a zlib stream, so entry() and data() find fields only when the tables
        // are plain.
        entries = get64(bytes, 16);
    }
    // The fields used here are 0 data offset, 8 name hash, 16 stored size, 20 size, 28 chunk size
    // and 40 available size. The stored size of multi.bin is thus at entries + 48 + 16.
    size_t entry(size_t i, size_t field) const { return entries + 48 * i + field; }
    // Reads the bytes as they are now, so an offset already damaged gives a damaged result.
    uint64_t data(size_t i) const { return get64(bytes, entry(i, 0)); }
};

// The stages in order: failing at one means that those before it must have succeeded.
enum class Fails { Open, OpenFile, Read };

struct Case {
    const char* what;
    bool compressTables;
    std::function<void(Base&)> damage;
    Fails fails;
    const char* file;  // for OpenFile and Read
};

}  // namespace

TEST(ZpBadInput, EachDefectFailsWhereItShould) {
    // Each case breaks one thing and keeps the rest valid, so that the intended check is the one
    // reached. With a count of 4, the entry table would need 192 bytes but has 144; with 2, it
    // inflates to 144 instead of 96. An offset near the 64-bit limit wraps to a small number once
    // a size is added, which a simple comparison of the sum would let through.
    const Case cases[] = {
        {"shorter than a header", false, [](Base& b) { b.bytes.resize(100); }, Fails::Open, ""},
        {"wrong sign", false, [](Base& b) { b.bytes[0] = 'X'; }, Fails::Open, ""},
        {"header size 127", false, [](Base& b) { put32(b.bytes, 8, 127); }, Fails::Open, ""},
        {"truncated name table", false, [](Base& b) { b.bytes.pop_back(); }, Fails::Open, ""},
        {"entry table inside the header", false, [](Base& b) { put64(b.bytes, 16, 127); },
         Fails::Open, ""},
        {"entry table past the end", false, [](Base& b) { put64(b.bytes, 16, b.bytes.size() + 1); },
         Fails::Open, ""},
        {"entry table offset wraps", false, [](Base& b) { put64(b.bytes, 16, ~uint64_t(0) - 8); },
         Fails::Open, ""},
        {"name table over the entry table", false,
         [](Base& b) { put64(b.bytes, 24, b.entries + 10); }, Fails::Open, ""},
        {"name table past the end", false,
         [](Base& b) { put32(b.bytes, 36, get32(b.bytes, 36) + 1); }, Fails::Open, ""},
        {"chunk size 4095", false, [](Base& b) { put32(b.bytes, 44, 4095); }, Fails::Open, ""},
        {"entry size 47", false, [](Base& b) { put32(b.bytes, 52, 47); }, Fails::Open, ""},
        {"too many entries", false, [](Base& b) { put32(b.bytes, 12, 262145); }, Fails::Open, ""},
        {"plain entry table one entry short", false, [](Base& b) { put32(b.bytes, 12, 4); },
         Fails::Open, ""},
        {"entry table that does not inflate to its size", true,
         [](Base& b) { put32(b.bytes, 12, 2); }, Fails::Open, ""},
        {"entry table stream damaged", true, [](Base& b) { b.bytes[b.entries + 5] ^= 0x55; },
         Fails::Open, ""},
        {"name table that does not inflate to its size", true,
         [](Base& b) { put32(b.bytes, 40, get32(b.bytes, 40) + 1); }, Fails::Open, ""},
        {"no stored name table", false,
         [](Base& b) {
             // Both sizes go to 0 so that they still agree with each other.
             put32(b.bytes, 36, 0);
             put32(b.bytes, 40, 0);
         },
         Fails::Open, ""},
        {"duplicated live name hash", false,
         [](Base& b) { put64(b.bytes, b.entry(2, 8), zp::stringHash("plain.txt")); }, Fails::Open,
         ""},
        {"data past the end", false,
         [](Base& b) { put64(b.bytes, b.entry(0, 0), b.bytes.size() - 3); }, Fails::OpenFile,
         "plain.txt"},
        {"data offset wraps", false,
         [](Base& b) { put64(b.bytes, b.entry(0, 0), ~uint64_t(0) - 2); }, Fails::OpenFile,
         "plain.txt"},
        {"stored size past the end", false,
         [](Base& b) { put32(b.bytes, b.entry(1, 16), 0xfffffff0u); }, Fails::OpenFile,
         "multi.bin"},
        {"first chunk position wrong", false, [](Base& b) { put32(b.bytes, b.data(1), 16); },
         Fails::OpenFile, "multi.bin"},
        {"chunk positions that do not rise", false,
         [](Base& b) { put32(b.bytes, b.data(1) + 8, get32(b.bytes, b.data(1) + 4)); },
         Fails::OpenFile, "multi.bin"},
        {"chunk position at the stored size", false,
         [](Base& b) { put32(b.bytes, b.data(1) + 8, get32(b.bytes, b.entry(1, 16))); },
         Fails::OpenFile, "multi.bin"},
        {"chunk table beyond the available size", false,
         [](Base& b) { put32(b.bytes, b.entry(1, 40), 8); }, Fails::OpenFile, "multi.bin"},
        {"chunk table beyond the stored size", false,
         [](Base& b) { put32(b.bytes, b.entry(1, 16), 8); }, Fails::OpenFile, "multi.bin"},
        {"size no stream of its stored bytes can reach", false,
         [](Base& b) {
             put32(b.bytes, b.entry(2, 20), 0x7fffffffu);
             // The chunk size is raised along with the size so that the file still counts as one
             // chunk; otherwise its stream would be read as a table of positions. Deflate expands
             // about 1032 to 1 at most, so under 2000 stored bytes cannot reach 2 GB.
             put32(b.bytes, b.entry(2, 28), 0x80000000u);
         },
         Fails::OpenFile, "single.txt"},
        {"damaged chunk stream", false,
         [](Base& b) {
             // The third position, at byte 8 of the table, is where the last chunk starts.
             const uint64_t chunk2 = b.data(1) + get32(b.bytes, b.data(1) + 8);
             // Starts at 2 to leave the zlib header intact, so the fault lies in the deflate data.
             for (int i = 2; i < 12; ++i) b.bytes[chunk2 + i] ^= 0x5a;
         },
         Fails::Read, "multi.bin"},
        {"chunk that inflates short", false,
         [](Base& b) { put32(b.bytes, b.entry(1, 20), 3 * 4096 - 1); }, Fails::Read, "multi.bin"},
        {"damaged single stream", false,
         [](Base& b) {
             // A single chunk has no table of positions; its stream starts right at the data
             // offset.
             for (int i = 2; i < 12; ++i) b.bytes[b.data(2) + i] ^= 0x5a;
         },
         Fails::Read, "single.txt"},
        {"single stream longer than its size", false,
         [](Base& b) { put32(b.bytes, b.entry(2, 20), 1999); }, Fails::Read, "single.txt"},
    };
    QuietLog quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Base b(c.compressTables);
        // Shows that a failure further down comes from the damage and not from Base.
        ASSERT_TRUE(openBytes(b.bytes)) << "the undamaged package must open";
        c.damage(b);
        // Drops lines from the good open, so what is found below belongs to the damaged one.
        quiet.lines.clear();
        auto pkg = openBytes(b.bytes);
        if (c.fails == Fails::Open) {
            EXPECT_FALSE(pkg);
            EXPECT_FALSE(quiet.lines.empty()) << "a failed open says why";
            continue;
        }
        ASSERT_TRUE(pkg);
        zp::IReadFile* f = pkg->openFile(c.file);
        if (c.fails == Fails::OpenFile) {
            EXPECT_EQ(f, nullptr);
            // The name is still known: hasFile() does not depend on whether the data can be
            // opened.
            EXPECT_TRUE(pkg->hasFile(c.file));
            continue;
        }
        ASSERT_NE(f, nullptr);
        // Reading the whole file takes in each chunk, so the damaged one is met wherever it lies.
        std::string buf(f->size(), '\0');
        EXPECT_EQ(f->read(reinterpret_cast<uint8_t*>(buf.data()), f->size()), 0u);
        EXPECT_EQ(f->tell(), 0u) << "a failed read leaves the position";
        // The same from inside the first chunk: the read still runs to the end, fails, and must
        // leave the position at 1.
        f->seek(1);
        EXPECT_EQ(f->read(reinterpret_cast<uint8_t*>(buf.data()), f->size() - 1), 0u);
        EXPECT_EQ(f->tell(), 1u);
        pkg->closeFile(f);
    }
}

TEST(ZpBadInput, AChunkThatFailsLeavesTheOthersReadable) {
    Base b;
    const uint64_t chunk2 = b.data(1) + get32(b.bytes, b.data(1) + 8);
    for (int i = 2; i < 12; ++i) b.bytes[chunk2 + i] ^= 0x5a;
    QuietLog quiet;
    auto pkg = openBytes(b.bytes);
    ASSERT_TRUE(pkg);
    zp::IReadFile* f = pkg->openFile("multi.bin");
    ASSERT_NE(f, nullptr);
    std::string buf(6000, '\0');
    // Bytes 0 to 5999 lie in the first two chunks, which are intact.
    EXPECT_EQ(f->read(reinterpret_cast<uint8_t*>(buf.data()), 6000), 6000u);
    EXPECT_EQ(buf, b.multi.substr(0, 6000));
    // The range 6000 to 11999 enters the damaged chunk at 8192. Nothing is returned, not even the
    // 2192 good bytes before it, and the position stays at 6000.
    EXPECT_EQ(f->read(reinterpret_cast<uint8_t*>(buf.data()), 6000), 0u);
    EXPECT_EQ(f->tell(), 6000u);
    pkg->closeFile(f);
}

TEST(ZpBadInput, NamesUpTo1023BytesOnly) {
    const std::string longest(1023, 'n');
    zpak::PackageWriter w;
    ASSERT_TRUE(w.add(longest, "x"));
    ASSERT_TRUE(w.add("b", "y"));
    // The default options write the name table plain, which the direct change to its bytes below
    // depends on.
    std::string bytes = w.build();
    auto pkg = openBytes(bytes);
    ASSERT_TRUE(pkg);
    char name[1100];
    ASSERT_TRUE(pkg->getFileInfo(0, name, sizeof name));
    EXPECT_EQ(std::string(name), longest);
    EXPECT_EQ(readAll(*pkg, longest), "x");

    // Joining the two names makes one name of 1025 bytes.
    const uint64_t names = get64(bytes, 24);
    // The first name fills bytes 0 to 1022, so its newline must be at 1023.
    ASSERT_EQ(bytes[names + 1023], '\n');
    bytes[names + 1023] = 'n';
    QuietLog quiet;
    EXPECT_FALSE(openBytes(bytes));
}

// Every cut of a package opens or fails cleanly; what opens reads either the
// right bytes or nothing.
TEST(ZpBadInput, EveryTruncationIsHandled) {
    QuietLog quiet;
    for (bool compressTables : {false, true}) {
        Base b(compressTables);
        // Stops one short of the full size, so each round is a real cut.
        for (size_t len = 0; len < b.bytes.size(); ++len) {
            auto pkg = openBytes(b.bytes.substr(0, len));
            if (!pkg) continue;
            for (const auto& [name, want] : {std::pair{"plain.txt", b.plain},
                                             {"multi.bin", b.multi},
                                             {"single.txt", b.single}}) {
                auto got = readAll(*pkg, name);
                // An empty result means that the file could not be read, which is allowed here;
                // wrong bytes are not.
                if (got) {
                    EXPECT_EQ(*got, want) << len;
                }
            }
        }
    }
}

// Random damage anywhere: no crash, no read outside the package (AddressSanitizer
// would stop the test), and a read never claims more than it was asked for.
TEST(ZpBadInput, RandomDamageIsHandled) {
    QuietLog quiet;
    // The fixed seed makes all 3000 rounds repeat exactly.
    std::mt19937 gen(2024);
    for (bool compressTables : {false, true}) {
        const Base base(compressTables);
        for (int round = 0; round < 1500; ++round) {
            std::string bytes = base.bytes;
            const int flips = 1 + int(gen() % 4);
            // C++17 evaluates the right side first, so the new value is drawn before its position
            // and the sequence is the same everywhere.
            for (int i = 0; i < flips; ++i) bytes[gen() % bytes.size()] = char(gen());
            auto pkg = openBytes(bytes);
            if (!pkg) continue;
            for (const char* name : {"plain.txt", "multi.bin", "single.txt"}) {
                zp::IReadFile* f = pkg->openFile(name);
                if (!f) continue;
                // A damaged size field may claim up to 4 GB, so the buffer stops at 1 MB.
                std::string buf(std::min<uint32_t>(f->size(), 1 << 20), '\0');
                const uint32_t want = static_cast<uint32_t>(buf.size());
                const uint32_t got = f->read(reinterpret_cast<uint8_t*>(buf.data()), want);
                // The request never exceeds the file's size, so a read gives all of it or nothing.
                // The contents are not compared, because changed bytes in a plain file read back
                // as they are.
                EXPECT_TRUE(got == 0 || got == want);
                pkg->closeFile(f);
            }
        }
    }
}
