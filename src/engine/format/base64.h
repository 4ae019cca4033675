#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng::base64 {

std::string encode(std::string_view bytes);
// Standard alphabet; blanks and line breaks are skipped, padding is optional.
// Any other character fails.
std::optional<std::string> decode(std::string_view text);

}  // namespace eng::base64
