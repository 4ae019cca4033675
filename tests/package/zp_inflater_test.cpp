// The two inflaters of the package reader (libdeflate, the default, and zlib)
// read the same bytes from packages made by our writer with either deflater
// and by a writer of this test's own, and both refuse a chunk whose checksum
// or length is wrong.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "package/zp_package.h"
#include "package/zp_test_util.h"
#include "package/zp_zlib.h"
#include "package_writer.h"

using namespace zptest;

namespace {

// Chooses the reader's inflater for the scope of a test.
class InflaterScope {
public:
    explicit InflaterScope(zp::Inflater which) : previous_(zp::inflater()) {
        zp::setInflater(which);
    }
    ~InflaterScope() { zp::setInflater(previous_); }

private:
    zp::Inflater previous_;
};

class QuietLog {
public:
    QuietLog() {
        eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
    }
    ~QuietLog() { eng::setLogSink({}); }
};

const zp::Inflater kInflaters[] = {zp::Inflater::Libdeflate, zp::Inflater::Zlib};
const char* inflaterName(zp::Inflater i) {
    return i == zp::Inflater::Zlib ? "zlib" : "libdeflate";
}

// ---- A package writer of the test's own ---------------------------------
//
// Written from the package layout alone, sharing nothing with tools/zpak: its
// own offsets and name hash, the entry table before the name table and the
// file data after both, entries of 64 bytes, per-file chunk sizes, zlib
// streams made with every strategy, small windows, flushes inside a stream
// (extra empty blocks) and junk after a stream's end (which readers ignore).
namespace indep {

struct Stream {
    int level = 6;
    int strategy = Z_DEFAULT_STRATEGY;
    int windowBits = 15;
    int memLevel = 8;
    size_t flushEvery = 0;  // a Z_SYNC_FLUSH after every this many input bytes
    size_t junk = 0;        // bytes after the stream's end
};

struct File {
    std::string name;
    std::string bytes;
    bool compressed = true;
    uint32_t chunk = 0;  // 0: the header's
    Stream stream;
    // Chunks (by index) stored plain although they compress.
    std::vector<uint32_t> plainChunks;
};

std::string zlibStream(const std::string& in, const Stream& s) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, s.level, Z_DEFLATED, s.windowBits, s.memLevel, s.strategy), Z_OK);
    std::string out;
    char buf[16384];
    size_t at = 0;
    int rc = Z_OK;
    do {
        const size_t piece = s.flushEvery ? std::min(s.flushEvery, in.size() - at) : in.size() - at;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + at));
        z.avail_in = static_cast<uInt>(piece);
        at += piece;
        const int flush = at == in.size() ? Z_FINISH : Z_SYNC_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            rc = deflate(&z, flush);
            out.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    } while (at < in.size());
    deflateEnd(&z);
    for (size_t i = 0; i < s.junk; ++i) out += static_cast<char>(0xa5 ^ i);
    return out;
}

void le(std::string& b, uint64_t v, int width) {
    for (int i = 0; i < width; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
}

uint64_t nameHash(const std::string& name) {
    uint64_t h = 0;
    for (char c : name) {
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        h = h * 131 + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
    }
    return h;
}

// The stored bytes of one file and whether they are marked compressed.
std::string storedData(const File& f, uint32_t chunk) {
    if (!f.compressed) return f.bytes;
    if (f.bytes.empty()) return {};
    const uint32_t count = static_cast<uint32_t>((f.bytes.size() + chunk - 1) / chunk);
    if (count == 1) return zlibStream(f.bytes, f.stream);
    std::string table, body;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string piece = f.bytes.substr(size_t(i) * chunk, chunk);
        le(table, 4 * count + body.size(), 4);
        const bool plain =
            std::find(f.plainChunks.begin(), f.plainChunks.end(), i) != f.plainChunks.end();
        const std::string z = zlibStream(piece, f.stream);
        // A chunk is plain exactly when its stored length equals its length.
        EXPECT_NE(z.size(), piece.size()) << f.name << " chunk " << i;
        body += plain ? piece : z;
    }
    return table + body;
}

