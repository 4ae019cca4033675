#pragma once
// Text helpers shared by the engine's readers.
#include <string_view>

namespace eng {

// s without leading and trailing spaces, tabs and line breaks.
inline std::string_view trimBlanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace eng
