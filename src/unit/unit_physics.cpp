/*
 * Moves a unit frame by frame from its speeds, its pressed keys and one stored stance. Methods
 * such as jump(), dash() and shift() mostly just set the stance and speeds; update() then advances
 * the position by the rule of that stance. refresh() belongs after it: it has the owner check for
 * platforms, snaps the position to what was touched, keeps it within the scene and hands it to the
 * owner. The two contact records and onGround live in the owner and are shared with it, and their
 * states carry a landing, a take-off or a climb from one frame to the next.
 */
#include "unit/unit_physics.h"

#include <algorithm>
#include <cmath>

#include "app/game_context.h"
#include "data/game_options.h"
#include "engine/core/engine.h"
#include "engine/sched/scheduler.h"
#include "unit/special_state.h"
#include "unit/unit.h"
#include "world/arc.h"
#include "world/event.h"
#include "world/game_scene.h"
#include "world/level_manager.h"
#include "world/map.h"

namespace zib {

namespace {

// The fall speed limits, per second, for 1/60 s frames.
constexpr float kMaxFallSpeed = 6000.0f;
// Replaces the usual limit in levels of type TRIAL.
constexpr float kMaxFallSpeedTrial = 4000.0f;
// Slow frames lower the limit, but not below this.
constexpr float kMinFallSpeed = 2500.0f;
constexpr double kBaseInterval = 1.0 / 60.0;

bool inTrialLevel() {
    const Level* level = LevelManager::instance()->getLevel();
    return level && level->getType() == Level::TRIAL;
}

}  // namespace

UnitPhysics::UnitPhysics(Unit* owner) : owner_(owner) {
    reset(0.0f, 0.0f, 0.0f);
}

double UnitPhysics::frameInterval() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->animationInterval() : kBaseInterval;
}

// The nominal frame length times the game's time scale: 1/60 s at half speed gives 1/120 s. Dashes
// and shifts use it for x, so their horizontal steps do not vary with the measured dt.
float UnitPhysics::frameStep() {
    const double scale = GameContext::gameScheduler ? GameContext::gameScheduler->timeScale() : 1.0;
    return static_cast<float>(frameInterval() * scale);
}

// attackMoveSpeed is a fraction added to 1: with a runSpeed of 400, 0 gives 400 and -0.5 gives
// 200.
float UnitPhysics::walkingSpeed() const {
    return (owner_->attackMoveSpeed + 1.0f) * static_cast<float>(owner_->runSpeed);
}

bool UnitPhysics::onGround() const {
    return owner_->onGround;
}

// A stored stance wins. Only with NONE is the answer worked out from the ground flag and the keys
// seen by the last update().
int UnitPhysics::stance() const {
    if (stance_ != NONE) return stance_;
    if (!owner_->onGround) return IN_AIR;
    return movingX || movingZ ? WALK : STAND;
}

void UnitPhysics::reset(float px, float py, float pz) {
    x = px;
    y = py;
    z = pz;
    dirX_ = dirZ_ = 1;
    vx = vy = vz = 0.0f;
    blinkX = blinkY = blinkZ = 0.0f;
    clearKeys();
    stance_ = NONE;
    floated_ = 0.0f;
    frictionWall_ = 0.0f;
}

void UnitPhysics::clearKeys() {
    keyMinusX = keyPlusX = keyPlusZ = keyMinusZ = false;
}

// vy and vz are kept, so a unit stopped in mid-air goes on falling.
void UnitPhysics::stop() {
    vx = 0.0f;
    clearKeys();
    stance_ = NONE;
}

void UnitPhysics::stand() {
    stance_ = STAND;
    vx = vy = 0.0f;
}

// stop is the speed lost per update; -1 means ground friction times dt.
void UnitPhysics::shift(float svx, float stop) {
    stance_ = SHIFT;
    vx = svx;
    shiftStop = stop;
}

void UnitPhysics::dash(float dvx, float dvy, float distance) {
    stance_ = DASH;
    vx = dvx;
    vy = dvy;
    dashDistance = distance;
    dashTravelled = 0.0f;
}