std::string write(const std::vector<File>& files, uint32_t defaultChunk, bool compressTables) {
    constexpr uint32_t kEntrySize = 64;
    std::vector<std::string> data;
    for (const File& f : files) data.push_back(storedData(f, f.chunk ? f.chunk : defaultChunk));

    std::string names;
    for (const File& f : files) names += f.name + "\n";
    // Entries need the data offsets, which follow both tables: lay the tables
    // out once with placeholder offsets to learn their sizes.
    auto entryTable = [&](uint64_t dataStart) {
        std::string t;
        uint64_t at = dataStart;
        for (size_t i = 0; i < files.size(); ++i) {
            const File& f = files[i];
            le(t, at, 8);
            le(t, nameHash(f.name), 8);
            le(t, data[i].size(), 4);
            le(t, f.bytes.size(), 4);
            le(t, f.compressed ? 2 : 0, 4);
            le(t, f.chunk, 4);
            le(t, 0xfeedfacecafebeefull, 8);  // content hash: never checked
            le(t, data[i].size(), 4);
            le(t, 0, 4);
            t += std::string(kEntrySize - 48, '\x77');  // user data
            at += data[i].size() + 3;                   // 3 bytes of gap after each file
        }
        return t;
    };
    auto pack = [&](const std::string& raw) {
        if (!compressTables) return raw;
        Stream s;
        s.level = 9;
        return zlibStream(raw, s);
    };
    const std::string nameStored = pack(names);
    std::string entries = pack(entryTable(0));
    const uint64_t entryOffset = 128 + 8;  // a gap after the header
    const uint64_t nameOffset = entryOffset + entries.size() + 5;
    const uint64_t dataStart = nameOffset + nameStored.size() + 11;
    entries = pack(entryTable(dataStart));  // same size: offsets are fixed-width
    std::string out;
    out += "ZPAK0300";
    le(out, 128, 4);
    le(out, files.size(), 4);
    le(out, entryOffset, 8);
    le(out, nameOffset, 8);
    le(out, entries.size(), 4);
    le(out, nameStored.size(), 4);
    le(out, names.size(), 4);
    le(out, defaultChunk, 4);
    le(out, 0, 4);
    le(out, kEntrySize, 4);
    out.resize(128, '\0');
    out.resize(entryOffset, '\x11');
    out += entries;
    out.resize(nameOffset, '\x22');
    out += nameStored;
    out.resize(dataStart, '\x33');
    for (const std::string& d : data) out += d + "\x44\x44\x44";
    return out;
}

}  // namespace indep

struct Original {
    std::string name;
    std::string bytes;
};

// The files every package of this test holds, in the writers' terms.
std::vector<indep::File> testFiles() {
    std::vector<indep::File> files;
    auto add = [&](std::string name, std::string bytes) {
        indep::File f;
        f.name = std::move(name);
        f.bytes = std::move(bytes);
        files.push_back(std::move(f));
        return &files.back();
    };
    add("tables/Skills.plist", textBytes(300000, 1))->stream.level = 9;
    add("one.txt", textBytes(5000, 2))->stream.level = 1;
    add("tiny.txt", "x");
    add("runs.bin", std::string(70000, 'a') + std::string(70000, 'b'))->stream.strategy = Z_RLE;
    add("ui\\Common.json", textBytes(20000, 3))->stream.strategy = Z_FIXED;
    {
        indep::File* f = add("huffman.bin", textBytes(100000, 4));
        f->stream.strategy = Z_HUFFMAN_ONLY;
        f->chunk = 4096;
    }
    {
        indep::File* f = add("filtered.bin", textBytes(150000, 5));
        f->stream.strategy = Z_FILTERED;
        f->stream.windowBits = 9;  // a 512-byte window
        f->stream.memLevel = 1;
    }
    {
        indep::File* f = add("flushed.bin", textBytes(200000, 6));
        f->stream.flushEvery = 1000;
        f->plainChunks = {1};
    }
    {
        indep::File* f = add("junk.bin", textBytes(140000, 7));
        f->stream.junk = 9;
    }
    {
        // Two full chunks, then one of a single byte.
        indep::File* f = add("borders.bin", textBytes(2 * 8192 + 1, 8));
        f->chunk = 8192;
    }
    {
        indep::File* f = add("stored.bin", textBytes(30000, 9));
        f->stream.level = 0;  // stored deflate blocks: larger than the bytes
    }
    add("picture.png", randomBytes(50000, 10))->compressed = false;
    add("empty.txt", "");
    return files;
}

