/*
 * Builds a walkable surface from map values or from code and moves it along one axis. Creation
 * goes through initWithData, which turns the given numbers into a base position, a size, pass
 * flags and, for slopes and polylines, local points with y up. The position is that base plus an
 * integer travel; update steps the behaviour, advances the travel and places node and body box
 * from the sum. getYPos uses the same base and travel to find the surface height under a world x.
 */
#include "world/plat_form.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/game_context.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/shape.h"
#include "skeleton/skeleton_node.h"
#include "world/plat_form_behavior.h"

namespace zib {

namespace {

constexpr const char* kTag = "platform";
// Travel and steps are held to this many pixels: far past any stage, and
// far enough from the int range that a step never overflows the travel.
constexpr int kMaxTravel = 1 << 24;

double frameInterval() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->animationInterval() : 1.0 / 60.0;
}

std::unique_ptr<PlatFormBehavior> makeBehavior(int kind, PlatForm* platform) {
    switch (kind) {
        case PlatForm::BEHAVIOR_CRUSH:
            return std::make_unique<CrushPlatFormBehavior>(platform);
        case PlatForm::BEHAVIOR_INTERACTION:
            return std::make_unique<InteractionPlatFormBehavior>(platform);
        default:
            return std::make_unique<PlatFormBehavior>(platform);
    }
}

}  // namespace

PlatForm* PlatForm::create(const eng::ValueMap& object) {
    std::vector<Point> points;
    for (const eng::Value& p : object.at("polylinePoints").asValueVector()) {
        const eng::ValueMap& point = p.asValueMap();
        points.push_back({point.at("x").asFloat(), point.at("y").asFloat()});
    }
    auto* platform = new PlatForm();
    if (!platform->initWithData(object.at("x").asFloat(), object.at("y").asFloat(),
                                object.at("width").asFloat(), object.at("height").asFloat(),
                                object.at("type").asInt(), object.at("isThrough").asInt(),
                                object.at("moveType").asInt(), object.at("speed").asInt(),
                                object.at("distance").asInt(), object.at("res").asString(),
                                std::move(points), object.at("var").asString())) {
        delete platform;
        return nullptr;
    }
    platform->setName(object.at("name").asString());
    platform->autorelease();
    // Stored before the behaviour's init, which reads the mode to decide whether it needs a
    // landing listener.
    platform->triggerMode_ = object.at("heroTrigger").asInt();
    platform->behavior_ = makeBehavior(object.at("behavior").asInt(), platform);
    if (!platform->behavior_->init(object.at("behaviorParams").asString()))
        ENG_LOGW(kTag, "platform \"%s\": its behaviour cannot start from \"%s\"",
                 platform->name().c_str(), object.at("behaviorParams").asString().c_str());
    // Decided after the behaviour's init because the interaction behaviour sets TRIGGER_LAND
    // there: such a platform waits for a landing even when "heroTrigger" is 0.
    platform->moving_ = platform->triggerMode_ == TRIGGER_NONE;
    return platform;
}

PlatForm* PlatForm::create(float x, float y, float width, float height, int type, int isThrough,
                           int moveType, int speed, int distance, const std::string& res,
                           std::vector<Point> points, const std::string& var) {
    auto* platform = new PlatForm();
    if (!platform->initWithData(x, y, width, height, type, isThrough, moveType, speed, distance,
                                res, std::move(points), var)) {
        delete platform;
        return nullptr;
    }
    platform->autorelease();
    return platform;
}

PlatForm::PlatForm() = default;

PlatForm::PlatForm(float x, float y, float width, float height, int type, int isThrough,
                   int moveType, int speed, int distance, std::vector<Point> points,
                   std::string name) {
    initWithData(x, y, width, height, type, isThrough, moveType, speed, distance, std::string(),
                 std::move(points), std::string());
    setName(name);
}

PlatForm::~PlatForm() {
    // The behaviour's listener leaves the hero before the platform's fields go.
    behavior_.reset();
}

