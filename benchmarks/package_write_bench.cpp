// Packing with each of the writer's deflaters at the same level: the time to
// pack and the bytes stored, over the demo content's package folders and over
// a synthetic mix of tables (text) and pictures (incompressible bytes).
//
//   package_write_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "package_writer.h"

namespace {

// Appends random picks until at least n bytes are there, then cuts back to exactly n, so the last
// word may end midway. The longest word has 11 bytes, so the string peaks at n + 10 and the
// reserve of n + 16 spares any regrowth.
std::string textBytes(size_t n, std::mt19937& gen) {
    // The modulus in the loop is the length of this list, 18; change both together, as a larger
    // modulus would read past the array.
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
    // Fills four bytes per draw; with n = 50002 the last two bytes stay zero. Writing i + 4 <= n
    // rather than i <= n - 4 keeps an n below 4 from wrapping round.
    for (size_t i = 0; i + 4 <= n; i += 4) {
        const uint32_t v = gen();
        std::memcpy(&s[i], &v, 4);
    }
    return s;
}

struct Input {
    std::string name;
    std::string bytes;
};

const std::vector<Input>& synthetic() {
    // Built once from a fixed seed, so every deflater and level packs the same bytes. Texts run
    // from 100,000 to 999,999 bytes, pictures from 50,000 to 249,999.
    static const std::vector<Input> files = [] {
        std::mt19937 gen(11);
        std::vector<Input> out;
        for (int i = 0; i < 12; ++i)
            out.push_back({"t" + std::to_string(i), textBytes(100000 + gen() % 900000, gen)});
        for (int i = 0; i < 4; ++i)
            out.push_back({"p" + std::to_string(i), randomBytes(50000 + gen() % 200000, gen)});
        return out;
    }();
    return files;
}

std::vector<std::string> demoFolders() {
    std::vector<std::string> out;
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::path(ZIB_SOURCE_DIR) / "content/packages";
    // A missing root sets ec and gives the end iterator, so the result is then an empty list.
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_directory() && it->path().extension() == ".zib") {
            out.push_back(it->path().string());
            // A package folder is one input, so the walk does not go down into it.
            it.disable_recursion_pending();
        }
    }
    // Directory order is unspecified; sorting fixes the order of packing.
    std::sort(out.begin(), out.end());
    return out;
}

zpak::WriterOptions optionsOf(const benchmark::State& state) {
    zpak::WriterOptions o;
    o.deflater = state.range(0) == 1 ? zpak::Deflater::Zlib : zpak::Deflater::Libdeflate;
    o.level = static_cast<int>(state.range(1));
    o.compressTables = true;  // as the content build packs
    return o;
}

void BM_PackSynthetic(benchmark::State& state) {
    const auto& files = synthetic();
    uint64_t raw = 0, stored = 0;
    for (const Input& f : files) raw += f.bytes.size();
    for (auto _ : state) {
        zpak::PackageWriter w(optionsOf(state));
        for (const Input& f : files) w.add(f.name, f.bytes);
        // Overwritten, not summed: the counters describe one package however many iterations ran.
        stored = w.build().size();
        benchmark::DoNotOptimize(stored);
    }
    // Counts the bytes before packing, so the speeds of two deflaters compare even when their
    // output sizes differ.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(raw));
    state.counters["stored_KB"] = double(stored) / 1024;
    state.counters["ratio"] = double(stored) / double(raw);
}

void BM_PackDemoContent(benchmark::State& state) {
    const auto folders = demoFolders();
    uint64_t stored = 0;
    for (auto _ : state) {
        // Reset for each pass, so the total covers every folder once.
        stored = 0;
        for (const std::string& dir : folders) {
            zpak::PackageWriter w(optionsOf(state));
            if (!w.addDirectory(dir)) state.SkipWithError(w.error().c_str());
            stored += w.build().size();
        }
        benchmark::DoNotOptimize(stored);
    }
    state.counters["packages"] = double(folders.size());
    state.counters["stored_KB"] = double(stored) / 1024;
}

// (deflater: 0 libdeflate, 1 zlib; level)
void deflaterArgs(benchmark::internal::Benchmark* b) {
    // Names the two ranges in the order optionsOf reads them: {1, 9} is zlib at level 9. Two
    // levels by two deflaters give four runs of each benchmark.
    b->ArgNames({"zlib", "level"});
    for (int level : {6, 9})
        for (int zlib : {0, 1}) b->Args({zlib, level});
}

}  // namespace

BENCHMARK(BM_PackSynthetic)->Apply(deflaterArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackDemoContent)->Apply(deflaterArgs)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
