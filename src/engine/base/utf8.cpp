/*
 * Decodes and encodes UTF-8 one code point at a time. Validation and counting are loops over
 * next(), which moves forward at least one byte while input remains, so they end on malformed text
 * too. A bad sequence yields U+FFFD and skips just its first byte, letting decoding pick up again
 * at the following byte.
 */
#include "engine/base/utf8.h"

namespace eng::utf8 {

char32_t next(std::string_view s, size_t& pos) {
    // A zero byte in the text also decodes to 0, so callers detect the end by comparing pos with
    // the size.
    if (pos >= s.size()) return 0;
    auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this sequence length; anything lower is an overlong form
    // and is refused below.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + static_cast<size_t>(extra) >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        auto b = static_cast<unsigned char>(s[pos + static_cast<size_t>(i)]);
        // For C3 41 the second byte is no continuation, so C3 becomes U+FFFD and the next call
        // reads 41 as 'A'.
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

bool isValid(std::string_view s) {
    size_t pos = 0;
    while (pos < s.size()) {
        size_t before = pos;
        char32_t cp = next(s, pos);
        if (cp == 0xFFFD) {
            // A literal U+FFFD is three bytes; a replacement for a bad byte moves one.
            if (pos - before != 3) return false;
        }
    }
    return true;
}

// Counts code points, not bytes or visible characters; each replaced bad byte counts as one.
size_t length(std::string_view s) {
    size_t pos = 0, n = 0;
    while (pos < s.size()) {
        next(s, pos);
        ++n;
    }
    return n;
}

// The reverse of next() for valid code points: 0x20AC becomes E2 82 AC. The range is not checked
// here, so the caller must pass a valid one.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace eng::utf8
