#pragma once
// A walkable surface of the stage: the ground, floating boxes, slopes and
// polylines, each a scene-graph node of the battle layer. Units stand on
// platforms, bump into their sides and may pass through them from the sides
// their flags name; a platform may travel back and forth along x or y
// (carrying the units on it), wait for the hero to land on or touch it
// before it starts, and carry a behaviour: crushing (it fades and returns
// on a timer) or interaction (it vanishes for a while after the hero lands
// on it). The stage makes platforms from the tile map's "plat" objects; the
// battle world steps the moving ones, a still one with a behaviour steps
// itself on its node's scheduler. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/core/node.h"
#include "world/rect2d.h"

namespace skel {
class SkeletonNode;
}

namespace zib {

class PlatFormBehavior;

class PlatForm : public eng::Node {
public:
    enum MoveType { STILL = 0, MOVE_X = 1, MOVE_Y = 2 };
    // Types up to 6 are boxes (1 the ground, 3 a climbable wall); 7 a
    // rising slope, 8 a falling one, 9 a polyline.
    static constexpr int GROUND = 1;
    static constexpr int WALL = 3;
    static constexpr int RISING_SLOPE = 7;
    static constexpr int FALLING_SLOPE = 8;
    static constexpr int POLYLINE = 9;
    // "heroTrigger": when a moving platform starts.
    enum TriggerMode { TRIGGER_NONE = 0, TRIGGER_LAND = 1, TRIGGER_TOUCH = 2 };
    // "behavior".
    enum BehaviorKind { BEHAVIOR_PLAIN = 0, BEHAVIOR_CRUSH = 1, BEHAVIOR_INTERACTION = 2 };

    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    // From a "plat" object of the tile map: "x", "y", "width", "height",
    // "type", "isThrough", "moveType", "speed", "distance", "res", "var",
    // "polylinePoints", "behavior", "heroTrigger", "behaviorParams"; its
    // "name" names the node. Numbers that do not read as numbers read 0.
    // Autoreleased.
    static PlatForm* create(const eng::ValueMap& object);
    // The same from values, with a plain behaviour that moves from the start.
    // Autoreleased.
    static PlatForm* create(float x, float y, float width, float height, int type, int isThrough,
                            int moveType, int speed, int distance, const std::string& res,
                            std::vector<Point> points, const std::string& var);

    // A platform made in code (stages built without a tile map, tests); it
    // starts with one reference, its maker's. isThrough is read by its
    // decimal digits: ...1 passes from below, a tens digit from the right, a
    // hundreds digit from the left, 1000-1999 also from above (then nothing
    // can land on it); slopes and polylines pass from below and the sides.
    // Polyline points are given as the map draws them (y down) relative to
    // (x, y). The speed is in pixels per 1/60 s. name: for a wall of type 3
    // the side ("1" or "-1") units may climb from, empty for both.
    PlatForm(float x, float y, float width, float height, int type, int isThrough = 0,
             int moveType = STILL, int speed = 0, int distance = 0, std::vector<Point> points = {},
             std::string name = {});
    PlatForm();
    ~PlatForm() override;
    using eng::Node::init;

    bool initWithData(float x, float y, float width, float height, int type, int isThrough,
                      int moveType, int speed, int distance, const std::string& res,
                      std::vector<Point> points, const std::string& var);

    const Rect2D& getBodyBox() const { return bodyBox_; }
    // With the travel of a moving platform.
    float x() const;
    float y() const;
    float width() const { return width_; }
    float height() const { return height_; }
    int type() const { return type_; }
    bool isPolyline() const { return type_ > 6; }
    bool isFloor() const { return type_ == GROUND; }
    const std::string& var() const { return var_; }
    // Local points, y up, the lowest at 0 (slopes and polylines).
    const std::vector<Point>& points() const { return points_; }

    // A disabled platform carries no unit (a crushed or vanished one).
    bool isActive() const { return enabled_; }
    void setActive(bool on) { enabled_ = on; }
    bool passFromBelow() const { return passFromBelow_; }
    bool passFromLeft() const { return passFromLeft_; }
    bool passFromRight() const { return passFromRight_; }
    bool passFromAbove() const { return passFromAbove_; }

    int moveType() const { return moveType_; }
    bool isMove() const { return moveType_ != STILL; }
    // The current travel direction's step per frame (its sign the direction).
    int speed() const { return speed_; }
    int distance() const { return distance_; }
    int travel() const { return travel_; }
    // (speed, 0) or (0, speed): how far the platform moves this frame, so
    // what it carries; (0, 0) while it waits for its trigger.
    Point getMovePos();
    int triggerMode() const { return triggerMode_; }
    void setTriggerMode(int mode) { triggerMode_ = mode; }
    // Travel advances only while set.
    bool isMoving() const { return moving_; }
    void setMoving(bool on) { moving_ = on; }

    // The height of the walkable surface at a world x.
    float getYPos(float worldX) const;

    // The base position (the travel is kept): node and body box follow.
    using eng::Node::setPosition;
    void setPosition(float x, float y);

    // One frame: the behaviour, then the travel of a moving platform.
    void update(float dt) override;

    // The decoration "res" names, or null.
    skel::SkeletonNode* getSkeleton() const { return skeleton_; }
    // Always present.
    PlatFormBehavior* getBehavior() const { return behavior_.get(); }
    void setBehavior(std::unique_ptr<PlatFormBehavior> behavior);

private:
    void placeBox(float px, float py);

    Rect2D bodyBox_;
    bool passFromBelow_ = false;
    bool passFromLeft_ = false;
    bool passFromRight_ = false;
    bool passFromAbove_ = false;
    float baseX_ = 0.0f;
    float baseY_ = 0.0f;
    float width_ = 1.0f;
    float height_ = 1.0f;
    int type_ = 0;
    std::string var_;
    // The polyline in local coordinates, y up.
    std::vector<Point> points_;
    mutable size_t cachedSegment_ = 0;
    bool enabled_ = true;
    int triggerMode_ = TRIGGER_NONE;
    int moveType_ = STILL;
    int speed_ = 0;
    int distance_ = 0;
    int travel_ = 0;
    // A child of the platform.
    skel::SkeletonNode* skeleton_ = nullptr;
    Point moveVector_;
    std::unique_ptr<PlatFormBehavior> behavior_;
    bool moving_ = true;
};

}  // namespace zib
