/*
 * Turns the four corners about a point and keeps the box around them, so a slanted turn usually
 * enlarges the rectangle. A quarter turn of (0,0)-(2,1) about the origin gives (-1,0)-(0,2).
 */
#include "world/rect2d.h"

#include <algorithm>
#include <cmath>

namespace zib {

void Rect2D::rotate(float angle, float cx, float cy) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float xs[4] = {minX, minX, maxX, maxX};
    const float ys[4] = {minY, maxY, minY, maxY};
    float lowX = 0.0f, lowY = 0.0f, highX = 0.0f, highY = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float dx = xs[i] - cx;
        const float dy = ys[i] - cy;
        const float rx = dx * c - dy * s + cx;
        const float ry = dx * s + dy * c + cy;
        // The first corner seeds the bounds; the zeros above would otherwise pull the origin into
        // a box lying elsewhere.
        if (i == 0) {
            lowX = highX = rx;
            lowY = highY = ry;
            continue;
        }
        lowX = std::min(lowX, rx);
        highX = std::max(highX, rx);
        lowY = std::min(lowY, ry);
        highY = std::max(highY, ry);
    }
    minX = lowX;
    minY = lowY;
    maxX = highX;
    maxY = highY;
}

}  // namespace zib
