#pragma once
// Time is accumulated in double and "has time T passed" is tested as
// elapsed >= T - kTimeEpsilon, so "0.2 s at 1/60 s per frame" is exactly 12
// frames whatever the float rounding of dt.

namespace eng {

inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace eng
