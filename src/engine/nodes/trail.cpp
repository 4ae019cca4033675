/*
 * Records where a node has been and draws that path as a fading ribbon. Each update ages the
 * points, drops the expired ones and may append the current position, so points_ runs from oldest
 * to newest. draw widens that list into two triangles per segment, with alpha taken from each
 * point's age.
 */
#include "engine/nodes/trail.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_store.h"

namespace eng {

Trail* Trail::create(float fade, float minSegment, float stroke, const Color3B& color,
                     const std::string& textureFile) {
    Engine* e = Engine::current();
    Texture* t = e && !textureFile.empty() ? e->textures().addImage(textureFile) : nullptr;
    return create(fade, minSegment, stroke, color, t);
}

Trail* Trail::create(float fade, float minSegment, float stroke, const Color3B& color,
                     Texture* texture) {
    auto* t = new (std::nothrow) Trail();
    if (t && t->init(fade, minSegment, stroke, color, texture))
        return static_cast<Trail*>(t->autorelease());
    delete t;
    return nullptr;
}

bool Trail::init(float fade, float minSegment, float stroke, const Color3B& color,
                 Texture* texture) {
    if (!Node::init()) return false;
    // Non-finite, zero and negative settings become 0. A zero fade time expires every stored point
    // at the next update, so at most one is left and nothing is drawn.
    fade_ = std::isfinite(fade) && fade > 0 ? fade : 0.0f;
    minSegment_ = std::isfinite(minSegment) && minSegment > 0 ? minSegment : 0.0f;
    stroke_ = std::isfinite(stroke) && stroke > 0 ? stroke : 0.0f;
    setColor(color);
    texture_ = texture;
    if (texture && texture->hasPremultipliedAlpha()) blend_ = BlendFunc::alphaPremultiplied();
    // Points are in the parent's space: the node itself stays unmoved when drawn.
    setIgnoreAnchorPointForPosition(true);
    return true;
}

void Trail::setAutoUpdate(bool on) {
    if (on == autoUpdate_) return;
    autoUpdate_ = on;
    // Scheduling waits until the node is running; onEnter does it for a trail switched on earlier.
    if (on && isRunning()) {
        scheduleUpdate();
    } else if (!on) {
        unscheduleUpdate();
    }
}

void Trail::onEnter() {
    Node::onEnter();
    if (autoUpdate_) scheduleUpdate();
}

void Trail::update(float dt) {
    for (auto& p : points_) p.age += dt;
    // Expiry comes before the append, so a trail whose points have all gone restarts from the
    // current position whatever the minimum segment is.
    points_.erase(std::remove_if(points_.begin(), points_.end(),
                                 [&](const Point& p) { return p.age >= fade_; }),
                  points_.end());
    Vec2 head = position();
    if (points_.empty() || points_.back().position.distance(head) >= minSegment_)
        points_.push_back({head, 0});
}

void Trail::draw(Renderer& renderer, const Affine& transform) {
    if (points_.size() < 2) return;
    RenderCommand c;
    // Undo the node's own transform: points are in the parent's space.
    fillCommand(c, CommandKind::Triangles, transform * nodeToParentTransform().inverse());
    c.blend = blend_;
    if (texture_) {
        c.textureId = texture_->id();
        c.textureFlippedY = texture_->flippedY();
    }
    float half = stroke_ / 2;
    size_t n = points_.size();
    auto edge = [&](size_t i, float side) {
        // The direction at a point runs from its previous to its next neighbour, which gives
        // adjoining segments a shared edge; the two end points use their single neighbour.
        Vec2 a = points_[i > 0 ? i - 1 : i].position, b = points_[i + 1 < n ? i + 1 : i].position;
        Vec2 d = (b - a).normalized();
        Vec2 normal{-d.y, d.x};
        float alpha = fade_ > 0 ? 1 - points_[i].age / fade_ : 0;
        Color4B col = c.color;
        // Alpha falls linearly with age: with a fade of 2 and an age of 0.5, a colour alpha of 200
        // becomes 150.
        col.a = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * c.color.a);
        // u runs from 0 at the oldest point to 1 at the newest. The early return guarantees n is
        // at least 2, so the divisor is not zero.
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        return Vertex{
            points_[i].position + normal * (half * side), {u, side > 0 ? 0.0f : 1.0f}, col};
    };
    // Five points make four segments and 24 vertices.
    for (size_t i = 0; i + 1 < n; ++i) {
        Vertex a0 = edge(i, -1), a1 = edge(i, 1), b0 = edge(i + 1, -1), b1 = edge(i + 1, 1);
        c.vertices.insert(c.vertices.end(), {a0, b0, b1, a0, b1, a1});
    }
    renderer.emit(std::move(c));
}

}  // namespace eng
