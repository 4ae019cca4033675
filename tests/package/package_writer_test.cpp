// The package writer: round trips through the reader over random files, the
// layout it writes checked at literal offsets, what it refuses, and the zpak
// tool around it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "package/zp_compressed_file.h"
#include "package/zp_package.h"
#include "package_writer.h"
#include "zp_test_util.h"

using namespace zptest;

namespace {

// Packs files in memory with PackageWriter, then either opens the bytes through the reader and
// compares contents, or reads header and entry fields straight from the byte string. This helper
// respells a stored name with random upper case and backslashes, and the reader must still find
// the file, because names are matched without regard to case or slash direction. Inputs come from
// seeded generators, so a failing run repeats. The folder and tool tests work in temporary folders
// of their own, and the tool test is built only when ZIB_ZPAK_TOOL gives the path of the program.
std::string caseAndSlashVariant(std::string name, std::mt19937& gen) {
    for (char& c : name) {
        if (c == '/' && gen() % 2) c = '\\';
        if (c >= 'a' && c <= 'z' && gen() % 2) c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

}  // namespace

TEST(PackageWriter, RoundTripsRandomFilesThroughTheReader) {
    // 5000 is a chunk size that is no power of two, and 3 bytes of user data make entries of 48 +
    // 3 = 51 bytes, so neither side can count on round sizes.
    struct Config {
        uint32_t chunk;
        bool compressTables;
        uint32_t userData;
    } configs[] = {{4096, false, 0}, {4096, true, 16}, {65536, true, 0}, {5000, false, 3}};
    uint32_t seed = 100;
    for (const Config& cfg : configs) {
        SCOPED_TRACE(cfg.chunk);
        // One generator per configuration feeds sizes, contents, storage, name spelling and read
        // positions in turn. An extra draw anywhere changes all that follow it.
        std::mt19937 gen(seed++);
        zpak::WriterOptions o;
        o.chunkSize = cfg.chunk;
        o.compressTables = cfg.compressTables;
        o.userDataSize = cfg.userData;
        zpak::PackageWriter w(o);
        std::map<std::string, std::string> files;
        // Sizes around the chunk borders; for 4096 they are 0, 1, 4095, 4096, 4097, 8192 and
        // 12305.
        const size_t edge[] = {
            0, 1, cfg.chunk - 1, cfg.chunk, cfg.chunk + 1, 2 * cfg.chunk, 3 * cfg.chunk + 17};
        for (int i = 0; i < 40; ++i) {
            const size_t size = i < 7 ? edge[i] : gen() % (6 * cfg.chunk);
            std::string bytes;
            switch (gen() % 3) {
                case 0:
                    bytes = randomBytes(size, gen());
                    break;
                case 1:
                    bytes = textBytes(size, gen());
                    break;
                default:  // chunks that compress and chunks that do not, mixed
                    // Pieces of half a chunk make some chunks all noise, some all text and some
                    // half of each.
                    while (bytes.size() < size)
                        bytes += (gen() % 2) ? randomBytes(cfg.chunk / 2, gen())
                                             : textBytes(cfg.chunk / 2, gen());
                    // The loop adds whole pieces and may overshoot, so the surplus is cut off.
                    bytes.resize(size);
            }
            const std::string name =
                "dir" + std::to_string(i % 5) + "/file_" + std::to_string(i) + ".bin";
            // Relies on the three storage kinds having the values 0, 1 and 2.
            const auto storage = static_cast<zpak::Storage>(gen() % 3);
            ASSERT_TRUE(w.add(name, bytes, storage)) << w.error();
            files[name] = bytes;
        }
        auto pkg = openBytes(w.build());
        ASSERT_TRUE(pkg);
        // The running number makes each name unique, so the map holds as many files as were added.
        EXPECT_EQ(pkg->getFileCount(), files.size());
        EXPECT_EQ(pkg->getFileUserDataSize(), cfg.userData);
        for (const auto& [name, bytes] : files) {
            SCOPED_TRACE(name);
            EXPECT_EQ(readAll(*pkg, caseAndSlashVariant(name, gen)), bytes);
            uint32_t size = 0, stored = 0, flags = 0;
            ASSERT_TRUE(pkg->getFileInfo(name, &size, &stored, &flags));
            EXPECT_EQ(size, bytes.size());
            // Random pieces, fresh file each time so no cache helps.
            zp::IReadFile* f = pkg->openFile(name);
            ASSERT_NE(f, nullptr);
            // Empty files are skipped, since gen() % 0 below would be undefined.
            for (int r = 0; r < 8 && !bytes.empty(); ++r) {
                const uint32_t at = gen() % bytes.size();
                // The count may reach past the end of the file. Both read() and substr() then stop
                // there: 100 bytes asked at position 10 of 12 give 2.
                const uint32_t count = 1 + gen() % (2 * cfg.chunk);
                std::string piece(count, '\0');
                f->seek(at);
                const uint32_t got = f->read(reinterpret_cast<uint8_t*>(piece.data()), count);
                piece.resize(got);
                EXPECT_EQ(piece, bytes.substr(at, count));
            }
            pkg->closeFile(f);
        }
    }
}

TEST(PackageWriter, WritesTheLayoutAtItsOffsets) {
    zpak::WriterOptions o;
    o.chunkSize = 4096;
    zpak::PackageWriter w(o);
    const std::string text = "hello, plain";
    const std::string noise = randomBytes(4096, 1);
    // 4096 + 4096 + 4 bytes, so the third chunk holds only the tail.
    const std::string mixed = noise + textBytes(4096, 2) + "tail";
    ASSERT_TRUE(w.add("a.txt", text, zpak::Storage::Plain));
    ASSERT_TRUE(w.add("Sub\\Mixed.bin", mixed));
    const std::string b = w.build();

    EXPECT_EQ(b.substr(0, 8), "ZPAK0300");
    EXPECT_EQ(get32(b, 8), 128u);
    EXPECT_EQ(get32(b, 12), 2u);
    const uint64_t entries = get64(b, 16), names = get64(b, 24);
    EXPECT_GE(entries, 128u);
    // Two entries of 48 bytes without user data.
    EXPECT_EQ(get32(b, 32), 96u);  // plain entry table
    EXPECT_EQ(names, entries + 96);
    EXPECT_EQ(get32(b, 36), get32(b, 40));  // plain name table
    // Each name ends with a newline. The backslash has become a slash, but the upper case letters
    // are kept as given.
    EXPECT_EQ(b.substr(names, get32(b, 36)), "a.txt\nSub/Mixed.bin\n");
    // The name table comes last, so its end is the end of the package.
    EXPECT_EQ(names + get32(b, 36), b.size());
    EXPECT_EQ(get32(b, 44), 4096u);
    EXPECT_EQ(get32(b, 52), 48u);
    // 56 + 72 = 128: the rest of the header is zero.
    EXPECT_EQ(b.substr(56, 72), std::string(72, '\0'));

    // Plain file: flags 0, stored = size = available, the bytes at its offset.
    EXPECT_EQ(get64(b, entries + 8), zp::stringHash("a.txt"));
    EXPECT_EQ(get32(b, entries + 16), text.size());
    EXPECT_EQ(get32(b, entries + 20), text.size());
    EXPECT_EQ(get32(b, entries + 24), 0u);
    EXPECT_EQ(get32(b, entries + 40), text.size());
    EXPECT_EQ(b.substr(get64(b, entries), text.size()), text);

    // Three chunks: a table of positions, the random chunk stored plain, the
    // text chunk as zlib, the short tail chunk plain (zlib would grow it).
    const uint64_t e = entries + 48;
    const uint64_t data = get64(b, e);
    const uint32_t stored = get32(b, e + 16);
    // The hash is that of the lower-case spelling with a forward slash, although the file was
    // added as Sub\Mixed.bin.
    EXPECT_EQ(get64(b, e + 8), zp::stringHash("sub/mixed.bin"));
    EXPECT_EQ(get32(b, e + 20), mixed.size());
    EXPECT_EQ(get32(b, e + 24), zp::kFileCompressed);
    EXPECT_EQ(get32(b, e + 28), 0u);  // the header's chunk size
    EXPECT_EQ(get32(b, e + 40), stored);
    // Positions count from the start of the file's data and include the table itself, so the first
    // is 3 x 4 = 12 and the second 12 + 4096 = 4108.
    const uint32_t p0 = get32(b, data), p1 = get32(b, data + 4), p2 = get32(b, data + 8);
    EXPECT_EQ(p0, 12u);
    EXPECT_EQ(p1 - p0, 4096u);
    EXPECT_EQ(b.substr(data + p0, 4096), noise);
    // A chunk shorter than its 4096 bytes is compressed; one of equal length, like the noise
    // before it, is plain.
    EXPECT_LT(p2 - p1, 4096u);
    EXPECT_EQ(static_cast<uint8_t>(b[data + p1]), 0x78);  // a zlib header
    // The last chunk has no position after it and ends at the stored size.
    EXPECT_EQ(stored - p2, 4u);
    EXPECT_EQ(b.substr(data + p2, 4), "tail");
}

TEST(PackageWriter, StoresPlainWhatCompressionDoesNotShrink) {
    zpak::WriterOptions o;
    o.chunkSize = 4096;
    o.compressTables = true;
    zpak::PackageWriter w(o);
    // Five chunks of noise, none of which shrinks. The whole file is then stored plain without a
    // table of positions, which is why stored equals size below.
    ASSERT_TRUE(w.add("noise", randomBytes(20000, 3)));
    ASSERT_TRUE(w.add("small-noise", randomBytes(100, 4)));
    ASSERT_TRUE(w.add("text", textBytes(20000, 5)));
    // With the three files above this makes 53 entries, 2544 bytes before compression, much of it
    // repetitive enough to shrink.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(w.add("many/file" + std::to_string(i), "x"));
    const std::string b = w.build();
    auto pkg = openBytes(b);
    ASSERT_TRUE(pkg);
    uint32_t size = 0, stored = 0, flags = 0;
    ASSERT_TRUE(pkg->getFileInfo("noise", &size, &stored, &flags));
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(stored, size);
    ASSERT_TRUE(pkg->getFileInfo("small-noise", &size, &stored, &flags));
    EXPECT_EQ(flags, 0u);
    ASSERT_TRUE(pkg->getFileInfo("text", &size, &stored, &flags));
    EXPECT_EQ(flags, zp::kFileCompressed);
    EXPECT_LT(stored, size / 2);
    // The tables shrink too.
    EXPECT_LT(get32(b, 32), 48u * 53);
    EXPECT_LT(get32(b, 36), get32(b, 40));
}

TEST(PackageWriter, RefusesWhatNoReaderCouldFind) {
    zpak::PackageWriter w;
    ASSERT_TRUE(w.add("Dir/File.txt", "a"));
    // A chunk of 0 leaves the choice to the package's own size. The 1024-byte name is one byte
    // over the limit, and a newline would split one name into two in the name table.
    struct Bad {
        std::string name;
        uint32_t chunk;
    } bad[] = {
        {"", 0},           {std::string(1024, 'n'), 0},
        {"line\nfeed", 0}, {"dir\\file.TXT", 0},  // same hash as Dir/File.txt
        {"ok-name", 100},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(w.add(b.name, "b", zpak::Storage::Auto, b.chunk)) << b.name;
        EXPECT_FALSE(w.error().empty());
    }
    EXPECT_TRUE(w.add(std::string(1023, 'n'), "c"));
    // Refused files leave no trace: only Dir/File.txt and the 1023-byte name count.
    EXPECT_EQ(w.fileCount(), 2u);
}

TEST(PackageWriter, PacksAFolderInNameOrderSkippingHiddenFiles) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("zpak_dir_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "b" / "c");
    fs::create_directories(dir / ".git");
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the writer reads the folder.
    auto put = [&](const fs::path& p, const std::string& s) {
        std::ofstream(dir / p, std::ios::binary) << s;
    };
    // Created out of name order, so the order checked below cannot come from the order of
    // creation.
    put("z.txt", "zz");
    put("b/c/d.txt", "dd");
    put("A.txt", "aa");
    put(".zpak", "--chunk 4096");
    put(".git/config", "hidden");
    zpak::PackageWriter w;
    ASSERT_TRUE(w.addDirectory(dir.string())) << w.error();
    auto pkg = openBytes(w.build());
    // The package bytes are already built, and removing the folder before the checks means that a
    // fatal one leaves nothing behind.
    fs::remove_all(dir);
    ASSERT_TRUE(pkg);
    ASSERT_EQ(pkg->getFileCount(), 3u);
    const char* order[] = {"A.txt", "b/c/d.txt", "z.txt"};
    char name[64];
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(pkg->getFileInfo(i, name, sizeof name));
        EXPECT_STREQ(name, order[i]);
    }
    EXPECT_EQ(readAll(*pkg, "B\\C\\D.TXT"), "dd");
    EXPECT_FALSE(pkg->hasFile(".zpak"));
}

#ifdef ZIB_ZPAK_TOOL
namespace {

// Runs a command; its exit status and standard output.
std::pair<int, std::string> run(const std::string& command) {
    std::string out;
    // Standard error is dropped, so messages cannot mix with the output being compared.
    FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return {-1, out};
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = ::pclose(p);
    // A command ended by a signal gives -1, which matches none of the exit codes expected below.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

TEST(ZpakTool, PacksListsAndCats) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zpak_tool_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "src" / "UI");
    const std::string big = textBytes(50000, 6);
    const std::string noise = randomBytes(3000, 7);
    std::ofstream(dir / "src" / "UI" / "Big.plist", std::ios::binary) << big;
    std::ofstream(dir / "src" / "noise.bin", std::ios::binary) << noise;
    const std::string tool = ZIB_ZPAK_TOOL;
    const std::string pkg = (dir / "out.zib").string();

