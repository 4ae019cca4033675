#pragma once
// Small UTF-8 helpers that never read past the end of their input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::utf8 {

// True when the text is well-formed UTF-8 (no overlongs, surrogates or values
// past U+10FFFF).
bool isValid(std::string_view s);

// Decodes the code point at s[pos] and moves pos past it. A malformed
// sequence yields U+FFFD and moves pos by one byte.
char32_t next(std::string_view s, size_t& pos);

// Code points in s, counting each malformed byte as one.
size_t length(std::string_view s);

void append(std::string& out, char32_t cp);

}  // namespace eng::utf8
