// Reading every file of a package through the reader, with each of its two
// inflaters, against zlib inflating the same chunks straight from memory with
// one reused z_stream (what a zlib-based reader of the format cannot beat):
// a package of about 50 MB (stored) of mixed plain and chunked files, and the
// demo packages of the content build. Then random 4 KiB reads inside one
// chunked file, counting the chunks inflated.
//
// Side by side, as the figures are meant to be read:
//   package_read_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "package/zp_compressed_file.h"
#include "package/zp_package.h"
#include "package/zp_zlib.h"
#include "package_writer.h"

namespace {

// The bytes come from the caller's generator, so one seed gives one text; repeated words out of a
// list of 18 are what make it compress well.
std::string textBytes(size_t n, std::mt19937& gen) {
    static const char* words[] = {"<key>",  "</key>\n",  "<string>",     "</string>\n", "sword",
                                  "shield", "potion",    "dragon",       "gold",        "12",
                                  "3400",   "<integer>", "</integer>\n", "skill_",      "mob_",
                                  " ",      "level",     "0.75"};
    std::string s;
    // The loop can pass n by at most 10 bytes, as the longest word has 11, so 16 spare bytes keep
    // the string from growing again.
    s.reserve(n + 16);
    while (s.size() < n) s += words[gen() % 18];
    // Cuts the overshoot so the size is exactly n, even in the middle of a word.
    s.resize(n);
    return s;
}

// Bytes with no pattern for a deflater to use. They are drawn four at a time, and a rest of n % 4
// bytes stays zero: for n = 10, two draws fill bytes 0 to 7 and the last two keep their '\0'.
std::string randomBytes(size_t n, std::mt19937& gen) {
    std::string s(n, '\0');
    for (size_t i = 0; i + 4 <= n; i += 4) {
        const uint32_t v = gen();
        std::memcpy(&s[i], &v, 4);
    }
    return s;
}

// One stored piece as the format lays it out: a plain file, a single zlib
// stream, or one chunk of a chunked file.
struct Piece {
    // Points into Package::bytes and owns nothing, so a piece is usable only while that string
    // lives unchanged.
    const uint8_t* src;
    // Equal to size when the piece is kept plain; ZlibFloor::inflatePiece chooses between copying
    // and inflating by that comparison.
    uint32_t stored;
    uint32_t size;
    uint64_t outOffset;  // where it lands in its file
};

// A package in memory, opened through the reader, with the pieces of every
// file found from its tables without the reader.
struct Package {
    std::string bytes;
    std::vector<std::string> names;
    std::vector<std::vector<Piece>> pieces;  // per file
    // Unpacked bytes of all files together, the amount one pass over the package produces.
    uint64_t totalSize = 0;
    // Unpacked size of the biggest file; an output buffer of this length holds any file of the
    // package.
    uint32_t largest = 0;
    zp::IPackage* reader = nullptr;

    Package() = default;
    // A copy's pieces would still point into the first object's bytes, and both destructors would
    // close the same reader.
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;
    ~Package() {
        if (reader) zp::close(reader);
    }

