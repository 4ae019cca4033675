#pragma once
// Shared by the fuzz targets of fuzz/.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zib_fuzz {

// Silences the engine log once: bad input logs by design, and a replay of a
// corpus would print thousands of lines.
void quietLog();
// Stops the run (a crash libFuzzer reports with the input) when ok is false.
inline void check(bool ok) {
    if (!ok) __builtin_trap();
}
inline std::string_view bytesOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace zib_fuzz
