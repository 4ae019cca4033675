#pragma once
// A node that draws shapes: dots, rectangles, polygons, segments and
// polylines, kept until clear(). Filled parts are emitted as one Triangles
// command and outlines as one Lines command. Main thread only.
#include <vector>

#include "engine/core/node.h"
#include "engine/render/commands.h"

namespace eng {

class ShapeNode : public Node {
public:
    static ShapeNode* create();

    // A filled disc (a 24-sided polygon).
    void drawDot(Vec2 centre, float radius, const Color4F& color);
    void drawSolidRect(Vec2 origin, Vec2 destination, const Color4F& color);
    // The outline only.
    void drawRect(Vec2 origin, Vec2 destination, const Color4F& color);
    // Filled with `fill` (transparent fill: none), outlined with borderWidth
    // > 0. Fewer than 3 points draw nothing.
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    // A thick line: a quad `radius` to each side of the way.
    void drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& color);
    void drawLine(Vec2 from, Vec2 to, const Color4F& color);
    void drawPoly(const std::vector<Vec2>& points, bool closed, const Color4F& color);
    void clear();

    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& blendFunc() const { return blend_; }

    // What is kept, in node space (3 vertices per triangle, 2 per line).
    const std::vector<Vertex>& triangles() const { return triangles_; }
    const std::vector<Vertex>& lines() const { return lines_; }

    void draw(Renderer& renderer, const Affine& transform) override;

private:
    void triangle(Vec2 a, Vec2 b, Vec2 c, const Color4F& color);
    void line(Vec2 a, Vec2 b, const Color4F& color);

    std::vector<Vertex> triangles_;
    std::vector<Vertex> lines_;
    float lineWidth_ = 1;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};
using DrawNode = ShapeNode;

}  // namespace eng
