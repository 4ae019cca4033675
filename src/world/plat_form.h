#pragma once
// A walkable surface of the stage: the ground, floating boxes and polylines.
// Units stand on platforms, bump into their sides and may pass through them
// from the sides their flags name; a platform may travel back and forth
// along x or y and carries the units standing on it.
#include <string>
#include <vector>

#include "world/rect2d.h"

namespace zib {

// not built yet: platforms as scene-graph nodes of the stage with their
// decorations, triggers and behaviours (crushing, interaction); these are
// plain surfaces made in code.
class PlatForm {
public:
    enum MoveType { STILL = 0, MOVE_X = 1, MOVE_Y = 2 };
    // Types up to 6 are boxes (1 the ground); 7 and above are polylines.
    static constexpr int GROUND = 1;
    static constexpr int WALL = 3;
    static constexpr int POLYLINE = 9;

    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    // isThrough is read by its decimal digits: ...1 passes from below, a
    // tens digit from the right, a hundreds digit from the left, 1000-1999
    // also from above (then nothing can land on it). Polyline points are
    // given as the map draws them (y down) relative to (x, y). The speed is
    // in pixels per 1/60 s. name: for a wall of type 3 the side ("1" or
    // "-1") units may climb from, empty for both.
    PlatForm(float x, float y, float width, float height, int type, int isThrough = 0,
             int moveType = STILL, int speed = 0, int distance = 0, std::vector<Point> points = {},
             std::string name = {});

    const Rect2D& getBodyBox() const { return bodyBox_; }
    // With the travel of a moving platform.
    float x() const;
    float y() const;
    float width() const { return width_; }
    float height() const { return height_; }
    int type() const { return type_; }
    bool isPolyline() const { return type_ > 6; }
    bool isFloor() const { return type_ == GROUND; }
    const std::string& name() const { return name_; }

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
    // (speed, 0) or (0, speed): how far the platform moves in a frame.
    Point getMovePos();

    // The height of the walkable surface at a world x.
    float getYPos(float worldX) const;

    // One frame of travel (moving platforms).
    void update(float dt);

private:
    void placeBox();

    Rect2D bodyBox_;
    bool passFromBelow_ = false;
    bool passFromLeft_ = false;
    bool passFromRight_ = false;
    bool passFromAbove_ = false;
    float baseX_;
    float baseY_;
    float width_;
    float height_;
    int type_;
    std::string name_;
    // The polyline in local coordinates, y up.
    std::vector<Point> points_;
    mutable size_t cachedSegment_ = 0;
    bool enabled_ = true;
    int moveType_;
    int speed_;
    int distance_;
    int travel_ = 0;
    Point moveVector_;
    bool moving_;
};

}  // namespace zib
