/*
 * Computes duration and height of jump arcs under constant gravity, without any state.
 */
#include "world/arc.h"

#include <cmath>

namespace zib {

float calcParabolicTime(float h, float g) {
    return static_cast<float>(2.0 * std::sqrt(-2.0 * static_cast<double>(h) / g));
}

float calcParabolicCurveY(float total, float t, float h, float g) {
    // No downward gravity (0 would divide by zero): no arc.
    if (!(g < 0.0f) || total < 0.001f) return 0.0f;
    const float T = static_cast<float>(2.0 * std::sqrt(-2.0 * static_cast<double>(h) / g));
    // Rescales t to the arc's own time: h 50, g -100 give T 2; total 4, t 2 give s 1, height 100 -
    // 50.
    const float s = T * t / total;
    const float rise = -g * T * 0.5f * s;
    return static_cast<float>(static_cast<double>(rise) +
                              static_cast<double>(g) * 0.5 * static_cast<double>(s) * s);
}

}  // namespace zib
