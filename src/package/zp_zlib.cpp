#include "package/zp_zlib.h"

#include <zlib.h>

#include <climits>

namespace zp {
namespace {

// One inflater per thread, reset between streams: setting up zlib's window for
// every chunk costs more than inflating a small chunk.
class Inflater {
public:
    Inflater() { ok_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() {
        if (ok_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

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

}  // namespace

bool inflateExact(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize) {
    thread_local Inflater inflater;
    return inflater.run(src, srcSize, dst, dstSize);
}

}  // namespace zp