bool PlatForm::initWithData(float x, float y, float width, float height, int type, int isThrough,
                            int moveType, int speed, int distance, const std::string& res,
                            std::vector<Point> points, const std::string& var) {
    if (!eng::Node::init()) return false;
    baseX_ = x;
    baseY_ = y;
    // Width and height are at least 1; for a polyline, getYPos takes a height of exactly 1 as a
    // flat line at y().
    width_ = std::max(width, 1.0f);
    height_ = std::max(height, 1.0f);
    type_ = type;
    moveType_ = moveType;
    // The step is per frame: at 1/45 s a frame covers more of a second.
    const double step = static_cast<double>(speed) * frameInterval() * 60.0;
    if (std::fabs(step) > kMaxTravel || std::abs(static_cast<int64_t>(distance)) > kMaxTravel)
        ENG_LOGW(kTag, "platform speed %d or distance %d is beyond %d pixels; held to it", speed,
                 distance, kMaxTravel);
    // The clamp comes first so that the value fits an int, then the cast drops the fraction: speed
    // 3 at 1/45 s is 3 / 45 * 60 = 4 pixels a frame, while speed 2 gives 2.67 and is held as 2.
    speed_ = static_cast<int>(std::clamp(step, -double(kMaxTravel), double(kMaxTravel)));
    distance_ = std::clamp(distance, -kMaxTravel, kMaxTravel);
    travel_ = 0;
    cachedSegment_ = 0;
    var_ = var;
    enabled_ = true;
    if (!behavior_) behavior_ = std::make_unique<PlatFormBehavior>(this);

    if (!res.empty()) {
        skeleton_ = ResourceManager::instance().makeSkeletonAnimation(res, 0);
        if (skeleton_) {
            if (GameContext::gameScheduler) skeleton_->setScheduler(GameContext::gameScheduler);
            skeleton_->setAnimation(0, res, true);
            addChild(skeleton_);
        } else {
            ENG_LOGW(kTag, "platform skeleton \"%s\" is missing", res.c_str());
        }
    }

    if (type_ == 0 && !points.empty()) type_ = POLYLINE;
    if (!isPolyline()) {
        // The digits are tested separately: 110 passes from the right and the left, 1011 from
        // below, the right and above. Only a units digit of 1 opens the way from below, while a
        // nonzero tens or hundreds digit opens its side.
        passFromBelow_ = isThrough % 10 == 1;
        passFromRight_ = isThrough % 100 > 9;
        passFromLeft_ = isThrough % 1000 > 99;
        passFromAbove_ = isThrough >= 1000 && isThrough < 2000;
    } else {
        passFromBelow_ = passFromLeft_ = passFromRight_ = true;
        passFromAbove_ = false;
        if (points.empty()) {
            // Given as drawn (y down), like map points.
            if (type_ == RISING_SLOPE) points = {{0, 0}, {width, -height}};
            if (type_ == FALLING_SLOPE) points = {{0, -height}, {width, 0}};
        }
        // Flips the points to y up and shifts them so that none lies below local 0. Drawn heights
        // 0, 20, -30 become 0, -20, 30; the lowest is -20, so the base drops by 20, the points
        // become 20, 0, 50 and a height of 30 grows to 50. World heights do not change, since base
        // and points move by opposite amounts.
        float lowest = 0.0f;
        points_.clear();
        for (const Point& p : points) {
            Point q{p.x, -p.y};
            width_ = std::max(width_, q.x);
            height_ = std::max(height_, q.y);
            lowest = std::min(lowest, q.y);
            points_.push_back(q);
        }
        if (lowest < 0.0f) {
            baseY_ += lowest;
            for (Point& p : points_) p.y -= lowest;
            height_ -= lowest;
        }
    }

    eng::Node::setPosition(eng::Vec2{baseX_, baseY_});
    setContentSize(eng::Size{width_, height_});
    placeBox(baseX_, baseY_);

    if (option::visualbox) {
        if (eng::ShapeNode* debug = eng::ShapeNode::create()) {
            if (points_.size() < 2) {
                debug->drawRect({0.0f, 0.0f}, {width_, height_},
                                eng::Color4F(0.0f, 1.0f, 0.0f, 1.0f));
            } else {
                std::vector<eng::Vec2> line;
                for (const Point& p : points_) line.push_back({p.x, p.y});
                debug->drawPoly(line, false, eng::Color4F(1.0f, 0.6f, 0.0f, 1.0f));
            }
            addChild(debug);
        }
    }
    return true;
}