std::vector<Original> originals(const std::vector<indep::File>& files) {
    std::vector<Original> out;
    for (const auto& f : files) out.push_back({f.name, f.bytes});
    return out;
}

std::string ourPackage(zpak::Deflater deflater, bool compressTables) {
    zpak::WriterOptions o;
    o.chunkSize = 16384;
    o.deflater = deflater;
    o.compressTables = compressTables;
    zpak::PackageWriter w(o);
    for (const auto& f : testFiles()) {
        const auto storage = f.compressed ? zpak::Storage::Auto : zpak::Storage::Plain;
        EXPECT_TRUE(w.add(f.name, f.bytes, storage, f.chunk)) << w.error();
    }
    return w.build();
}

// Reads every file whole, then again in uneven pieces that cross the chunk
// borders, and compares both with the original.
void expectReadsBack(const std::string& package, const std::vector<Original>& files,
                     const std::string& what) {
    for (zp::Inflater which : kInflaters) {
        SCOPED_TRACE(what + " through " + inflaterName(which));
        InflaterScope scope(which);
        auto pkg = openBytes(package);
        ASSERT_TRUE(pkg);
        EXPECT_EQ(pkg->getFileCount(), files.size());
        for (const Original& o : files) {
            SCOPED_TRACE(o.name);
            auto whole = readAll(*pkg, o.name);
            ASSERT_TRUE(whole.has_value());
            EXPECT_TRUE(*whole == o.bytes);

            zp::IReadFile* f = pkg->openFile(o.name);
            ASSERT_NE(f, nullptr);
            std::string pieces;
            std::mt19937 gen(static_cast<uint32_t>(o.bytes.size()));
            while (pieces.size() < o.bytes.size()) {
                std::string buf(1 + gen() % 20000, '\0');
                const uint32_t got = f->read(reinterpret_cast<uint8_t*>(buf.data()),
                                             static_cast<uint32_t>(buf.size()));
                ASSERT_GT(got, 0u);
                pieces.append(buf, 0, got);
            }
            pkg->closeFile(f);
            EXPECT_TRUE(pieces == o.bytes);
        }
    }
}

}  // namespace

TEST(ZpInflaters, EveryWriterReadsBackTheSameThroughBoth) {
    const auto files = testFiles();
    const auto want = originals(files);
    for (bool tables : {false, true}) {
        const std::string t = tables ? " with compressed tables" : "";
        expectReadsBack(ourPackage(zpak::Deflater::Libdeflate, tables), want,
                        "our writer, libdeflate" + t);
        expectReadsBack(ourPackage(zpak::Deflater::Zlib, tables), want, "our writer, zlib" + t);
        expectReadsBack(indep::write(files, 65536, tables), want, "the test's writer" + t);
    }
}

TEST(ZpInflaters, OurWriterReadsBackAtEveryLevelWithBothDeflaters) {
    for (zp::Inflater which : kInflaters) {
        SCOPED_TRACE(inflaterName(which));
        for (int level = 0; level <= 9; ++level) {
            const std::string bytes = textBytes(5000 + 997 * level, level);
            for (zpak::Deflater d : {zpak::Deflater::Libdeflate, zpak::Deflater::Zlib}) {
                zpak::WriterOptions o;
                o.level = level;
                o.chunkSize = 4096;
                o.deflater = d;
                zpak::PackageWriter w(o);
                ASSERT_TRUE(w.add("f", bytes, zpak::Storage::Compressed));
                InflaterScope scope(which);
                auto pkg = openBytes(w.build());
                ASSERT_TRUE(pkg);
                auto back = readAll(*pkg, "f");
                ASSERT_TRUE(back.has_value()) << "level " << level;
                EXPECT_TRUE(*back == bytes) << "level " << level;
            }
        }
    }
}

