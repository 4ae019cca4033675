#pragma once
// Helpers for package tests: random bytes, little-endian patches at literal
// offsets, and reading a whole file through the reader.
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "package/zp_package.h"

namespace zptest {

inline std::string randomBytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen() & 0xff);
    return s;
}

// Text that compresses well but not to nothing.
inline std::string textBytes(size_t n, uint32_t seed) {
    static const char* words[] = {"sword ", "shield ", "potion ", "dragon ",
                                  "gold ",  "<key>",   "</key>\n"};
    std::mt19937 gen(seed);
    std::string s;
    while (s.size() < n) s += words[gen() % 7];
    s.resize(n);
    return s;
}

inline std::string zlibBytes(const std::string& raw, int level = 9) {
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), level);
    out.resize(n);
    return out;
}

inline void put32(std::string& b, size_t at, uint32_t v) {
    if (b.size() < at + 4) b.resize(at + 4, '\0');
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
inline void put64(std::string& b, size_t at, uint64_t v) {
    put32(b, at, static_cast<uint32_t>(v));
    put32(b, at + 4, static_cast<uint32_t>(v >> 32));
}
inline uint32_t get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
    return v;
}
inline uint64_t get64(const std::string& b, size_t at) {
    return get32(b, at) | uint64_t(get32(b, at + 4)) << 32;
}

struct PackageCloser {
    void operator()(zp::IPackage* p) const { zp::close(p); }
};
using PackagePtr = std::unique_ptr<zp::IPackage, PackageCloser>;

inline PackagePtr openBytes(const std::string& bytes, uint32_t flags = zp::kOpenReadOnly) {
    return PackagePtr(zp::openFromMemory(bytes, "test.zib", flags));
}

// The whole file in one read; nullopt when the file does not open or the read
// returns less than its size.
inline std::optional<std::string> readAll(zp::IPackage& package, std::string_view name) {
    zp::IReadFile* f = package.openFile(name);
    if (!f) return std::nullopt;
    std::string out(f->size(), '\0');
    const uint32_t got = f->read(reinterpret_cast<uint8_t*>(out.data()), f->size());
    package.closeFile(f);
    if (got != out.size()) return std::nullopt;
    return out;
}

}  // namespace zptest