// Null is ignored, so the present behaviour stays. The new one's init is not run here, and the
// trigger mode and moving_ are left as they are.
void PlatForm::setBehavior(std::unique_ptr<PlatFormBehavior> behavior) {
    if (behavior) behavior_ = std::move(behavior);
}

float PlatForm::x() const {
    return baseX_ + (moveType_ == MOVE_X ? travel_ : 0);
}

float PlatForm::y() const {
    return baseY_ + (moveType_ == MOVE_Y ? travel_ : 0);
}

PlatForm::Point PlatForm::getMovePos() {
    // A platform still waiting for its trigger does not move, so it carries
    // nothing: a mob on a platform the hero has not started stays put.
    const float step = moving_ ? static_cast<float>(speed_) : 0.0f;
    moveVector_ = moveType_ == MOVE_X ? Point{step, 0.0f} : Point{0.0f, step};
    return moveVector_;
}

// A box answers its top everywhere; a slope interpolates between the two points around worldX. The
// search starts at the segment of the last hit, so this const method still writes cachedSegment_.
float PlatForm::getYPos(float worldX) const {
    if (!isPolyline()) return y() + height_;
    if (height_ == 1.0f || points_.size() < 2) return y();
    const float d = worldX - x();
    size_t i = std::min(cachedSegment_, points_.size() - 2);
    // Walk from the segment found last time toward d.
    if (d < points_[i].x) {
        while (i > 0 && d < points_[i].x) --i;
    } else {
        while (i + 2 < points_.size() && d > points_[i + 1].x) ++i;
    }
    const Point& a = points_[i];
    const Point& b = points_[i + 1];
    if (a.x <= d && d <= b.x) {
        // A vertical segment has no width to divide by; t = 0 then yields a's height whether the
        // segment goes up or down.
        float t = b.x > a.x ? (d - a.x) / (b.x - a.x) : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        // The height is measured up from the lower end, so a falling segment mirrors t: from (0,
        // 50) to (100, 0) at d = 25, t turns from 0.25 into 0.75 and the local height is 37.5.
        if (a.y > b.y) t = 1.0f - t;
        cachedSegment_ = i;
        return y() + std::min(a.y, b.y) + std::fabs(b.y - a.y) * t;
    }
    if (d < points_.front().x) return y() + points_.front().y;
    if (d > points_.back().x) return y() + points_.back().y;
    // Reached when the walk ended on a segment that does not hold d, as can happen with points
    // whose x does not ascend.
    return y() + height_;
}

void PlatForm::setPosition(float x, float y) {
    if (moveType_ == MOVE_X) x -= static_cast<float>(travel_);
    if (moveType_ == MOVE_Y) y -= static_cast<float>(travel_);
    baseX_ = x;
    baseY_ = y;
    eng::Node::setPosition(eng::Vec2{x, y});
    placeBox(x, y);
}

// The behaviour runs first, so a touch that triggers the platform already moves it in this frame.
void PlatForm::update(float dt) {
    if (behavior_) behavior_->update(dt);
    if (moving_ && moveType_ != STILL) {
        // With speed 30 and distance 100 the travel runs 30, 60, 90, 100, then 70, 40, 10, 0 and
        // out again: an overshoot is cut to the end and the speed changes sign.
        travel_ += speed_;
        if (travel_ >= distance_) {
            travel_ = distance_;
            speed_ = -speed_;
        } else if (travel_ <= 0) {
            travel_ = 0;
            speed_ = -speed_;
        }
    }
    // The base loses its fraction here, so node and box sit on whole pixels: base 10.7 with travel
    // 5 gives 15, while x() answers 15.7. A still platform's travel stays 0, so adding it to y
    // changes nothing.
    const float px = std::trunc(baseX_) + (moveType_ == MOVE_X ? travel_ : 0);
    const float py = std::trunc(baseY_) + (moveType_ == MOVE_X ? 0 : travel_);
    eng::Node::setPosition(eng::Vec2{px, py});
    placeBox(px, py);
}

void PlatForm::placeBox(float px, float py) {
    bodyBox_ = Rect2D{px, py, px + width_, py + height_};
}

}  // namespace zib
