/*
 * Moves projectiles frame by frame and ends their flight by calling destroy() on them. A number
 * from the record picks the strategy object; init then links it to its projectile and copies
 * speeds and range, and update advances the position by the frame time. The derived inits run the
 * base init first, because it sets projectile_, which the updates use without a null check.
 * Rotation is set in init alone, so the display node must exist by then to be tilted.
 */
#include "unit/projectile_behavior.h"

#include <cmath>
#include <cstdlib>

#include "data/game_options.h"
#include "data/projectile_data.h"
#include "engine/core/node.h"
#include "unit/projectile.h"
#include "world/game_scene.h"
#include "world/map.h"

namespace zib {

namespace {

// Degrees in one radian: atan2 gives radians, while the display node is turned in degrees.
constexpr float kDegrees = 57.29578f;
// The aim point stands this much above the target's position.
constexpr float kAimHeight = 100.0f;
// Without a map to leave, a falling projectile ends this far below 0.
constexpr float kLowestFall = -10000.0f;

}  // namespace

std::unique_ptr<ProjectileBehavior> ProjectileBehavior::make(int behavior) {
    switch (behavior) {
        case 0:
            return std::make_unique<ProjectileBehavior>();
        case 1:
            return std::make_unique<AimTargetProjectileBehavior>();
        case 2:
            return std::make_unique<InPlaceProjectileBehavior>();
        case 3:
            return std::make_unique<ProjectileBehaviorWithPhysics>();
        case 4:
            return std::make_unique<ProjectileBehaviorSkyFollow>();
        default:
            return nullptr;
    }
}

void ProjectileBehavior::init(Projectile* projectile) {
    projectile_ = projectile;
    const ProjectileData& d = projectile->getData();
    speed_ = static_cast<float>(d.speed);
    ySpeed_ = static_cast<float>(d.yspeed);
    range_ = d.range;
    travelled_ = 0.0f;
    // A speed of 300 with a yspeed of 300 gives 45 degrees, set as -45 when facing right and as 45
    // otherwise. Level flight leaves the rotation alone.
    if (ySpeed_ != 0.0f) {
        if (eng::Node* node = projectile->display()) {
            float degrees = std::atan2(ySpeed_, speed_) * kDegrees;
            if (projectile->getFacing() == Object::FACING_RIGHT) degrees = -degrees;
            node->setRotation(degrees);
        }
    }
}

void ProjectileBehavior::update(float dt) {
    Projectile* p = projectile_;
    const float dx = speed_ * dt * static_cast<float>(p->getFacing());
    float y = p->getPositionY() + ySpeed_ * dt;
    if (y < 0.0f) y = 0.0f;
    const int ylimit = p->getData().ylimit;
    if (ylimit != 0 && y > static_cast<float>(ylimit)) y = static_cast<float>(ylimit);
    p->setX(p->getPositionX() + dx);
    p->setY(y);
    // The horizontal step alone counts toward the range, and without its sign, so facing left uses
    // it up too. At speed 600 and 60 frames a second that is 10 a frame, and a range of 300 lasts
    // about 30 frames.
    travelled_ += std::fabs(speed_ * dt);
    if (travelled_ >= static_cast<float>(range_)) p->destroy();
}

// ---- Aimed --------------------------------------------------------------------------------

void AimTargetProjectileBehavior::init(Projectile* projectile) {
    ProjectileBehavior::init(projectile);
    Unit* owner = projectile->getOwner();
    Unit* target = owner ? owner->findNearestEnemy() : nullptr;
    if (!target) return;
    aimed_ = true;
    start_ = projectile->getPosition();
    const float ax = target->getPositionX();
    const float ay = target->getPositionY() + kAimHeight;
    // The target is read once, here: a target that moves later is not chased. The angle is a world
    // angle, so it already holds left and right.
    angle_ = std::atan2(ay - start_.y, ax - start_.x);
    if (eng::Node* node = projectile->display()) {
        const float degrees = angle_ * kDegrees;
        // A target up and to the right at 45 degrees gives -45. Its mirror image up and to the
        // left lies at 135 degrees and gives 180 - 135 = 45 when facing left.
        node->setRotation(projectile->getFacing() == Object::FACING_LEFT ? 180.0f - degrees
                                                                         : -degrees);
    }
}

void AimTargetProjectileBehavior::update(float dt) {
    if (!aimed_) {
        ProjectileBehavior::update(dt);
        return;
    }
    // Along the angle at the flight speed: a target straight above or below
    // gives a finite step, and the facing does not turn it away.
    Projectile* p = projectile_;
    const float step = std::fabs(speed_) * dt;
    p->setX(p->getPositionX() + std::cos(angle_) * step);
    p->setY(p->getPositionY() + std::sin(angle_) * step);
    // Measured as the straight line from the start; travelled_ stays 0 on an aimed flight.
    const float dx = p->getPositionX() - start_.x;
    const float dy = p->getPositionY() - start_.y;
    const float dz = p->getPositionZ() - start_.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) >= static_cast<float>(range_)) p->destroy();
}

