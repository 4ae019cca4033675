#include "world/arc.h"

#include <cmath>

namespace zib {

float calcParabolicTime(float h, float g) {
    return static_cast<float>(2.0 * std::sqrt(-2.0 * static_cast<double>(h) / g));
}

}  // namespace zib
