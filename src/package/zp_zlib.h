#pragma once
// Inflation into a buffer of the exact expected size, shared by the package
// and its compressed files. Thread-safe: each thread reuses its own inflaters.
//
// Every stream in a package has a known expanded size, so whole streams go
// through libdeflate, which inflates a whole buffer about twice as fast as
// zlib's streaming inflater and still checks each stream's Adler-32. zlib
// stays as the fallback (when libdeflate cannot set up its decompressor) and
// can be chosen, so tests and benchmarks can hold the two side by side.
#include <cstddef>
#include <cstdint>

namespace zp {

enum class Inflater {
    Libdeflate,  // the default
    Zlib,
};

// The inflater inflateExact uses, process-wide. For tests and benchmarks.
void setInflater(Inflater inflater);
Inflater inflater();

// Inflates one zlib stream from src into dst and succeeds only when the stream
// ends having produced exactly dstSize bytes and its checksum matches. Bytes
// after the stream's end are ignored. Never writes past dst + dstSize nor
// reads past src + srcSize.
bool inflateExact(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize);
// The same with the given inflater.
bool inflateExactWith(Inflater inflater, const uint8_t* src, size_t srcSize, uint8_t* dst,
                      size_t dstSize);

}  // namespace zp
