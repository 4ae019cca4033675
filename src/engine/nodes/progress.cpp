/*
 * Turns a percentage into cut-down geometry over a sprite and animates that percentage over time.
 * barFractions() and radialPolygon() work in fractions of the unit square; draw() scales them by
 * the content size and samples the sprite's quad at the same fractions. Texture, blend and tint
 * are read from the sprite at each draw, while the size is taken when the sprite is set. Both
 * actions write through setPercentage(), so its clamping covers them too.
 */
#include "engine/nodes/progress.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace eng {

ProgressNode* ProgressNode::create(Sprite* sprite) {
    return createAuto<ProgressNode>(sprite);
}

bool ProgressNode::init(Sprite* sprite) {
    if (!Node::init()) return false;
    if (!sprite) {
        ENG_LOGW("progress", "a progress node needs a sprite");
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressNode::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->contentSize() : Size{});
}

// NaN would pass through std::clamp, so non-finite input is caught first; infinity therefore gives
// 0, not 100.
void ProgressNode::setPercentage(float percent) {
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
}

void ProgressNode::setMidpoint(Vec2 m) {
    midpoint_ = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)};
}

void ProgressNode::setBarChangeRate(Vec2 r) {
    rate_ = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)};
}

// At 25% with rate (1, 0) and midpoint (0.5, 0.5), fx is 0.25 and fy is 1, giving x from 0.375 to
// 0.625 over the full height. A midpoint of 0 or 1 pins that edge, so the bar grows from one side.
Rect ProgressNode::barFractions() const {
    float p = percent_ / 100.0f;
    float fx = 1 - rate_.x * (1 - p), fy = 1 - rate_.y * (1 - p);
    float x0 = midpoint_.x - midpoint_.x * fx, x1 = midpoint_.x + (1 - midpoint_.x) * fx;
    float y0 = midpoint_.y - midpoint_.y * fy, y1 = midpoint_.y + (1 - midpoint_.y) * fy;
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
// Where the ray from m in direction d (|d| > 0) leaves the unit square.
Vec2 exitPoint(Vec2 m, Vec2 d) {
    // The nearest edge along the ray wins. Components within 1e-7 of zero are skipped, as they
    // would divide by almost nothing.
    float t = 1e30f;
    if (d.x > 1e-7f) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -m.y / d.y);
    Vec2 p = m + d * t;
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}
// The clockwise angle from 12 o'clock of a point seen from m, in [0, 360).
float clockAngle(Vec2 m, Vec2 p) {
    // Passing x before y to atan2 measures clockwise from the +y axis. From the centre, (1, 1) is
    // at 45 degrees and (0, 1) comes out as -45, which wraps to 315.
    float a = std::atan2(p.x - m.x, p.y - m.y) * 180.0f / 3.14159265358979f;
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

// At 50% from the centre the sweep is 180 degrees: the corners at 45 and 135 are passed, those at
// 225 and 315 are not, and the result is (0.5, 0.5), (0.5, 1), (1, 1), (1, 0), (0.5, 0).
std::vector<Vec2> ProgressNode::radialPolygon() const {
    std::vector<Vec2> poly;
    if (percent_ <= 0) return poly;
    Vec2 m = midpoint_;
    float sweep = percent_ * 3.6f;
    poly.push_back(m);
    poly.push_back(exitPoint(m, {0, 1}));
    // The square's corners passed on the way, in clockwise order from 12.
    struct Corner {
        Vec2 p;
        float angle;
    } corners[4];
    Vec2 cs[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (int i = 0; i < 4; ++i) corners[i] = {cs[i], clockAngle(m, cs[i])};
    std::sort(std::begin(corners), std::end(corners),
              [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    // A corner at angle 0 lies straight above the midpoint or on it, so it is already in the
    // polygon.
    for (const auto& c : corners)
        if (c.angle > 0 && c.angle < sweep) poly.push_back(c.p);
    // A full turn ends on the start point itself, so the fan closes without trigonometric
    // rounding.
    if (sweep >= 360.0f) {
        poly.push_back(exitPoint(m, {0, 1}));
    } else {
        float r = sweep * 3.14159265358979f / 180.0f;
        poly.push_back(exitPoint(m, {std::sin(r), std::cos(r)}));
    }
    return poly;
}

void ProgressNode::draw(Renderer& renderer, const Affine& transform) {
    if (!sprite_ || !sprite_->texture() || percent_ <= 0) return;
    const Size& size = contentSize();
    const Quad& q = sprite_->quad();
    RenderCommand c;
    fillCommand(c, type_ == ProgressType::Bar ? CommandKind::QuadList : CommandKind::Triangles,
                transform);
    if (!programState() && sprite_->programState()) {
        // The node's own program wins; else the sprite's shows.
        c.programId = sprite_->program()->id();
        c.uniforms = sprite_->programState()->values();
    }
    c.blend = sprite_->blendFunc();
    c.textureId = sprite_->texture()->id();
    c.textureRect = sprite_->textureRect();
    c.textureFlippedY = sprite_->texture()->flippedY();
    if (SpriteFrame* f = sprite_->spriteFrame()) c.frameName = f->name();
    // c.color still holds what fillCommand() put there, so it must be multiplied into the sprite's
    // tint before it is replaced. A channel of 200 under 128 gives 200 * 128 / 255 = 100.
    Color4B sc = sprite_->displayedColor();
    Color4B color{static_cast<uint8_t>(sc.r * c.color.r / 255),
                  static_cast<uint8_t>(sc.g * c.color.g / 255),
                  static_cast<uint8_t>(sc.b * c.color.b / 255),
                  static_cast<uint8_t>(sprite_->displayedOpacity() * c.color.a / 255)};
    c.color = color;
    auto vertexAt = [&](Vec2 f) {
        return Vertex{{f.x * size.width, f.y * size.height}, quadTexCoordAt(q, f.x, f.y), color};
    };
    if (type_ == ProgressType::Bar) {
        Rect r = barFractions();
        c.vertices = {vertexAt({r.minX(), r.minY()}), vertexAt({r.maxX(), r.minY()}),
                      vertexAt({r.minX(), r.maxY()}), vertexAt({r.maxX(), r.maxY()})};
        c.rect = {r.minX() * size.width, r.minY() * size.height, r.size.width * size.width,
                  r.size.height * size.height};
    } else {
        auto poly = radialPolygon();
        // Fans out from the midpoint: n points give n - 2 triangles, so the five points of a
        // centred 50% sweep become three.
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            c.vertices.push_back(vertexAt(poly[0]));
            c.vertices.push_back(vertexAt(poly[i]));
            c.vertices.push_back(vertexAt(poly[i + 1]));
        }
        c.rect = {0, 0, size.width, size.height};
    }
    renderer.emit(std::move(c));
}

// ---- Actions ---------------------------------------------------------------

namespace {
// A null target gives null silently, a wrong type also logs; either way update() then changes
// nothing.
ProgressNode* asProgress(Ref* target) {
    auto* p = dynamic_cast<ProgressNode*>(target);
    if (target && !p) ENG_LOGW("actions", "a progress action was run on a node that is not one");
    return p;
}
}  // namespace

ProgressTo* ProgressTo::create(double duration, float percent) {
    return createAuto<ProgressTo>(duration, percent);
}
bool ProgressTo::init(double duration, float percent) {
    to_ = percent;
    return initWithDuration(duration);
}
ProgressTo* ProgressTo::clone() const {
    return withTagOf(ProgressTo::create(duration_, to_));
}
ProgressTo* ProgressTo::reverse() const {
    ENG_LOGW("actions", "ProgressTo has no reverse");
    return nullptr;
}
void ProgressTo::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    node_ = asProgress(target);
    if (node_) from_ = node_->percentage();
}
// From 20 to 80, t = 0.25 sets 35. An end value above 100 is clamped at each step, so 80 to 120
// already shows 100 at t = 0.5.
void ProgressTo::update(double t) {
    if (node_) node_->setPercentage(static_cast<float>(from_ + (to_ - from_) * t));
}

ProgressFromTo* ProgressFromTo::create(double duration, float from, float to) {
    return createAuto<ProgressFromTo>(duration, from, to);
}
bool ProgressFromTo::init(double duration, float from, float to) {
    from_ = from;
    to_ = to;
    return initWithDuration(duration);
}
ProgressFromTo* ProgressFromTo::clone() const {
    return withTagOf(ProgressFromTo::create(duration_, from_, to_));
}
ProgressFromTo* ProgressFromTo::reverse() const {
    return ProgressFromTo::create(duration_, to_, from_);
}
// Unlike ProgressTo, this does not read the node's current percentage; the first update() replaces
// it.
void ProgressFromTo::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    node_ = asProgress(target);
}
void ProgressFromTo::update(double t) {
    if (node_) node_->setPercentage(static_cast<float>(from_ + (to_ - from_) * t));
}

}  // namespace eng
