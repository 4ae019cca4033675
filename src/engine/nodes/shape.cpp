/*
 * Collects flat-coloured shapes as vertices in two lists, filled triangles and lines, which stay
 * until clear(). The drawing calls reduce to triangle() or line(), and draw() turns each non-empty
 * list into one render command. Filled parts are emitted before lines, whatever the order of the
 * calls. One line width serves the whole node.
 */
#include "engine/nodes/shape.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace eng {
namespace {
// Clamping comes first, as a value outside 0..255 would not fit the byte; 0.5 becomes 127.5 and
// rounds to 128.
Color4B toBytes(const Color4F& c) {
    auto b = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

ShapeNode* ShapeNode::create() {
    return createAuto<ShapeNode>();
}

void ShapeNode::triangle(Vec2 a, Vec2 b, Vec2 c, const Color4F& color) {
    Color4B k = toBytes(color);
    triangles_.push_back({a, {}, k});
    triangles_.push_back({b, {}, k});
    triangles_.push_back({c, {}, k});
}

void ShapeNode::line(Vec2 a, Vec2 b, const Color4F& color) {
    Color4B k = toBytes(color);
    lines_.push_back({a, {}, k});
    lines_.push_back({b, {}, k});
}

void ShapeNode::drawDot(Vec2 centre, float radius, const Color4F& color) {
    constexpr int kSides = 24;
    const float step = 2.0f * 3.14159265358979f / kSides;
    for (int i = 0; i < kSides; ++i) {
        Vec2 a = centre + Vec2{std::cos(step * i), std::sin(step * i)} * radius;
        Vec2 b = centre + Vec2{std::cos(step * (i + 1)), std::sin(step * (i + 1))} * radius;
        triangle(centre, a, b, color);
    }
}

void ShapeNode::drawSolidRect(Vec2 o, Vec2 d, const Color4F& color) {
    triangle({o.x, o.y}, {d.x, o.y}, {d.x, d.y}, color);
    triangle({o.x, o.y}, {d.x, d.y}, {o.x, d.y}, color);
}

void ShapeNode::drawRect(Vec2 o, Vec2 d, const Color4F& color) {
    drawPoly({{o.x, o.y}, {d.x, o.y}, {d.x, d.y}, {o.x, d.y}}, true, color);
}

void ShapeNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                            const Color4F& borderColor) {
    if (points.size() < 3) return;
    // The fill fans out from points[0], which covers exactly the outline when it is convex.
    if (fill.a > 0)
        for (size_t i = 1; i + 1 < points.size(); ++i)
            triangle(points[0], points[i], points[i + 1], fill);
    if (borderWidth > 0) {
        // The widest border wins for all lines until clear(): borders of 2 and then 5 are both
        // drawn at 5.
        lineWidth_ = std::max(lineWidth_, borderWidth);
        drawPoly(points, true, borderColor);
    }
}

void ShapeNode::drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& color) {
    Vec2 dir = (to - from).normalized();
    // n is perpendicular to the segment and radius long, so the strip is twice radius wide: (0, 0)
    // to (10, 0) with radius 2 spans y from -2 to 2, with flat ends.
    Vec2 n{-dir.y * radius, dir.x * radius};
    triangle(from - n, to - n, to + n, color);
    triangle(from - n, to + n, from + n, color);
}

void ShapeNode::drawLine(Vec2 from, Vec2 to, const Color4F& color) {
    line(from, to, color);
}

void ShapeNode::drawPoly(const std::vector<Vec2>& points, bool closed, const Color4F& color) {
    for (size_t i = 0; i + 1 < points.size(); ++i) line(points[i], points[i + 1], color);
    // With two points a closing line would only retrace the first.
    if (closed && points.size() > 2) line(points.back(), points.front(), color);
}

void ShapeNode::clear() {
    triangles_.clear();
    lines_.clear();
    lineWidth_ = 1;
}

void ShapeNode::draw(Renderer& renderer, const Affine& transform) {
    auto emit = [&](CommandKind kind, const std::vector<Vertex>& vertices) {
        if (vertices.empty()) return;
        RenderCommand c;
        fillCommand(c, kind, transform);
        c.blend = blend_;
        // The command gets a copy, so scaling alpha below leaves the stored colours intact for the
        // next draw.
        c.vertices = vertices;
        c.lineWidth = lineWidth_;
        // The node's displayed opacity scales every vertex's own colour.
        for (auto& v : c.vertices) v.color.a = static_cast<uint8_t>(v.color.a * c.color.a / 255);
        renderer.emit(std::move(c));
    };
    emit(CommandKind::Triangles, triangles_);
    emit(CommandKind::Lines, lines_);
}

}  // namespace eng