    EXPECT_EQ(
        run(tool + " pack --chunk 4096 --compress-tables " + pkg + " " + (dir / "src").string())
            .first,
        0);
    auto [rc, listing] = run(tool + " list " + pkg);
    EXPECT_EQ(rc, 0);
    std::vector<std::string> lines;
    // Cuts at each newline; text after the last newline would not be counted.
    for (size_t at = 0, nl; (nl = listing.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(listing.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 3u) << listing;
    EXPECT_EQ(lines[0], "name\tsize\tstored\tflags");
    // Only the start of the line is compared, as the stored size that follows depends on the
    // deflater.
    EXPECT_EQ(lines[1].rfind("UI/Big.plist\t50000\t", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("\tcompressed"), std::string::npos);
    EXPECT_EQ(lines[2], "noise.bin\t3000\t3000\tplain");

    // The single quotes stop the shell from taking the backslash as an escape.
    EXPECT_EQ(run(tool + " cat " + pkg + " 'ui\\big.PLIST'"), std::make_pair(0, big));
    EXPECT_EQ(run(tool + " cat " + pkg + " noise.bin"), std::make_pair(0, noise));
    // The exit code is 1 when a package or a file in it cannot be read, and 2 when the command
    // line itself is refused, as for the chunk size of 100 and the unknown command.
    EXPECT_EQ(run(tool + " cat " + pkg + " missing").first, 1);
    EXPECT_EQ(run(tool + " list " + (dir / "src" / "noise.bin").string()).first, 1);
    EXPECT_EQ(run(tool + " pack --chunk 100 " + pkg + " " + (dir / "src").string()).first, 2);
    EXPECT_EQ(run(tool + " frobnicate").first, 2);
    fs::remove_all(dir);
}
#endif