// ---- In place -----------------------------------------------------------------------------

void InPlaceProjectileBehavior::init(Projectile* projectile) {
    ProjectileBehavior::init(projectile);
    left_ = projectile->traceDur();
}

void InPlaceProjectileBehavior::update(float dt) {
    // Exactly -1 means no time limit, so it must be tested before the subtraction changes it. A
    // trace time of 0 ends the projectile in its first update.
    if (left_ == -1.0f) return;
    left_ -= dt;
    if (left_ <= 0.0f) projectile_->destroy();
}

// ---- Ballistic ----------------------------------------------------------------------------

void ProjectileBehaviorWithPhysics::init(Projectile* projectile) {
    ProjectileBehavior::init(projectile);
    Unit* owner = projectile->getOwner();
    // Taken once at launch, so an owner who turns round later does not bend the flight. Without an
    // owner it flies toward positive x.
    facingSign_ = owner && owner->getFacing() < 0 ? -1.0f : 1.0f;
}

void ProjectileBehaviorWithPhysics::update(float dt) {
    Projectile* p = projectile_;
    // The rise has full gravity and the fall a weaker one, so the way down is slower than the way
    // up. The new speed is used for this same frame's step.
    const float relief = ySpeed_ <= 0.0f ? FALL_RELIEF : 0.0f;
    ySpeed_ -= (physics::env::gravity - relief) * dt;
    p->setX(p->getPositionX() + speed_ * dt * facingSign_);
    p->setY(p->getPositionY() + ySpeed_ * dt);
    // Nothing ends a miss in flight: leaving the map does.
    const GameScene* world = p->getScene();
    // An empty size stands for no scene and selects the plain depth limit below. With a map there
    // is no upper bound, so a high arc may leave the top and come back.
    const eng::Size size = world ? world->getCurrentMapSize() : eng::Size{};
    const float x = p->getPositionX();
    const float y = p->getPositionY();
    const bool outside =
        size.width > 0.0f ? (y < 0.0f || x < 0.0f || x > size.width) : y < kLowestFall;
    if (outside) p->destroy();
}

// ---- Following from above -----------------------------------------------------------------

void ProjectileBehaviorSkyFollow::init(Projectile* projectile) {
    ProjectileBehavior::init(projectile);
    Unit* owner = projectile->getOwner();
    target_ = UnitRef(owner ? owner->findNearestEnemy() : nullptr);
    // Whole seconds: atoi reads "3" as 3 and "2.5" as 2. A result of 0 starts neither timer.
    followTime_ = static_cast<float>(std::atoi(projectile->getData().behaviorParams.c_str()));
    fireCountdown_ = 0.0f;
}

void ProjectileBehaviorSkyFollow::update(float dt) {
    Projectile* p = projectile_;
    Unit* owner = p->getOwner();
    if (!owner || !owner->isAlive()) {
        p->destroy();
        return;
    }
    // Stands before the follow step so that a countdown armed in this frame begins to run in the
    // next one and keeps its full length.
    if (fireCountdown_ > 0.0f) {
        fireCountdown_ -= dt;
        if (fireCountdown_ <= 0.0f) {
            fireCountdown_ = 0.0f;
            if (auto* follow = dynamic_cast<AnimFollowTargetProjectile*>(p)) follow->fire();
        }
    }
    if (followTime_ > 0.0f) {
        if (eng::Node* node = p->display()) node->setVisible(true);
        // If the target is gone the projectile keeps its last position, but the follow time still
        // runs down and the strike still comes.
        if (Unit* target = target_.get()) {
            float y = target->getPositionY();
            const GameScene* world = p->getScene();
            // Keeps the mark off a jumping target: with the ground at 100, a target at 250 gives
            // 100, and one at 50 gives 50.
            if (world && world->getMap()) y = std::min(y, world->getPlatGroundSpawnPoint().y);
            p->setPos(Vector3{target->getPositionX(), y, 0.0f});
        }
        followTime_ -= dt;
        if (followTime_ <= 0.0f) {
            // From here the position is no longer updated, so the strike lands where the target
            // last was. Both timers then come to rest at 0, which makes it fire once.
            fireCountdown_ = FIRE_DELAY;
            followTime_ = 0.0f;
        }
    }
}

}  // namespace zib