void UnitPhysics::fall(float fvx, float fvy) {
    stance_ = FALLING;
    vx = fvx;
    vy = fvy;
    vz = 0.0f;
}

// Refused while another stance is set. It only stores the target; the position does not change
// here.
bool UnitPhysics::blink(float bx, float by, float bz) {
    if (stance_ != NONE) return false;
    stance_ = BLINK;
    blinkX = bx;
    blinkY = by;
    blinkZ = bz;
    return true;
}

// The stance is set before the event goes out, so a listener can start another one without having
// it overwritten.
void UnitPhysics::land() {
    stance_ = LANDED;
    floated_ = 0.0f;
    frictionWall_ = 0.0f;
    Event landed(Event::LANDED);
    owner_->dispatchEvent(landed);
}

// JUST_JUMPED makes the next refreshVy() skip gravity and the test that would hold the unit on the
// ground.
void UnitPhysics::doJump() {
    stance_ = IN_AIR;
    owner_->onGround = false;
    owner_->groundContact().state = PlatformContact::JUST_JUMPED;
    owner_->platformContact().state = PlatformContact::JUST_JUMPED;
}

bool UnitPhysics::jump(float jvx, float jvy, float jvz, bool delayed) {
    vx = jvx;
    vy = jvy;
    vz = jvz;
    // A delayed jump keeps its speeds and waits in JUMP_PENDING, lifted by 10 units.
    if (delayed) {
        y += 10.0f;
        stance_ = JUMP_PENDING;
    } else {
        doJump();
    }
    return true;
}

// Derives the horizontal speeds from the flight time that the height allows: 300 units along x in
// 0.5 s need a vx of 600. On false the speeds and stance are untouched, though the jump's start
// and target are already overwritten.
bool UnitPhysics::jumpTo(float tx, float tz, float height, bool delayed) {
    jumpFromX = x;
    jumpFromY = 0.0f;
    jumpFromZ = z;
    jumpToX = tx;
    jumpToY = 0.0f;
    jumpToZ = tz;
    const float dx = tx - x;
    const float dz = tz - z;
    jumpDistance = std::sqrt(dx * dx + dz * dz);
    if (jumpDistance < 1.0f) return false;
    jumpHeight = height;
    const float t = calcParabolicTime(height, -physics::env::gravity);
    // Written this way round to refuse not-a-number as well as 0, which would spoil the divisions
    // below.
    if (!(t > 0.0f)) return false;
    vx = dx / t;
    vz = dz / t;
    if (delayed)
        stance_ = JUMP_PENDING;
    else
        doJump();
    return true;
}

// A pending jump also loses the speeds stored for it. The other listed stances keep theirs, and
// stances such as HELD, DASH or SHIFT are not interrupted.
void UnitPhysics::stopInterruptableStance() {
    switch (stance_) {
        case JUMP_PENDING:
            stance_ = NONE;
            vx = vy = vz = 0.0f;
            break;
        case IN_AIR:
        case LANDED:
        case BLINK:
            stance_ = NONE;
            break;
        default:
            break;
    }
}

void UnitPhysics::calXY(bool moveX, bool moveZ, float step) {
    if (moveX) x += step * dirX_;
    if (moveZ) z += step * dirZ_;
}

void UnitPhysics::trimXZ(float& tx, float& tz) const {
    GameScene* world = owner_->getScene();
    if (!world) return;
    float right = 0.0f;
    float left = 0.0f;
    world->getCurrentBoundary(right, left);
    // std::clamp is undefined when the lower bound exceeds the upper, so bounds in the wrong order
    // are skipped.
    if (left <= right) tx = std::clamp(tx, left, right);
    if (world->minZ() <= world->maxZ()) tz = std::clamp(tz, world->minZ(), world->maxZ());
}

