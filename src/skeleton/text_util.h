#pragma once
// Small text helpers shared by the skeleton readers.
#include <string_view>

#include "engine/base/text.h"

namespace skel {

inline std::string_view trim(std::string_view s) { return eng::trimBlanks(s); }

}  // namespace skel
