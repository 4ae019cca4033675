#pragma once
// Parabolic arcs of jumps under a (negative) gravity.
namespace zib {

// The duration of a full arc rising to height h under gravity g < 0:
// 2 sqrt(-2h / g). h >= 0 and g < 0 are the caller's duty.
float calcParabolicTime(float h, float g);

// The height of that arc after the fraction t / total of its course: 0 at
// the start and the end, h half-way. 0 when g >= 0 or total < 0.001.
float calcParabolicCurveY(float total, float t, float h, float g);

}  // namespace zib
