#pragma once
// An axis-aligned rectangle in world units (y grows upwards): bodies, attack
// boxes, platforms.
namespace zib {

struct Rect2D {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
    // Zero width and zero height: no box at all.
    bool isEmpty() const { return width() == 0.0f && height() == 0.0f; }

    // Overlap; touching edges do not count.
    bool intersects(const Rect2D& o) const {
        return minX < o.maxX && minY < o.maxY && maxX > o.minX && maxY > o.minY;
    }
    // Overlap, touching edges included.
    bool intersectsOrTouches(const Rect2D& o) const {
        return minX <= o.maxX && minY <= o.maxY && maxX >= o.minX && maxY >= o.minY;
    }
    void translate(float dx, float dy) {
        minX += dx;
        maxX += dx;
        minY += dy;
        maxY += dy;
    }
    // Turns the four corners by angle radians counter-clockwise about
    // (cx, cy) and becomes their axis-aligned bounds.
    void rotate(float angle, float cx, float cy);

    bool operator==(const Rect2D&) const = default;
};

}  // namespace zib
