#pragma once
// A motion streak: the path the node's position took, fading out over a
// time. A point is added when the position moved at least the minimum
// segment from the last one; points older than the fade time go. The node
// updates itself every frame while running unless auto update is off, in
// which case its owner drives it with setPosition and update(dt). Points are
// in the parent's space. Main thread only.
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/render/texture.h"

namespace eng {

class Trail : public Node {
public:
    struct Point {
        Vec2 position;
        float age = 0;
    };

    // A missing texture file leaves the trail untextured (one log line).
    static Trail* create(float fade, float minSegment, float stroke, const Color3B& color,
                         const std::string& textureFile);
    static Trail* create(float fade, float minSegment, float stroke, const Color3B& color,
                         Texture* texture);
    bool init(float fade, float minSegment, float stroke, const Color3B& color, Texture* texture);

    void setAutoUpdate(bool on);
    bool isAutoUpdate() const { return autoUpdate_; }
    void update(float dt) override;
    void reset() { points_.clear(); }

    const std::vector<Point>& points() const { return points_; }
    float fadeTime() const { return fade_; }
    float minSegment() const { return minSegment_; }
    float strokeWidth() const { return stroke_; }
    Texture* texture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }

    void onEnter() override;
    void draw(Renderer& renderer, const Affine& transform) override;

private:
    float fade_ = 1;
    float minSegment_ = 1;
    float stroke_ = 1;
    RefPtr<Texture> texture_;
    bool autoUpdate_ = true;
    std::vector<Point> points_;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};
using MotionStreak = Trail;

}  // namespace eng