    // False when the reader does not open it.
    bool load(std::string packageBytes) {
        // The bytes must reach their final place before anything else, since describe stores
        // pointers into them.
        bytes = std::move(packageBytes);
        reader = zp::openFromMemory(bytes, "bench.zib", zp::kOpenReadOnly);
        if (!reader) return false;
        // The tables are walked after the reader has opened the bytes, so a package it turns down
        // is never described.
        describe();
        return true;
    }

private:
    // The entry and name tables follow the same rule as file data: equal sizes mean plain bytes,
    // different sizes a zlib stream.
    static std::string table(const uint8_t* src, uint32_t stored, uint32_t size) {
        if (stored == size) return std::string(reinterpret_cast<const char*>(src), size);
        std::string out(size, '\0');
        uLongf n = size;
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n, src, stored) != Z_OK) out.clear();
        return out;
    }

    // Works out where each compressed piece lies so that ZlibFloor can inflate it with no reader
    // involved. The header leads to the entry table and the name table, and each entry then leads
    // to its file's data.
    void describe() {
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
        const uint32_t count = zp::load32(b + zp::header::kFileCount);
        // A zero in the header stands for entries of 48 bytes. The value is the stride through the
        // table, so it also decides the table's unpacked size.
        const uint32_t entrySize =
            zp::load32(b + zp::header::kEntrySize) ? zp::load32(b + zp::header::kEntrySize) : 48;
        // Applies to entries whose own chunk size is zero.
        const uint32_t defaultChunk = zp::load32(b + zp::header::kChunkSize);
        const std::string entries =
            table(b + zp::load64(b + zp::header::kEntryOffset),
                  zp::load32(b + zp::header::kEntryStoredSize), entrySize * count);
        const std::string nameText = table(b + zp::load64(b + zp::header::kNameOffset),
                                           zp::load32(b + zp::header::kNameStoredSize),
                                           zp::load32(b + zp::header::kNameSize));
        // Names are separated by newlines and stand in entry order, so the i-th name belongs to
        // the i-th entry. With "a\nbc\n" the first pass takes "a" and moves to 2, the second takes
        // "bc" and moves to 5. A last name without a newline runs to the end of the text, because
        // substr clamps the length.
        size_t at = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t end = nameText.find('\n', at);
            names.push_back(nameText.substr(at, end - at));
            at = end + 1;
            const auto* e = reinterpret_cast<const uint8_t*>(entries.data()) + entrySize * i;
            const uint64_t offset = zp::load64(e + zp::entry::kDataOffset);
            const uint32_t stored = zp::load32(e + zp::entry::kStoredSize);
            const uint32_t size = zp::load32(e + zp::entry::kSize);
            const uint32_t flags = zp::load32(e + zp::entry::kFlags);
            const uint32_t chunk = zp::load32(e + zp::entry::kChunkSize)
                                       ? zp::load32(e + zp::entry::kChunkSize)
                                       : defaultChunk;
            std::vector<Piece> file;
            // Rounds up: 150000 bytes in chunks of 65536 make 3 chunks. An empty file makes 0 and
            // takes the single-piece branch below.
            const uint32_t chunks = (size + chunk - 1) / chunk;
            // A file of one chunk has no offset table in front of its data, so it is a single
            // piece just like an uncompressed one.
            if (!(flags & zp::kFileCompressed) || chunks <= 1) {
                file.push_back({b + offset, stored, size, 0});
            } else {
                for (uint32_t c = 0; c < chunks; ++c) {
                    // A chunked file's data opens with one 32-bit offset per chunk, counted from
                    // the start of that data. A chunk ends where the next begins, and the last one
                    // ends at the file's stored size.
                    const uint32_t start = zp::load32(b + offset + 4 * c);
                    const uint32_t end =
                        c + 1 < chunks ? zp::load32(b + offset + 4 * (c + 1)) : stored;
                    // Every chunk but the last unpacks to the full chunk size. For 150000 bytes in
                    // chunks of 65536 the last one holds 150000 - 131072 = 18928.
                    const uint32_t length = c + 1 < chunks ? chunk : size - (chunks - 1) * chunk;
                    file.push_back({b + offset + start, end - start, length, uint64_t(c) * chunk});
                }
            }
            pieces.push_back(std::move(file));
            totalSize += size;
            largest = std::max(largest, size);
        }
    }
};

struct Fixture {
    Package package;
    std::string bigChunked = "big/chunked.plist";

    Fixture() {
        // The fixed seed makes the same files in every process, so runs can be compared with each
        // other.
        std::mt19937 gen(7);
        zpak::WriterOptions options;  // 64 KiB chunks, level 9: as the content build packs
        // The same compressed bytes whatever deflater the writer defaults to,
        // so figures stay comparable across changes of the writer.
        options.deflater = zpak::Deflater::Zlib;
        zpak::PackageWriter writer(options);
        int i = 0;
        // Counts stored bytes, not unpacked ones, and stops at the first file that passes 50 MiB.
        while (writer.storedSize() < 50u << 20) {
            std::string name, data;
            // Of every five files one is random, one is small text and three are large text. Small
            // ones stay below 62000 bytes, under one 64 KiB chunk; large ones run from 100000 to
            // 3099999 bytes, which is 2 to 48 chunks.
            switch (i % 5) {
                case 0:  // pictures and sounds: already compressed, stored plain
                    data = randomBytes(20000 + gen() % 400000, gen);
                    break;
                case 1:  // small documents in one chunk
                    data = textBytes(2000 + gen() % 60000, gen);
                    break;
                default:  // tables and skeletons over many chunks
                    data = textBytes(100000 + gen() % 3000000, gen);
            }
            // The running number keeps names unique while the files spread over seven directories:
            // i = 9 gives "dir2/file9.bin".
            name = "dir" + std::to_string(i % 7) + "/file" + std::to_string(i) + ".bin";
            writer.add(name, std::move(data));
            ++i;
        }
        // Exactly 8 MiB, or 128 chunks of 64 KiB; the random-read benchmark relies on this file
        // being chunked.
        std::string big = textBytes(8u << 20, gen);
        writer.add(bigChunked, std::move(big));
        package.load(writer.build());
    }
};

