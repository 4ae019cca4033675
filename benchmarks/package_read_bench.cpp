// Reading a package of about 50 MB (stored) of mixed plain and chunked files through
// the reader, against zlib's uncompress of the same chunks straight from
// memory (the floor any reader of the format has to pay), and random 4 KiB
// reads inside one chunked file, counting the chunks inflated.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "package/zp_compressed_file.h"
#include "package/zp_package.h"
#include "package_writer.h"

namespace {

std::string textBytes(size_t n, std::mt19937& gen) {
    static const char* words[] = {"<key>",  "</key>\n",  "<string>",     "</string>\n", "sword",
                                  "shield", "potion",    "dragon",       "gold",        "12",
                                  "3400",   "<integer>", "</integer>\n", "skill_",      "mob_",
                                  " ",      "level",     "0.75"};
    std::string s;
    s.reserve(n + 16);
    while (s.size() < n) s += words[gen() % 18];
    s.resize(n);
    return s;
}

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
    const uint8_t* src;
    uint32_t stored;
    uint32_t size;
    uint64_t outOffset;  // where it lands in its file
};

struct Fixture {
    std::string bytes;
    std::vector<std::string> names;
    std::vector<std::vector<Piece>> pieces;  // per file
    uint64_t totalSize = 0;
    uint32_t largest = 0;
    std::string bigChunked;
    zp::IPackage* package = nullptr;

    Fixture() {
        std::mt19937 gen(7);
        zpak::PackageWriter writer;  // 64 KiB chunks, level 9: as the content build packs
        int i = 0;
        while (writer.storedSize() < 50u << 20) {
            std::string name, data;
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
            name = "dir" + std::to_string(i % 7) + "/file" + std::to_string(i) + ".bin";
            writer.add(name, std::move(data));
            names.push_back(name);
            ++i;
        }
        bigChunked = "big/chunked.plist";
        std::string big = textBytes(8u << 20, gen);
        writer.add(bigChunked, std::move(big));
        names.push_back(bigChunked);
        bytes = writer.build();
        package = zp::openFromMemory(bytes, "bench.zib", zp::kOpenReadOnly);
        describePieces();
    }

    // The pieces of every file, found from the entry table (plain in the
    // writer's default output) without the reader.
    void describePieces() {
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
        const uint32_t count = zp::load32(b + zp::header::kFileCount);
        const uint64_t entries = zp::load64(b + zp::header::kEntryOffset);
        const uint32_t defaultChunk = zp::load32(b + zp::header::kChunkSize);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = b + entries + 48 * i;
            const uint64_t offset = zp::load64(e + zp::entry::kDataOffset);
            const uint32_t stored = zp::load32(e + zp::entry::kStoredSize);
            const uint32_t size = zp::load32(e + zp::entry::kSize);
            const uint32_t flags = zp::load32(e + zp::entry::kFlags);
            const uint32_t chunk = zp::load32(e + zp::entry::kChunkSize)
                                       ? zp::load32(e + zp::entry::kChunkSize)
                                       : defaultChunk;
            std::vector<Piece> file;
            const uint32_t chunks = (size + chunk - 1) / chunk;
            if (!(flags & zp::kFileCompressed) || chunks <= 1) {
                file.push_back({b + offset, stored, size, 0});
            } else {
                for (uint32_t c = 0; c < chunks; ++c) {
                    const uint32_t start = zp::load32(b + offset + 4 * c);
                    const uint32_t end =
                        c + 1 < chunks ? zp::load32(b + offset + 4 * (c + 1)) : stored;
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

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ReaderReadsEveryFile(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<uint8_t> out(f.largest);
    for (auto _ : state) {
        for (const std::string& name : f.names) {
            zp::IReadFile* file = f.package->openFile(name);
            const uint32_t got = file->read(out.data(), file->size());
            if (got != file->size()) state.SkipWithError("short read");
            f.package->closeFile(file);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.totalSize));
    state.counters["files"] = double(f.names.size());
    state.counters["package_MB"] = double(f.bytes.size()) / (1 << 20);
}

void BM_ZlibUncompressSameChunks(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<uint8_t> out(f.largest);
    for (auto _ : state) {
        for (const auto& file : f.pieces) {
            for (const Piece& p : file) {
                if (p.stored == p.size) {
                    std::memcpy(out.data() + p.outOffset, p.src, p.size);
                    continue;
                }
                uLongf length = p.size;
                if (uncompress(out.data() + p.outOffset, &length, p.src, p.stored) != Z_OK ||
                    length != p.size)
                    state.SkipWithError("uncompress failed");
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.totalSize));
}

// 256 random 4 KiB reads per open of an 8 MiB file of 64 KiB chunks.
void BM_Random4KReadsInAChunkedFile(benchmark::State& state) {
    Fixture& f = fixture();
    std::mt19937 gen(3);
    uint8_t buf[4096];
    uint64_t inflated = 0, touched = 0, reads = 0;
    for (auto _ : state) {
        auto* file = static_cast<zp::CompressedFile*>(f.package->openFile(f.bigChunked));
        std::set<uint32_t> chunks;
        for (int r = 0; r < 256; ++r) {
            const uint32_t at = gen() % (file->size() - sizeof buf);
            file->seek(at);
            if (file->read(buf, sizeof buf) != sizeof buf) state.SkipWithError("short read");
            chunks.insert(at / (64 * 1024));
            chunks.insert((at + sizeof buf - 1) / (64 * 1024));
        }
        inflated += file->chunksExpanded();
        touched += chunks.size();
        reads += 256;
        f.package->closeFile(file);
    }
    state.counters["chunks_in_file"] = double((8u << 20) / (64 * 1024));
    state.counters["inflations_per_open"] = double(inflated) / double(state.iterations());
    state.counters["chunks_touched_per_open"] = double(touched) / double(state.iterations());
    state.counters["reads_per_s"] = benchmark::Counter(double(reads), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ReaderReadsEveryFile)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ZlibUncompressSameChunks)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Random4KReadsInAChunkedFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
