#pragma once
// How a projectile moves, by its record's "behavior": 0 straight, 1 aimed at
// the owner's nearest enemy, 2 in place, 3 ballistic, 4 following a target
// from above before it strikes. The projectile owns its behaviour.
#include "unit/unit.h"
#include "world/vector3.h"

namespace zib {

class Projectile;

class ProjectileBehavior {
public:
    // The behaviour of that id; null for an unknown one (the projectile
    // then does not move).
    static std::unique_ptr<ProjectileBehavior> make(int behavior);

    virtual ~ProjectileBehavior() = default;
    // Speeds and range from the record; a vertical speed tilts the display.
    virtual void init(Projectile* projectile);
    // Straight: x by speed in the facing direction, y by ySpeed, y within 0
    // and "ylimit" (when set); the range travelled destroys.
    virtual void update(float dt);

    float speed() const { return speed_; }
    float ySpeed() const { return ySpeed_; }
    int range() const { return range_; }
    float travelled() const { return travelled_; }

protected:
    Projectile* projectile_ = nullptr;
    float speed_ = 0.0f;
    float ySpeed_ = 0.0f;
    int range_ = 0;
    float travelled_ = 0.0f;
};

// Toward the owner's nearest enemy's position + (0, 100, 0), along the
// angle at a steady speed, whatever the facing; the range from the start
// destroys. Without an enemy it flies straight.
class AimTargetProjectileBehavior : public ProjectileBehavior {
public:
    void init(Projectile* projectile) override;
    void update(float dt) override;
    bool hasTarget() const { return aimed_; }
    float angle() const { return angle_; }

private:
    bool aimed_ = false;
    float angle_ = 0.0f;
    Vector3 start_;
};

// Stays; its trace time (-1 for ever) destroys.
class InPlaceProjectileBehavior : public ProjectileBehavior {
public:
    void init(Projectile* projectile) override;
    void update(float dt) override;

private:
    float left_ = 0.0f;
};

// Ballistic: gravity less 600 while falling; leaving the map destroys.
class ProjectileBehaviorWithPhysics : public ProjectileBehavior {
public:
    static constexpr float FALL_RELIEF = 600.0f;
    void init(Projectile* projectile) override;
    void update(float dt) override;

private:
    float facingSign_ = 1.0f;
};

// Follows the owner's nearest enemy for "behaviorParams" seconds, held at
// most at the ground's height, then fires 1.0 s later; a dead owner ends it.
class ProjectileBehaviorSkyFollow : public ProjectileBehavior {
public:
    static constexpr float FIRE_DELAY = 1.0f;
    void init(Projectile* projectile) override;
    void update(float dt) override;
    float followTime() const { return followTime_; }
    float fireCountdown() const { return fireCountdown_; }

private:
    UnitRef target_;
    float followTime_ = 0.0f;
    float fireCountdown_ = 0.0f;
};

}  // namespace zib
