#pragma once
// Inflation into a buffer of the exact expected size, shared by the package
// and its compressed files. Thread-safe: each thread reuses its own inflater.
#include <cstddef>
#include <cstdint>

namespace zp {

// Inflates one zlib stream from src into dst and succeeds only when the stream
// ends having produced exactly dstSize bytes. Bytes after the stream's end are
// ignored. Never writes past dst + dstSize nor reads past src + srcSize.
bool inflateExact(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize);

}  // namespace zp