// The order of the exits is the priority: paused, frozen, held, dashing, standing, climbing, then
// free fall.
void UnitPhysics::update(float dt) {
    if (disabled) return;
    // Opposite keys pressed together cancel out: the unit does not move and keeps its last
    // direction.
    if (keyMinusX != keyPlusX) dirX_ = keyMinusX ? -1 : 1;
    if (keyPlusZ != keyMinusZ) dirZ_ = keyPlusZ ? 1 : -1;
    movingX = keyMinusX != keyPlusX;
    movingZ = keyPlusZ != keyMinusZ;

    const PlatformContact& ground = owner_->groundContact();
    PlatformContact& plat = owner_->platformContact();
    const bool standing = (ground.contact && ground.state == PlatformContact::STANDING) ||
                          (plat.contact && plat.state == PlatformContact::STANDING);
    // Ground contact rules climbing out, so a unit at the foot of a wall is not treated as hanging
    // on it.
    const bool climbing =
        plat.contact &&
        (plat.state == PlatformContact::WALL || plat.state == PlatformContact::CLIMBING) &&
        !ground.contact;

    if (paused_) {
        owner_->Object::setPos(x, y, z);
        return;
    }
    // Tested before the stances, so a frozen unit falls even out of a hold or a dash.
    if (owner_->getSpecialState().isState(SpecialState::FROZEN)) {
        vx = 0.0f;
        refreshVxVy(dt);
        return;
    }
    if (stance_ == HELD) return;
    if (stance_ == DASH) {
        const float oldVx = vx;
        x += vx * frameStep();
        y += dt * vy;
        const float friction = dt * physics::env::frictionAir;
        // Friction larger than the remaining speed would reverse the motion, so the dash ends
        // instead.
        if (friction > std::fabs(vx)) {
            vx = vy = 0.0f;
            stance_ = NONE;
        } else {
            vx = vx > 0 ? vx - friction : vx + friction;
        }
        if (dashDistance != -1.0f) {
            dashTravelled += std::fabs(oldVx * dt);
            if (dashTravelled >= dashDistance) {
                vx = vy = 0.0f;
                stance_ = NONE;
            }
        }
        return;
    }
    if (standing) {
        if (stance_ == SHIFT) {
            // With vx 100 and a stop of 30, three updates move at 100, 70 and 40; the fourth finds
            // 10 left, less than 30, and stops.
            const float s = shiftStop == -1.0f ? dt * physics::env::frictionGround : shiftStop;
            if (s > std::fabs(vx)) {
                vx = 0.0f;
                stance_ = STOP;
                return;
            }
            x += vx * frameStep();
            vx = vx > 0 ? vx - s : vx + s;
            refreshVy(dt);
            return;
        }
        if (stance_ == STOP) {
            vx = vy = 0.0f;
            return;
        }
        if (!owner_->canWalk()) return;
        const float speed = walkingSpeed();
        // vx is not used to move on this path; calXY() moves the unit, and only along axes whose
        // key is pressed.
        vx = speed * dirX_;
        calXY(movingX, movingZ, speed * dt);
        return;
    }
    if (climbing) {
        if (plat.state == PlatformContact::WALL) {
            // Changing the state first makes WALL_CONTACT fire once per grab. The speeds are
            // zeroed after the dispatch, so any set by a listener are lost.
            plat.state = PlatformContact::CLIMBING;
            Event wall(Event::WALL_CONTACT);
            owner_->dispatchEvent(wall);
            vx = vy = 0.0f;
            return;
        }
    } else if (!gravityOn) {
        // Without gravity the unit walks through the air at its present height.
        calXY(movingX, movingZ, walkingSpeed() * dt);
        return;
    }
    refreshVxVy(dt);
}

// Air friction slows vx down to the minimum air speed and no further; a slower unit keeps its
// speed.
void UnitPhysics::refreshVxVy(float dt) {
    const float minAir = physics::env::minAirXVelocity;
    if (std::fabs(vx) > minAir) {
        const float slowed = std::max(std::fabs(vx) - dt * physics::env::frictionAir, minAir);
        vx = vx > 0 ? slowed : -slowed;
    }
    x += dt * vx;
    refreshVy(dt);
}

