/*
 * Turns the text of a layer's data element into exactly the wanted number of 32-bit cells, or into
 * an error text and an empty vector. decodeTileText picks the route by encoding: CSV is parsed
 * token by token, while base64 is decoded to bytes, inflated if a compression is named, and then
 * assembled into cells. Each route checks the count itself, so a true result means out holds
 * `expected` cells.
 */
#include "engine/tmx/tile_data.h"

#include <zlib.h>

#include <charconv>
#include <cstring>

#include "engine/base/text.h"
#include "engine/format/base64.h"

namespace eng::tmx {
namespace {

std::string_view trim(std::string_view s) { return trimBlanks(s); }

bool decodeCsv(std::string_view text, size_t expected, std::vector<uint32_t>& out,
               std::string& error) {
    out.reserve(expected);
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        bool last = comma == std::string_view::npos;
        std::string_view token =
            trim(text.substr(pos, last ? std::string_view::npos : comma - pos));
        // One past the end stops the loop after the last token. A text that ends in a comma leaves
        // pos equal to the size, so one more, empty, token is still looked at.
        pos = last ? text.size() + 1 : comma + 1;
        // Editors end every row with a comma except the last; one trailing
        // comma at the very end is tolerated as well.
        if (token.empty() && last && !out.empty()) break;
        // Comes after the trailing-comma break, so "1,2,3,4," with expected 4 ends well, while
        // "1,2,3,4,5" fails here before the 5 is parsed or stored.
        if (out.size() == expected) {
            error = "CSV data has more than " + std::to_string(expected) + " cells";
            return false;
        }
        uint32_t cell = 0;
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), cell);
        // end must reach the end of the token, so "7x" fails, as do "-1" and numbers above
        // 4294967295, which an unsigned 32-bit parse refuses.
        if (token.empty() || ec != std::errc() || end != token.data() + token.size()) {
            error = "CSV cell " + std::to_string(out.size()) + " is not a tile number: '" +
                    std::string(token.substr(0, 20)) + "'";
            return false;
        }
        out.push_back(cell);
    }
    if (out.size() != expected) {
        error = "CSV data has " + std::to_string(out.size()) + " cells, the layer needs " +
                std::to_string(expected);
        return false;
    }
    return true;
}

// Inflates into exactly `size` bytes. windowBits picks the wrapper: 15 for a
// zlib stream, 15 + 16 for gzip.
bool inflateExact(const std::string& in, int windowBits, size_t size, std::string& out,
                  std::string& error) {
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) {
        error = "cannot start the decompressor";
        return false;
    }
    // One spare byte tells a stream that holds more than the layer needs.
    out.assign(size + 1, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&zs, Z_FINISH);
    // The results are taken while the stream is still open; the message is copied because zlib
    // owns its text.
    const size_t produced = zs.total_out;
    const bool outputFull = zs.avail_out == 0;
    const std::string zmsg = zs.msg ? zs.msg : "";
    inflateEnd(&zs);
    // Both tests matter: with size 16, a stream that ends after 12 bytes and one that yields a
    // 17th byte are both refused.
    if (rc == Z_STREAM_END && produced == size) {
        out.resize(size);
        return true;
    }
    // How long an oversized stream really is stays unknown, as inflating stops at the spare byte;
    // the message therefore says "more than" the wanted size.
    if (rc == Z_STREAM_END || outputFull) {
        error = "compressed data holds " + std::string(produced > size ? "more than " : "") +
                std::to_string(produced > size ? size : produced) + " bytes, the layer needs " +
                std::to_string(size);
    } else if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT) {
        error = "compressed data is corrupt" + (zmsg.empty() ? std::string() : " (" + zmsg + ")");
    } else {
        error = "compressed data ends early after " + std::to_string(produced) + " of " +
                std::to_string(size) + " bytes";
    }
    out.clear();
    return false;
}

bool decodeBase64(std::string_view compression, std::string_view text, size_t expected,
                  std::vector<uint32_t>& out, std::string& error) {
    // Zero means no wrapper to inflate. An unknown compression name fails before the base64 work
    // is done.
    int windowBits = 0;
    if (compression == "zlib") {
        windowBits = 15;
    } else if (compression == "gzip") {
        windowBits = 15 + 16;
    } else if (!compression.empty()) {
        error = "unknown compression '" + std::string(compression) + "'";
        return false;
    }
    auto bytes = base64::decode(trim(text));
    if (!bytes) {
        error = "base64 data holds a character outside the alphabet";
        return false;
    }
    const size_t size = expected * 4;
    std::string raw;
    if (windowBits != 0) {
        if (!inflateExact(*bytes, windowBits, size, raw, error)) return false;
    } else {
        raw = std::move(*bytes);
        if (raw.size() != size) {
            error = "base64 data holds " + std::to_string(raw.size()) + " bytes, the layer needs " +
                    std::to_string(size);
            return false;
        }
    }
    out.resize(expected);
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    for (size_t i = 0; i < expected; ++i, p += 4) {
        // Shifts make the result independent of the host's byte order. The bytes 05 00 00 80 give
        // 0x80000005, which is gid 5 with the horizontal flip flag.
        out[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return true;
}

}  // namespace

bool decodeTileText(std::string_view encoding, std::string_view compression, std::string_view text,
                    size_t expected, std::vector<uint32_t>& out, std::string& error) {
    // decodeCsv uses out.size() as the index of the next cell, so it has to start empty.
    out.clear();
    bool ok = false;
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "CSV data cannot be compressed ('" + std::string(compression) + "')";
            return false;
        }
        ok = decodeCsv(text, expected, out, error);
    } else if (encoding == "base64") {
        ok = decodeBase64(compression, text, expected, out, error);
    } else {
        error = "unknown encoding '" + std::string(encoding) + "'";
    }
    if (!ok) out.clear();
    return ok;
}

}  // namespace eng::tmx
