#include "package/zp_zlib.h"

#include <libdeflate.h>
#include <zlib.h>

#include <atomic>
#include <climits>

namespace zp {
namespace {

std::atomic<Inflater> g_inflater{Inflater::Libdeflate};

// One zlib inflater per thread, reset between streams: setting up zlib's
// window for every chunk costs more than inflating a small chunk.
class ZlibInflater {
public:
    ZlibInflater() { ok_ = inflateInit(&stream_) == Z_OK; }
    ~ZlibInflater() {
        if (ok_) inflateEnd(&stream_);
    }
    ZlibInflater(const ZlibInflater&) = delete;
    ZlibInflater& operator=(const ZlibInflater&) = delete;

    bool run(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize) {
        if (!ok_ || srcSize > UINT_MAX || dstSize > UINT_MAX) return false;
        if (inflateReset(&stream_) != Z_OK) return false;
        stream_.next_in = const_cast<Bytef*>(src);
        stream_.avail_in = static_cast<uInt>(srcSize);
        // zlib wants a non-null output pointer even for an empty output.
        uint8_t none = 0;
        stream_.next_out = dstSize ? dst : &none;
        stream_.avail_out = static_cast<uInt>(dstSize);
        int rc = inflate(&stream_, Z_FINISH);
        return rc == Z_STREAM_END && stream_.total_out == dstSize;
    }

private:
    z_stream stream_{};
    bool ok_ = false;
};

// One libdeflate decompressor per thread (it holds its decode tables, about
// 32 KiB, so it is made once rather than per stream).
class WholeInflater {
public:
    WholeInflater() : d_(libdeflate_alloc_decompressor()) {}
    ~WholeInflater() {
        if (d_) libdeflate_free_decompressor(d_);
    }
    WholeInflater(const WholeInflater&) = delete;
    WholeInflater& operator=(const WholeInflater&) = delete;

    bool ready() const { return d_ != nullptr; }

    bool run(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize) {
        uint8_t none = 0;
        // Without an "actual size" out-parameter libdeflate succeeds only when
        // the stream fills dst exactly; it verifies the Adler-32 trailer and
        // ignores what follows the stream.
        return libdeflate_zlib_decompress(d_, src, srcSize, dstSize ? dst : &none, dstSize,
                                          nullptr) == LIBDEFLATE_SUCCESS;
    }

private:
    libdeflate_decompressor* d_;
};

bool runZlib(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize) {
    thread_local ZlibInflater inflater;
    return inflater.run(src, srcSize, dst, dstSize);
}

}  // namespace

void setInflater(Inflater inflater) {
    g_inflater.store(inflater, std::memory_order_relaxed);
}

Inflater inflater() {
    return g_inflater.load(std::memory_order_relaxed);
}

bool inflateExactWith(Inflater which, const uint8_t* src, size_t srcSize, uint8_t* dst,
                      size_t dstSize) {
    if (which == Inflater::Libdeflate) {
        thread_local WholeInflater whole;
        if (whole.ready()) return whole.run(src, srcSize, dst, dstSize);
        // Out of memory for the decode tables: zlib needs less.
    }
    return runZlib(src, srcSize, dst, dstSize);
}

bool inflateExact(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize) {
    return inflateExactWith(inflater(), src, srcSize, dst, dstSize);
}

}  // namespace zp
