// A unit's contact with the map's ground and platforms in one frame: the
// body box swept by the frame's movement is tested against each active
// platform, and the two contact records say where to put the unit.
#include <algorithm>
#include <cmath>
#include <string>

#include "unit/state_manager.h"
#include "unit/unit.h"
#include "world/game_scene.h"
#include "world/map.h"
#include "world/plat_form.h"

namespace zib {

namespace {

// How far a body may be tested up or down in one frame.
constexpr float kMaxSweep = 60.0f;
// Widening of a moving swept box, so an edge reached exactly touches.
constexpr float FLOAT_DELTA = 0.0001f;
// Units stand this far into a surface.
constexpr float kSink = 5.0f;
// A head bump counts this far above the body's top; feet this far below.
constexpr float kReach = 20.0f;
// Platforms wider than this are walls only near their edges.
constexpr float kNarrowWidth = 210.0f;
// On a wide platform only the 200 next to a side act as a wall: one spanning x 1000 to 1400 stops
// a body moving right while the body's right edge is below 1200.
constexpr float kWallBand = 200.0f;
constexpr float kWallInset = 2.0f;

bool movesTowardMinusX(const PlatForm& p) {
    return p.moveType() == PlatForm::MOVE_X && p.speed() < 0;
}
bool movesTowardPlusX(const PlatForm& p) {
    return p.moveType() == PlatForm::MOVE_X && p.speed() > 0;
}

// The side text a climbable wall names: "1" or "-1".
std::string sideText(float h) {
    return std::to_string(static_cast<int>(h));
}

}  // namespace

// Tests one platform in the order head, feet, walls and returns the first hit. For a foot hit the
// first value is the height to stand at; for a wall it is the side. A vertical hit that the caller
// skips returns empty at once and is not tried as a wall.
Unit::Contact Unit::intersectCheck(const Rect2D& body, const PlatForm& platform,
                                   const Rect2D& swept, bool skipH, bool skipV) const {
    const Rect2D& box = platform.getBodyBox();
    if (!swept.intersectsOrTouches(box)) return {};

    // Head: rising into a platform whose bottom is near the body's top.
    if (!platform.passFromBelow() && body.minY <= swept.minY && box.minY + kReach >= body.maxY)
        return skipV ? Contact{} : Contact{0.0f, 1.0f};

    // Feet.
    if (platform.type() != 2 && !platform.passFromAbove()) {
        const float unitX = getPositionX();
        // On a slope this height is taken under the place the unit moves to; top2 below takes it
        // under the place it comes from.
        const float top =
            platform.isPolyline() ? platform.getYPos(unitX + swept.minX - body.minX) : box.maxY;
        const PlatformContact& ground = *groundContact_;
        // Ground found earlier this frame wins over surfaces no higher than ground.y.
        if (!ground.contact || top > ground.y) {
            const float top2 = platform.isPolyline() ? platform.getYPos(unitX) : top;
            // Either the feet cross the surface, or they are at most 20 under it and not rising.
            // With a flat top at 100, feet going from 96 to 90 cross 95 and land; feet going from
            // 85 to 80 are lifted to 95; feet starting at 79 fail both tests.
            if ((body.minY >= top2 - kSink && top - kSink > swept.minY) ||
                (body.minY >= swept.minY && body.minY >= top2 - kReach))
                return skipV ? Contact{} : Contact{top - kSink, -1.0f};
        }
    }

    // Walls.
    if (skipH) return {};
    const bool narrow = platform.width() <= kNarrowWidth;
    if (!platform.passFromLeft() && (swept.minX >= body.minX || movesTowardMinusX(platform))) {
        const float edge = narrow ? box.maxX - kWallInset : box.minX + kWallBand;
        if (edge > body.maxX) return Contact{1.0f, 0.0f};
    }
    if (!platform.passFromRight() && (body.minX >= swept.minX || movesTowardPlusX(platform))) {
        const float edge = narrow ? box.minX + kWallInset : box.maxX - kWallBand;
        if (body.minX > edge) return Contact{-1.0f, 0.0f};
    }
    return {};
}

// Expects the physics to have moved p->x and p->y already while the unit's own position is still
// the old one: the difference is the movement tested here. With no physics, disabled physics or no
// map, both records keep their old values.
void Unit::checkPlatform(float dt) {
    UnitPhysics* p = physics_.get();
    if (!p || p->disabled) return;
    GameScene* world = getScene();
    Map* map = world ? world->getMap() : nullptr;
    if (!map) return;

    PlatformContact& ground = *groundContact_;
    PlatformContact& plat = *platformContact_;
    PlatForm* floor = map->getGroundPlatform();
    const Rect2D body = getBodyBox();
    ground.vdir = 0.0f;
    ground.contact = false;
    const bool multi = isHero() && world->isMultiPlatform();
    bool resolvedH = false;
    bool resolvedV = false;

    // Still on the platform it stands on: follow its surface.
    if (!isFly && p->vy <= 0.0f && standPlatform && standPlatform != floor &&
        standPlatform->isActive() &&
        !(ground.state == PlatformContact::JUST_JUMPED &&
          plat.state == PlatformContact::JUST_JUMPED) &&
        p->x >= standPlatform->x() && p->x <= standPlatform->x() + standPlatform->width()) {
        // Placing the unit on the surface here lets it walk down a slope without a frame in the
        // air. The early return leaves plat's contact, vdir and state as they were.
        plat.y = p->y = standPlatform->getYPos(p->x) - kSink;
        if (!multi) return;
        resolvedV = true;
    } else {
        onGround = false;
        standPlatform = nullptr;
    }

    // This frame's movement, at most kMaxSweep up or down.
    const float dx = p->x - getPositionX();
    float dy = p->isPaused() ? dt * p->vy : p->y - getPositionY();
    dy = std::clamp(dy, -kMaxSweep, kMaxSweep);
    Rect2D swept = body;
    swept.translate(dx, dy);
    if (dx != 0.0f) {
        swept.minX -= FLOAT_DELTA;
        swept.maxX += FLOAT_DELTA;
    }
    if (dy != 0.0f) {
        swept.minY -= FLOAT_DELTA;
        swept.maxY += FLOAT_DELTA;
    }

    // The ground.
    if (!resolvedV) {
        if (floor && dy <= 0.0f && swept.intersectsOrTouches(floor->getBodyBox())) {
            onGround = true;
            standPlatform = floor;
            ground.contact = true;
            ground.vdir = -1.0f;
            ground.y = floor->y() + floor->height() - kSink;
            // The platforms are then tested from the height the unit will have on the ground.
            swept.translate(0.0f, ground.y - swept.minY);
            // plat.contact still holds the earlier result here, which is why it is cleared only
            // further down.
            if (plat.contact && plat.state == PlatformContact::STANDING)
                ground.state = PlatformContact::STANDING;
        } else {
            ground.state = PlatformContact::NEW;
        }
    }

    plat.hdir = 0.0f;
    if (!resolvedV) {
        plat.contact = false;
        plat.vdir = 0.0f;
    }

    // Flying units pass the platforms unless they are knocked about.
    const int state = stateManager_->currentId();
    if (isFly && state != STATE_BE_HURT && state != STATE_LAND && state != STATE_FALL &&
        state != STATE_DIE) {
        plat.state = PlatformContact::NEW;
        return;
    }

    for (PlatForm* platform : map->getPlatforms()) {
        if (platform == standPlatform || !platform->isActive()) continue;
        const Contact r = intersectCheck(body, *platform, swept, resolvedH, resolvedV);
        if (r.none()) continue;
        // A unit that already stands takes a low edge as a step: with a top at 100, feet at 80 or
        // higher ignore the platform.
        if (multi && standPlatform && swept.minY >= platform->getBodyBox().maxY - kReach) continue;
        plat.contact = true;
        plat.platformType = platform->type();
        const Rect2D& box = platform->getBodyBox();
        bool setH = false;
        bool setV = false;
        if (r.v == -1.0f) {
            // Feet: r.h is the height to stand at.
            onGround = true;
            standPlatform = platform;
            plat.vdir = -1.0f;
            setV = true;
            if (platform->isPolyline()) {
                plat.y = p->y = r.h;
                if (ground.contact && ground.state == PlatformContact::STANDING)
                    plat.state = PlatformContact::STANDING;
            } else {
                plat.y = box.maxY + (getPositionY() - body.minY) - kSink;
            }
        } else {
            if (r.h == 1.0f) {
                plat.hdir = 1.0f;
                // Leaves the body 2 inside the wall, so the boxes still overlap in the next frame:
                // a wall starting at 500 and a body reaching 30 right of its position give 472.
                plat.x = box.minX - (body.maxX - getPositionX()) + kWallInset;
                setH = true;
            } else if (r.h == -1.0f) {
                plat.hdir = -1.0f;
                plat.x = box.maxX + (getPositionX() - body.minX) - kWallInset;
                setH = true;
            }
            if (r.v == 1.0f) {
                plat.vdir = 1.0f;
                plat.y = box.minY - (body.maxY - getPositionY()) - kSink;
                setV = true;
            }
        }
        if (!setH && !setV) continue;
        if (multi) {
            if (setH && !resolvedH) {
                // Moves the tested box to the corrected place, so the remaining platforms are
                // judged from there.
                swept.translate(plat.x - p->x, 0.0f);
                resolvedH = true;
            }
            if (setV && !resolvedV) {
                swept.translate(0.0f, plat.y - p->y);
                resolvedV = true;
            }
        }
        if (platform->type() == PlatForm::WALL) {
            // A wall without a name matches from both sides; one named "1" matches only when it
            // stands to the right of the unit.
            plat.sideMatches =
                platform->name().empty() || (setH && platform->name() == sideText(r.h));
            if (!plat.sideMatches && plat.state > PlatformContact::STANDING)
                plat.state = PlatformContact::NEW;
        }
        if (!multi || (resolvedH && resolvedV)) break;
    }

    // Standing needs a vertical contact, and without a contact the record starts again from NEW,
    // which also ends JUST_JUMPED.
    if (!plat.contact || (plat.vdir == 0.0f && plat.state == PlatformContact::STANDING))
        plat.state = PlatformContact::NEW;
}

// Drops the platform first, because checkPlatform would otherwise go on following the one from
// before the change.
void Unit::checkChangeMap(float dt) {
    onGround = false;
    standPlatform = nullptr;
    if (isHero() && physics_) physics_->vx = physics_->vy = 0.0f;
    checkPlatform(dt);
}

bool Unit::checkClimbState() const {
    const PlatformContact& plat = *platformContact_;
    return !groundContact_->contact && plat.contact &&
           (plat.state == PlatformContact::WALL || plat.state == PlatformContact::CLIMBING);
}

// Finds the height below the unit, which UnitSprite::updateShadow uses for the shadow. A top 10 to
// 100 below the unit is returned at once, in list order; other tops only compete for the highest.
// At y 300 a top of 250 ends the search, while 295 or 150 is only remembered.
float Unit::getBelowPlatFormPosy() const {
    if (standPlatform) return getPositionY();
    const GameScene* world = getScene();
    const Map* map = world ? world->getMap() : nullptr;
    if (!map) return getPositionY();
    const float y = getPositionY();
    const float x = getPositionX();
    float best =
        map->getGroundPlatform() ? std::trunc(map->getGroundPlatform()->getBodyBox().maxY) : 0.0f;
    for (const PlatForm* platform : map->getPlatforms()) {
        if (!platform->isActive()) continue;
        const Rect2D& box = platform->getBodyBox();
        if (x < box.minX || x > box.maxX || box.minY > y) continue;
        const float top = std::trunc(platform->getYPos(x));
        if (!platform->isPolyline() && top > y + 10.0f) continue;
        if (top <= y - 10.0f && top >= y - 100.0f) return top;
        if (top <= y && top > best) best = top;
    }
    return best;
}

}  // namespace zib
