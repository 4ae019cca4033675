#pragma once
// A progress node shows part of a sprite by a percentage (0-100).
//  - Radial: the sector that starts at 12 o'clock and sweeps clockwise over
//    p x 3.6 degrees around the midpoint, emitted as triangles.
//  - Bar: per axis, with change rate r (0 or 1) and midpoint m (fractions of
//    the sprite), the shown fraction is f = 1 - r (1 - p / 100), over
//    [m - m f, m + (1 - m) f]; emitted as one quad.
// There is no reverse flag: a negative scale mirrors the drawing. The
// ProgressTo and ProgressFromTo actions run the percentage. Main thread only.
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/action.h"

namespace eng {

enum class ProgressType { Radial, Bar };

class ProgressNode : public Node {
public:
    // Null for a null sprite (one log line).
    static ProgressNode* create(Sprite* sprite);
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* sprite() const { return sprite_.get(); }
    void setType(ProgressType type) { type_ = type; }
    ProgressType type() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float percentage() const { return percent_; }
    // Fractions of the sprite; default (0.5, 0.5).
    void setMidpoint(Vec2 midpoint);
    Vec2 midpoint() const { return midpoint_; }
    // Bars only; each part 0 or 1 (default (1, 0)).
    void setBarChangeRate(Vec2 rate);
    Vec2 barChangeRate() const { return rate_; }

    // Bar: the shown part in fractions of the sprite (x, y, width, height).
    Rect barFractions() const;
    // Radial: the shown sector as a polygon in fractions of the sprite, the
    // midpoint first, then its boundary clockwise from 12 o'clock.
    std::vector<Vec2> radialPolygon() const;

    void draw(Renderer& renderer, const Affine& transform) override;

private:
    RefPtr<Sprite> sprite_;
    ProgressType type_ = ProgressType::Radial;
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 0};
};
using ProgressTimer = ProgressNode;

// Runs a progress node from its percentage at start to `percent`.
class ProgressTo : public IntervalAction {
public:
    static ProgressTo* create(double duration, float percent);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;  // null: absolute

    bool init(double duration, float percent);
    void startWithTarget(Ref* target) override;
    void update(double t) override;

protected:
    ProgressNode* node_ = nullptr;
    float from_ = 0;
    float to_ = 0;
};

class ProgressFromTo : public IntervalAction {
public:
    static ProgressFromTo* create(double duration, float from, float to);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;  // to -> from

    bool init(double duration, float from, float to);
    void startWithTarget(Ref* target) override;
    void update(double t) override;

private:
    ProgressNode* node_ = nullptr;
    float from_ = 0;
    float to_ = 0;
};

}  // namespace eng