// Applies gravity and then the fall limit. A unit at rest on the ground returns early with its
// height unchanged.
void UnitPhysics::refreshVy(float dt) {
    PlatformContact& ground = owner_->groundContact();
    PlatformContact& plat = owner_->platformContact();
    const bool frozen = owner_->getSpecialState().isState(SpecialState::FROZEN);
    // For units other than the hero, floating doesn't weaken gravity while they rise.
    const float lift = (owner_->isHero() || vy <= 0.0f) ? floated_ : 0.0f;

    const bool justJumped =
        ground.state == PlatformContact::JUST_JUMPED || plat.state == PlatformContact::JUST_JUMPED;
    if (justJumped) {
        // The frame of the take-off is not pulled down yet.
        ground.state = PlatformContact::NEW;
        plat.state = PlatformContact::NEW;
    } else if (vy <= 0.0f && owner_->onGround) {
        vy = 0.0f;
        return;
    }
    // A frozen unit is pulled down even with gravity off or in its take-off frame.
    if ((gravityOn && !justJumped) || frozen) {
        float dv = -(physics::env::gravity - (lift + frictionWall_)) * dt;
        if (plat.state == PlatformContact::CLIMBING) dv *= 0.6f;
        vy += dv;
    }

    const double interval = frameInterval();
    // Longer frames lower the limit to keep the step short: 6000 at 1/60 s is 100 units, and at
    // 1/30 s the limit is about 3000, again 100 units. At 1/20 s it would be 2000 and is raised to
    // 2500.
    float cap = inTrialLevel() ? kMaxFallSpeedTrial : kMaxFallSpeed;
    if (interval > kBaseInterval)
        cap = std::max(cap * 0.01667f / static_cast<float>(interval), kMinFallSpeed);
    vy = std::clamp(vy, -cap, cap);
    // Bounds the step as well, since a dt longer than the nominal frame could still carry the unit
    // too far.
    const float maxStep = cap * static_cast<float>(interval);
    y += std::clamp(dt * vy, -maxStep, maxStep);
}

void UnitPhysics::refresh(float dt) {
    PlatformContact& ground = owner_->groundContact();
    PlatformContact& plat = owner_->platformContact();
    // Must be read before checkPlatform(), which may change the contacts.
    const bool skipWalls =
        plat.contact &&
        (plat.state == PlatformContact::WALL || plat.state == PlatformContact::CLIMBING) &&
        !ground.contact;
    owner_->checkPlatform(dt);

    if (ground.contact && ground.state == PlatformContact::NEW) {
        ground.state = PlatformContact::STANDING;
        if (ground.vdir != 0.0f) {
            vy = 0.0f;
            y = ground.y;
            land();
        }
    }
    if (plat.contact) {
        if (plat.vdir != 0.0f) {
            y = plat.y;
            if (plat.vdir == -1.0f) {
                // Keeps land() from running again in each frame spent on the platform.
                if (plat.state != PlatformContact::STANDING &&
                    plat.state != PlatformContact::JUST_JUMPED) {
                    vy = 0.0f;
                    plat.state = PlatformContact::STANDING;
                    land();
                }
            } else if (plat.vdir == 1.0f) {
                vx = vy = 0.0f;
            }
        }
        if (plat.state == PlatformContact::NEW) plat.state = PlatformContact::TOUCHING;
        if (plat.hdir != 0.0f) {
            x = plat.x;
            // A unit already on the wall keeps its state; setting WALL again would repeat the
            // WALL_CONTACT event.
            if (!skipWalls) {
                vx = 0.0f;
                if (plat.platformType == PlatForm::WALL && plat.sideMatches && !ground.contact &&
                    plat.state != PlatformContact::STANDING)
                    plat.state = PlatformContact::WALL;
            }
        }
    }

    // Comes after the snapping, so that a contact can't leave the unit outside the bounds. The
    // ground height is then the lowest y allowed.
    trimXZ(x, z);
    if (GameScene* world = owner_->getScene()) {
        if (const Map* map = world->getMap()) y = std::max(y, map->getPlatGroundSpawnPoint().y);
    }
    owner_->Object::setPos(x, y, z);
}

}  // namespace zib
