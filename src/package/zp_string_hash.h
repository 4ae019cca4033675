#pragma once
// The 64-bit name hash that packages index their files by. Backslashes count
// as forward slashes and ASCII capitals as lower case, so "UI\Common.png" and
// "ui/common.png" name one file. Header-only so the package writer shares it.
#include <cstdint>
#include <string_view>

namespace zp {

constexpr uint64_t stringHash(std::string_view name) {
    uint64_t hash = 0;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        // Bytes from 0x80 up count as negative values (a signed char widened).
        uint64_t value = c >= 0x80 ? static_cast<uint64_t>(static_cast<int64_t>(c) - 256) : c;
        hash = hash * 131 + value;
    }
    return hash;
}

}  // namespace zp