// Built on the first call and shared by the benchmarks that use it, so the reader and plain zlib
// work on the same bytes. Callers fetch it before their timed loop, which keeps the costly build
// out of the figures.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Every ".zib" of the content build, loaded once.
std::vector<std::unique_ptr<Package>>& demoPackages() {
    // Held by pointer because a Package can be neither copied nor moved.
    static std::vector<std::unique_ptr<Package>> list = [] {
        std::vector<std::unique_ptr<Package>> out;
        // With an error code the directory walk does not throw: a missing directory gives an empty
        // list, and an error on the way ends the walk with the paths found so far.
        std::error_code ec;
        std::vector<std::filesystem::path> paths;
        for (std::filesystem::recursive_directory_iterator it(ZIB_CONTENT_DIR, ec), end;
             !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".zib") paths.push_back(it->path());
        // Directory order is unspecified, so sorting fixes the order in which packages are read.
        std::sort(paths.begin(), paths.end());
        for (const auto& p : paths) {
            std::ifstream in(p, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            auto pkg = std::make_unique<Package>();
            // A package the reader does not open is left out of the list and so out of the totals.
            if (pkg->load(std::move(bytes))) out.push_back(std::move(pkg));
        }
        return out;
    }();
    return list;
}

// Range 0: libdeflate, 1: zlib.
zp::Inflater inflaterOf(const benchmark::State& state) {
    return state.range(0) == 1 ? zp::Inflater::Zlib : zp::Inflater::Libdeflate;
}

// Opening and closing are part of what is timed, along with the read. The buffer is reused from
// its start for each file, so it must be at least as long as the package's largest file.
void readEveryFile(benchmark::State& state, Package& p, std::vector<uint8_t>& out) {
    for (const std::string& name : p.names) {
        zp::IReadFile* file = p.reader->openFile(name);
        if (!file) {
            state.SkipWithError("a file does not open");
            return;
        }
        const uint32_t got = file->read(out.data(), file->size());
        // The file is still closed after a short read, since the error is only recorded here.
        if (got != file->size()) state.SkipWithError("short read");
        p.reader->closeFile(file);
    }
}

// The floor of a zlib reader: every piece inflated by one z_stream, reset
// between pieces; plain pieces copied.
class ZlibFloor {
public:
    ZlibFloor() { inflateInit(&z_); }
    ~ZlibFloor() { inflateEnd(&z_); }
    // A zlib stream's inner state belongs to one z_stream; a copy would end it a second time.
    ZlibFloor(const ZlibFloor&) = delete;
    ZlibFloor& operator=(const ZlibFloor&) = delete;

    bool inflatePiece(const Piece& p, uint8_t* out) {
        if (p.stored == p.size) {
            std::memcpy(out, p.src, p.size);
            return true;
        }
        // Keeps the memory zlib has already allocated and sets total_out back to zero, so the
        // check below counts this piece alone.
        inflateReset(&z_);
        // The cast is there for zlib's non-const field; inflate only reads its input.
        z_.next_in = const_cast<Bytef*>(p.src);
        z_.avail_in = p.stored;
        z_.next_out = out;
        z_.avail_out = p.size;
        // All input and all output space are given at once, so one call must finish the stream.
        // Z_STREAM_END also means that the checksum matched, and total_out catches a stream
        // shorter than the table says.
        return inflate(&z_, Z_FINISH) == Z_STREAM_END && z_.total_out == p.size;
    }
    // Unpacks the pieces to their place within the file, with no lookup, opening or closing, which
    // is the work a reader has on top.
    void inflateAll(benchmark::State& state, const Package& pkg, std::vector<uint8_t>& out) {
        for (const auto& file : pkg.pieces)
            for (const Piece& p : file)
                if (!inflatePiece(p, out.data() + p.outOffset))
                    state.SkipWithError("inflate failed");
    }

private:
    // Zeroed because inflateInit reads the allocator fields, where null selects zlib's own
    // allocator.
    z_stream z_{};
};

void BM_ReaderReadsEveryFile(benchmark::State& state) {
    Fixture& f = fixture();
    zp::setInflater(inflaterOf(state));
    std::vector<uint8_t> out(f.package.largest);
    for (auto _ : state) {
        readEveryFile(state, f.package, out);
        // Makes the compiler treat the buffer as read, so the writes into it can't be dropped.
        benchmark::ClobberMemory();
    }
    // The inflater choice outlives this function, and the random-read benchmark sets none itself,
    // so it is put back here.
    zp::setInflater(zp::Inflater::Libdeflate);
    // Counts unpacked bytes, as the zlib benchmark does, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.package.totalSize));
    state.counters["files"] = double(f.package.names.size());
    state.counters["package_MB"] = double(f.package.bytes.size()) / (1 << 20);
}

void BM_ZlibInflatesSameChunks(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<uint8_t> out(f.package.largest);
    ZlibFloor zlib;
    for (auto _ : state) {
        zlib.inflateAll(state, f.package, out);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.package.totalSize));
}