TEST(ZpInflaters, AWrongChecksumOrLengthFailsThatFilesReadThroughBoth) {
    const std::string multi = textBytes(3 * 4096, 31);
    const std::string single = textBytes(3000, 32);
    const std::string other = textBytes(2000, 33);
    zpak::WriterOptions o;
    o.chunkSize = 4096;
    zpak::PackageWriter w(o);
    ASSERT_TRUE(w.add("multi.bin", multi, zpak::Storage::Compressed));
    ASSERT_TRUE(w.add("single.txt", single, zpak::Storage::Compressed));
    ASSERT_TRUE(w.add("other.txt", other, zpak::Storage::Compressed));
    const std::string good = w.build();
    const uint64_t entries = get64(good, 16);
    const uint64_t multiData = get64(good, entries + 0);
    const uint64_t singleData = get64(good, entries + 48);
    const uint32_t singleStored = get32(good, entries + 48 + 16);
    // Chunk 1 of multi.bin runs from position 1 to position 2.
    const uint64_t chunk1End = multiData + get32(good, multiData + 8);

    struct Case {
        const char* what;
        std::string bytes;
        const char* file;
    };
    std::vector<Case> cases;
    {
        // The Adler-32 trailer is the stream's last four bytes.
        std::string b = good;
        b[chunk1End - 1] ^= 0x01;
        cases.push_back({"chunk checksum", b, "multi.bin"});
    }
    {
        std::string b = good;
        b[singleData + singleStored - 2] ^= 0x40;
        cases.push_back({"single-chunk checksum", b, "single.txt"});
    }
    {
        // A chunk that inflates to one byte less than its length.
        const std::string shorter = zlibBytes(single.substr(0, single.size() - 1));
        ASSERT_LE(shorter.size(), singleStored);
        std::string b = good;
        b.replace(singleData, shorter.size(), shorter);
        cases.push_back({"single chunk one byte short", b, "single.txt"});
    }
    {
        const std::string longer = zlibBytes(single + "!");
        std::string b = good;
        if (longer.size() <= singleStored) {
            b.replace(singleData, longer.size(), longer);
            cases.push_back({"single chunk one byte long", b, "single.txt"});
        }
    }
    QuietLog quiet;
    for (zp::Inflater which : kInflaters) {
        InflaterScope scope(which);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " through " + inflaterName(which));
            auto pkg = openBytes(c.bytes);
            ASSERT_TRUE(pkg);
            zp::IReadFile* f = pkg->openFile(c.file);
            ASSERT_NE(f, nullptr);
            std::string buf(f->size(), '\0');
            EXPECT_EQ(f->read(reinterpret_cast<uint8_t*>(buf.data()), f->size()), 0u);
            EXPECT_EQ(f->tell(), 0u);
            pkg->closeFile(f);
            // The damage stays in its file.
            auto rest = readAll(*pkg, "other.txt");
            ASSERT_TRUE(rest.has_value());
            EXPECT_TRUE(*rest == other);
        }
        // The first chunk of the damaged file still reads on its own.
        auto pkg = openBytes(cases[0].bytes);
        zp::IReadFile* f = pkg->openFile("multi.bin");
        std::string first(4096, '\0');
        EXPECT_EQ(f->read(reinterpret_cast<uint8_t*>(first.data()), 4096), 4096u);
        EXPECT_TRUE(first == multi.substr(0, 4096));
        pkg->closeFile(f);
    }
}

TEST(ZpInflaters, InflateExactAgreesOnEdgeStreams) {
    const std::string text = textBytes(10000, 41);
    const std::string z = zlibBytes(text);
    std::string empty = zlibBytes("");
    struct Case {
        const char* what;
        std::string stream;
        size_t size;
        bool ok;
    } cases[] = {
        {"whole", z, text.size(), true},
        {"junk after the end", z + "junk", text.size(), true},
        {"one byte short of the output", z, text.size() - 1, false},
        {"one byte more than the output", z, text.size() + 1, false},
        {"cut before the trailer", z.substr(0, z.size() - 4), text.size(), false},
        {"cut in the middle", z.substr(0, z.size() / 2), text.size(), false},
        {"empty stream", empty, 0, true},
        {"nothing at all", "", 0, false},
        {"not zlib", "plain words, no stream", 22, false},
        {"raw deflate without the zlib header", z.substr(2), text.size(), false},
    };
    for (zp::Inflater which : kInflaters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " through " + inflaterName(which));
            std::vector<uint8_t> out(c.size + 1, 0xee);
            const bool ok =
                zp::inflateExactWith(which, reinterpret_cast<const uint8_t*>(c.stream.data()),
                                     c.stream.size(), c.size ? out.data() : nullptr, c.size);
            EXPECT_EQ(ok, c.ok);
            if (ok && c.size) {
                EXPECT_EQ(std::memcmp(out.data(), text.data(), c.size), 0);
            }
            EXPECT_EQ(out[c.size], 0xee) << "wrote past the end";
        }
    }
}