void BM_ReaderReadsEveryDemoFile(benchmark::State& state) {
    auto& packages = demoPackages();
    // Without the content build there is nothing to measure, so the benchmark reports an error
    // instead of a figure.
    if (packages.empty()) {
        state.SkipWithError("no packages under " ZIB_CONTENT_DIR);
        return;
    }
    zp::setInflater(inflaterOf(state));
    uint32_t largest = 0;
    uint64_t total = 0, files = 0;
    for (auto& p : packages) {
        // One buffer serves all packages, so it takes the largest file among them.
        largest = std::max(largest, p->largest);
        total += p->totalSize;
        files += p->names.size();
    }
    std::vector<uint8_t> out(largest);
    for (auto _ : state) {
        for (auto& p : packages) readEveryFile(state, *p, out);
        benchmark::ClobberMemory();
    }
    zp::setInflater(zp::Inflater::Libdeflate);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
    state.counters["packages"] = double(packages.size());
    state.counters["files"] = double(files);
}

void BM_ZlibInflatesSameDemoChunks(benchmark::State& state) {
    auto& packages = demoPackages();
    if (packages.empty()) {
        state.SkipWithError("no packages under " ZIB_CONTENT_DIR);
        return;
    }
    uint32_t largest = 0;
    uint64_t total = 0;
    for (auto& p : packages) {
        largest = std::max(largest, p->largest);
        total += p->totalSize;
    }
    std::vector<uint8_t> out(largest);
    ZlibFloor zlib;
    for (auto _ : state) {
        for (auto& p : packages) zlib.inflateAll(state, *p, out);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
}

// 256 random 4 KiB reads per open of an 8 MiB file of 64 KiB chunks.
void BM_Random4KReadsInAChunkedFile(benchmark::State& state) {
    Fixture& f = fixture();
    zp::IPackage* package = f.package.reader;
    // Seeded once per run and not per iteration, so successive opens read different places while
    // each run repeats the same sequence.
    std::mt19937 gen(3);
    uint8_t buf[4096];
    uint64_t inflated = 0, touched = 0, reads = 0;
    for (auto _ : state) {
        // The cast is unchecked and gives access to chunksExpanded; it fits because this file is
        // compressed over many chunks.
        auto* file = static_cast<zp::CompressedFile*>(package->openFile(f.bigChunked));
        std::set<uint32_t> chunks;
        for (int r = 0; r < 256; ++r) {
            // Keeps the whole read inside the file: the highest start is 8388608 - 4096 - 1 =
            // 8384511, and that read ends one byte before the file does.
            const uint32_t at = gen() % (file->size() - sizeof buf);
            file->seek(at);
            if (file->read(buf, sizeof buf) != sizeof buf) state.SkipWithError("short read");
            // A read can cross a chunk border, so its first and last bytes are both looked up: at
            // = 65000 starts in chunk 0 and ends at 69095 in chunk 1. The 64 KiB here must match
            // the writer's chunk size.
            chunks.insert(at / (64 * 1024));
            chunks.insert((at + sizeof buf - 1) / (64 * 1024));
        }
        // Has to be read before closeFile ends the use of the file.
        inflated += file->chunksExpanded();
        touched += chunks.size();
        reads += 256;
        package->closeFile(file);
    }
    state.counters["chunks_in_file"] = double((8u << 20) / (64 * 1024));
    state.counters["inflations_per_open"] = double(inflated) / double(state.iterations());
    // Distinct chunks the reads needed. Where inflations_per_open is higher, some chunks were
    // inflated more than once in the same open.
    state.counters["chunks_touched_per_open"] = double(touched) / double(state.iterations());
    state.counters["reads_per_s"] = benchmark::Counter(double(reads), benchmark::Counter::kIsRate);
}

}  // namespace

// The argument shows in the benchmark's name as zlib:0 or zlib:1, which is also what a filter has
// to match.
BENCHMARK(BM_ReaderReadsEveryFile)
    ->ArgName("zlib")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_ZlibInflatesSameChunks)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReaderReadsEveryDemoFile)
    ->ArgName("zlib")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibInflatesSameDemoChunks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Random4KReadsInAChunkedFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
