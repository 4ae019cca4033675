/*
 * Gives a skill its special course during a cast: steering, rushing, swallowing, summoning and the
 * like. The skill calls enter when a unit's cast starts, tick each frame (which runs update),
 * handleBeAttacked after a hit, and exit when the cast finishes. Between these, listeners on the
 * owner's events drive the behaviour. The owner is looked up through the skill on each use.
 * Changing the owner's state or moving its animation chain on can finish the cast from inside a
 * method, so flags and listeners are settled before such calls.
 */
#include "unit/skill_behaviour.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/audio.h"
#include "data/game_options.h"
#include "data/skill_data.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "unit/ai_controller.h"
#include "unit/ai_unit.h"
#include "unit/joystick.h"
#include "unit/magic_weapon_manager.h"
#include "unit/mob.h"
#include "unit/mob_sprite.h"
#include "unit/player.h"
#include "unit/skill.h"
#include "unit/special_state.h"
#include "unit/state.h"
#include "unit/state_manager.h"
#include "unit/unit_physics.h"
#include "unit/unit_sprite.h"
#include "util/utils.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "skill";
// Degrees in one radian, 180 / pi.
constexpr float kDegrees = 57.29578f;
constexpr const char* kAirGatherSound = "pg4_air";
constexpr const char* kAirGatherEnd = "air_attack_light_4_to_stand";
constexpr const char* kLandEffect = "yan_attackend";
// The air pause an air attack that ends held gives the hero.
constexpr float kAirPause = 0.1f;
// A rush turns downward only above this height.
constexpr float kRushHeight = 100.0f;
// A rushing hero levels out this close to its target's height.
constexpr float kRushLevel = 10.0f;
constexpr float kAirAttackLift = 50.0f;
constexpr float kAirAttackReach = 20.0f;
constexpr int kAirAttackStep = 2;
constexpr float kFollowReach = 70.0f;
// Magic-weapon effect 6 with argument 2 answers 1 while SP is spared.
constexpr int kWeaponSpareSp = 6;
constexpr const char* kAbsorbStart = "skill8_1";
constexpr const char* kAbsorbStartAir = "skill8_1_air";
constexpr const char* kAbsorbHit = "skill8_2";
constexpr const char* kAbsorbHitAir = "skill8_2_air";

bool randomBool() {
    return (lrand48() & 1) != 0;
}

// Null for a null unit as well as for one that is not a Player, so a single test covers both.
Player* asPlayer(Unit* u) {
    return dynamic_cast<Player*>(u);
}

// Null when the unit is steered by something other than an AIController; callers then skip the
// steering.
AIController* aiController(Unit* u) {
    return u ? dynamic_cast<AIController*>(u->getController()) : nullptr;
}

}  // namespace

// ---- The base ---------------------------------------------------------------------------

std::unique_ptr<SkillBehaviour> SkillBehaviour::make(int id, Skill* skill) {
    // Id 0 is a real choice, the plain base behaviour. Id 5 and ids outside 0 to 15 give null,
    // which Skill tests before each use.
    switch (id) {
        case 0:
            return std::make_unique<SkillBehaviour>(skill);
        case 1:
            return std::make_unique<PlayerRotateSkillBehaviour>(skill);
        case 2:
            return std::make_unique<PlayerAirGatherSkill>(skill);
        case 3:
            return std::make_unique<PlayerSkillBehaviour>(skill);
        case 4:
            return std::make_unique<PlayerHeavyUpSkill>(skill);
        case 6:
            return std::make_unique<PlayerHeavyDownSkill>(skill);
        case 7:
            return std::make_unique<PlayerAirRushSkill>(skill);
        case 8:
            return std::make_unique<SelfDieBehaviour>(skill);
        case 9:
            return std::make_unique<MobAirAttackSkillBefaviour>(skill);
        case 10:
            return std::make_unique<MobSummonSkillBefaviour>(skill);
        case 11:
            return std::make_unique<MobAbsorbSkillBefaviour>(skill);
        case 12:
            return std::make_unique<MobSpitSkillBefaviour>(skill);
        case 13:
            return std::make_unique<PlayerAbsorbSkill>(skill);
        case 14:
            return std::make_unique<MobFollowFallSkillBefaviour>(skill);
        case 15:
            return std::make_unique<LimitDistanceSkillBefaviour>(skill);
        default:
            return nullptr;
    }
}

// Covers a skill that is destroyed in the middle of a cast, when exit has not run: the owner would
// keep a listener that points to freed memory. Subclasses with slots of their own do the same in
// their destructors.
SkillBehaviour::~SkillBehaviour() {
    unlisten(animComplete_, Event::ANIMATION_COMPLETE);
}

Unit* SkillBehaviour::owner() const {
    return skill_ ? skill_->getOwner() : nullptr;
}

void SkillBehaviour::listen(std::unique_ptr<EventListener>& slot, uint32_t type,
                            EventListener::Fn fn) {
    // Drops a previous listener first, so entering twice does not register two. Without an owner
    // the slot stays empty.
    unlisten(slot, type);
    Unit* u = owner();
    if (!u) return;
    slot = std::make_unique<EventListener>(std::move(fn));
    u->addEventListener(type, slot.get());
}

// The listener is moved to retired_ and not deleted, because this can run inside that very
// listener, as in landed, and deleting it would destroy the function being executed. The slot is
// empty afterwards, so a second call returns at once.
void SkillBehaviour::unlisten(std::unique_ptr<EventListener>& slot, uint32_t type) {
    if (!slot) return;
    if (Unit* u = owner()) u->removeEventListener(type, slot.get());
    retired_.push_back(std::move(slot));
}

void SkillBehaviour::tick(float dt) {
    // A frame step runs outside every dispatch of the owner's events.
    retired_.clear();
    update(dt);
}

// A subclass whose enter does not call this one, such as PlayerRotateSkillBehaviour, gets no
// handleAnimComplete.
void SkillBehaviour::enter() {
    listen(animComplete_, Event::ANIMATION_COMPLETE, [this](Event& e) { handleAnimComplete(e); });
}

void SkillBehaviour::exit() {
    unlisten(animComplete_, Event::ANIMATION_COMPLETE);
}

std::string SkillBehaviour::currentAnimation() const {
    const Unit* u = owner();
    const UnitSprite* sprite = u ? u->getSprite() : nullptr;
    return sprite ? sprite->getActionName() : std::string();
}

// ---- The hero's ------------------------------------------------------------------------

void PlayerSkillBehaviour::handleAnimComplete(Event& /*event*/) {
    Player* hero = asPlayer(owner());
    if (!hero || !hero->getPhysics()) return;
    if (hero->getPhysics()->stance() == UnitPhysics::HELD && !hero->onGround)
        hero->setAirAttackTime(kAirPause);
}

PlayerRotateSkillBehaviour::~PlayerRotateSkillBehaviour() {
    unlisten(landed_, Event::LANDED);
}

// Listens for the landing alone: this cast is ended by touching the ground, not by an animation
// running out.
void PlayerRotateSkillBehaviour::enter() {
    listen(landed_, Event::LANDED, [this](Event&) { landed(); });
}

void PlayerRotateSkillBehaviour::update(float /*dt*/) {
    Unit* u = owner();
    if (!u || !u->getSprite() || !u->getPhysics()) return;
    const UnitPhysics& p = *u->getPhysics();
    // The angle of flight against the horizontal. The absolute vx keeps it between -90 and 90
    // degrees, and the facing then mirrors it: vx 100 and vy -100 turn the sprite by 45 with
    // facing 1 and by -45 with facing -1.
    u->getSprite()->setRotation(-(std::atan2(p.vy, std::fabs(p.vx)) * kDegrees) *
                                static_cast<float>(u->getFacing()));
}

void PlayerRotateSkillBehaviour::exit() {
    unlisten(landed_, Event::LANDED);
}

void PlayerRotateSkillBehaviour::landed() {
    Unit* u = owner();
    // Before the state change, which can finish the cast and call exit; exit then finds the slot
    // empty.
    unlisten(landed_, Event::LANDED);
    if (!u) return;
    if (u->getSprite()) u->getSprite()->setRotation(0.0f);
    u->changeState(STATE_IDLE);
}

PlayerAirGatherSkill::~PlayerAirGatherSkill() {
    unlisten(landed_, Event::LANDED);
}

void PlayerAirGatherSkill::enter() {
    Unit* u = owner();
    if (u && u->onGround) {
        u->groundContact().state = PlatformContact::NEW;
        u->platformContact().state = PlatformContact::NEW;
    }
    // Both listeners are needed: the landing moves the chain on to its next animation, and the
    // completion of the end animation returns the owner to idle.
    listen(landed_, Event::LANDED, [this](Event&) { landed(); });
    SkillBehaviour::enter();
    if (asPlayer(u)) Audio::playEffect(kAirGatherSound);
}

void PlayerAirGatherSkill::update(float /*dt*/) {
    Unit* u = owner();
    if (!u || !u->getPhysics()) return;
    UnitPhysics& p = *u->getPhysics();
    // Lowered by a set amount per frame, not scaled by dt, and stopped at 0.
    p.setFloated(std::max(p.getFloated() - LIFT_PER_FRAME, 0.0f));
}

void PlayerAirGatherSkill::exit() {
    unlisten(landed_, Event::LANDED);
    SkillBehaviour::exit();
}

// Gives the target the owner's velocity, so it is carried along with each hit. Targets with iron
// body are left alone, and so are all targets once the end animation plays.
void PlayerAirGatherSkill::handleBeAttacked(Unit* target) {
    Unit* u = owner();
    if (!u || !target || target->isIronBody() || currentAnimation() == kAirGatherEnd) return;
    if (!u->getPhysics() || !target->getPhysics()) return;
    target->getPhysics()->vx = u->getPhysics()->vx;
    target->getPhysics()->vy = u->getPhysics()->vy;
}

void PlayerAirGatherSkill::handleAnimComplete(Event& /*event*/) {
    Unit* u = owner();
    // Completions of earlier animations in the chain are ignored. An owner that is being absorbed
    // keeps that state, as idle would pull it out.
    if (u && currentAnimation() == kAirGatherEnd &&
        !u->getStateManager()->isInState(STATE_BE_ABSORBED))
        u->changeState(STATE_IDLE);
}

// Only moves the chain on; the change to idle waits for handleAnimComplete. The landing effect is
// for a Player alone.
void PlayerAirGatherSkill::landed() {
    Unit* u = owner();
    unlisten(landed_, Event::LANDED);
    if (!u) return;
    if (u->getSprite()) u->getSprite()->playNextAnimation();
    if (Player* hero = asPlayer(u)) hero->playStateEffect(kLandEffect);
}

void PlayerHeavyUpSkill::update(float /*dt*/) {
    Unit* u = owner();
    if (!u || !u->getPhysics()) return;
    // vy turns negative once the rise is over, so the cast gives way to the fall as soon as the
    // owner starts to come down.
    if (u->getPhysics()->stance() == UnitPhysics::IN_AIR && u->getPhysics()->vy < 0.0f)
        u->changeState(STATE_FALL);
}

void PlayerHeavyDownSkill::enter() {
    // Cleared for each cast. The flag lets update jump to the last animation once; without it the
    // jump would repeat on each frame spent on the ground.
    done_ = false;
}

void PlayerHeavyDownSkill::update(float /*dt*/) {
    Unit* u = owner();
    if (done_ || !u || !u->onGround) return;
    if (u->getSprite()) u->getSprite()->playLastAnimation();
    done_ = true;
}

// Only a falling target qualifies. With no direction held either side will do; with one held the
// target must lie strictly on that side, so a target at the same x is refused.
bool PlayerAirRushSkill::canRushTarget(const Unit* target) const {
    const Unit* u = owner();
    if (!target || !u || target->curStance() != UnitPhysics::FALLING) return false;
    const Joystick& keys = *Joystick::instance();
    if (!keys.Left && !keys.Right) return true;
    if (keys.Right && target->getPositionX() > u->getPositionX()) return true;
    return keys.Left && target->getPositionX() < u->getPositionX();
}

// Picks the direction of the dash once, at the start: toward a target that canRushTarget accepts,
// else the way of the held key, else the current facing.
void PlayerAirRushSkill::enter() {
    Unit* u = owner();
    if (!u || !u->getPhysics()) {
        SkillBehaviour::enter();
        return;
    }
    // Loaded anew for each cast, because the code below flips their signs.
    speedX_ = physics::combat::airRushSpeedX;
    speedY_ = physics::combat::airRushSpeedY;
    Unit* target = u->getNearestTarget(skill_->targetType(), skill_->range(), skill_->yTolerance());
    // Stored even when it is null or cannot be rushed, so update does not go by the target of an
    // earlier cast.
    if (Player* hero = asPlayer(u)) hero->setAttackTarget(target);
    const Joystick& keys = *Joystick::instance();
    if (canRushTarget(target)) {
        u->setFacingTo(target);
        // After setFacingTo, so the sign follows the new facing.
        speedX_ *= static_cast<float>(u->getFacing());
        // The rush goes down only from above the target and above the height limit: from 150
        // toward a target at 80 it descends, from 90 it does not.
        if (u->getPositionY() > target->getPositionY() && u->getPositionY() > kRushHeight)
            speedY_ = -speedY_;
    } else if (keys.Left) {
        speedX_ = -speedX_;
        u->setFacing(Object::FACING_LEFT);
    } else {
        if (keys.Right) u->setFacing(Object::FACING_RIGHT);
        speedX_ *= static_cast<float>(u->getFacing());
    }
    u->getPhysics()->dash(speedX_, speedY_, physics::combat::airRushDis);
    SkillBehaviour::enter();
}

void PlayerAirRushSkill::update(float /*dt*/) {
    Player* hero = asPlayer(owner());
    const Object* target = hero ? hero->getAttackTarget() : nullptr;
    if (!target || !hero->getPhysics()) return;
    // Checked each frame, as the target moves too. Within 10 of its height the vertical speed is
    // dropped and the rest of the dash runs level.
    if (std::fabs(target->getPositionY() - hero->getPositionY()) <= kRushLevel)
        hero->getPhysics()->vy = 0.0f;
}

// ---- Self-destruction ----------------------------------------------------------------

void SelfDieBehaviour::handleAnimComplete(Event& /*event*/) {
    Unit* u = owner();
    if (!u || !u->isAlive()) return;
    u->addHp(-u->maxHp());
    if (u->isAlive()) u->die();
}

// ---- A mob's air attack ------------------------------------------------------------------

void MobAirAttackSkillBefaviour::enter() {
    aimed_ = false;
    Unit* u = owner();
    Unit* enemy = u ? u->findNearestEnemy() : nullptr;
    if (!enemy) return;
    aimed_ = true;
    target_ = enemy->getPosition();
    target_.y += kAirAttackLift;
    start_ = u->getPosition();
    const MobData* data = u->getMobData();
    const auto* mob = dynamic_cast<const Mob*>(u);
    // Caps the aim of a flying mob at its scene height: an enemy at 200 gives 250, which a scene
    // height of 220 brings down to 220.
    if (data && data->fly && mob && target_.y > mob->getSceneY()) target_.y = mob->getSceneY();
}

void MobAirAttackSkillBefaviour::update(float /*dt*/) {
    Unit* u = owner();
    if (!aimed_ || !u || !u->getSprite()) return;
    const float dx = u->getPositionX() - target_.x;
    const float dy = u->getPositionY() - target_.y;
    // Close enough: no new move is ordered, so the mob does not jitter around the point.
    if (std::sqrt(dx * dx + dy * dy) <= kAirAttackReach) return;
    // Waits until the animation chain has reached index 2, so the steps before it play without
    // steering.
    if (u->getSprite()->getChainIndex() < kAirAttackStep) return;
    u->attackMoveSpeed = MOVE_SPEED;
    if (AIController* c = aiController(u))
        c->moveToPoint(randomBool(), target_.x, target_.y, static_cast<unsigned>(kAirAttackReach),
                       static_cast<unsigned>(kAirAttackReach));
}

void MobAirAttackSkillBefaviour::exit() {
    Unit* u = owner();
    if (!u) return;
    // Reset whether or not the mob ever aimed, or the speed would carry over into its next attack.
    u->attackMoveSpeed = 0.0f;
    if (u->getSprite()) u->getSprite()->setRotation(0.0f);
}

// ---- Summoning ------------------------------------------------------------------------------

MobSummonSkillBefaviour::~MobSummonSkillBefaviour() {
    unlisten(summon_, Event::SUMMON);
}

void MobSummonSkillBefaviour::enter() {
    listen(summon_, Event::SUMMON, [this](Event& e) { summon(e); });
}

void MobSummonSkillBefaviour::exit() {
    unlisten(summon_, Event::SUMMON);
}

// The offsets are added to the summoner's position without regard to its facing: dx 50 at x 300
// gives 350 either way. Note the order of the last arguments: the entry type, ints[4], goes before
// the name and the facing, ints[3], after it.
void MobSummonSkillBefaviour::summon(const Event& event) {
    Unit* u = owner();
    GameScene* world = u ? u->getScene() : nullptr;
    if (!world) return;
    // ints: the mob id, dx, dy, facing and the entry type; text: its name.
    world->genMob(event.ints[0], u->getPositionX() + static_cast<float>(event.ints[1]),
                  u->getPositionY() + static_cast<float>(event.ints[2]), 0.0f, DELAY, event.ints[4],
                  event.text, event.ints[3]);
}

// ---- Swallowing -------------------------------------------------------------------------------

AbsorbSkillBefaviour::~AbsorbSkillBefaviour() {
    unlisten(gather_, Event::GATHER_START);
}

// Pulling does not begin here but with the "gather" event, whose box handleGather stores. The
// SWALLOW state set at the end is cleared by PlayerAbsorbSkill in its own exit and end.
void AbsorbSkillBefaviour::enter() {
    listen(gather_, Event::GATHER_START, [this](Event& e) { handleGather(e); });
    findTargets();
    SkillBehaviour::enter();
    if (Unit* u = owner()) u->getSpecialState().setState(SpecialState::SWALLOW);
}

void AbsorbSkillBefaviour::handleGather(const Event& event) {
    Unit* u = owner();
    if (!u) return;
    gathering_ = true;
    Rect2D b = event.box;
    // The event's box is laid out for a unit facing right. Facing left, both x values change sign
    // and places: 10 to 60 becomes -60 to -10.
    if (u->getFacing() == Object::FACING_LEFT) b = Rect2D{-b.maxX, b.minY, -b.minX, b.maxY};
    // An upside-down box is turned over, since the intersection test needs the smaller value in
    // minY.
    if (b.minY > b.maxY) std::swap(b.minY, b.maxY);
    const float s = u->scale;
    // Scaled before it is moved to the owner, or the position would be scaled too. The result is
    // in world space and stays where it is if the owner moves afterwards.
    box_ = Rect2D{b.minX * s, b.minY * s, b.maxX * s, b.maxY * s};
    box_.translate(u->getPositionX(), u->getPositionY());
}

void AbsorbSkillBefaviour::update(float /*dt*/) {
    Unit* u = owner();
    GameScene* world = u ? u->getScene() : nullptr;
    if (!gathering_ || !world) return;
    std::vector<Unit*> hostile;
    world->getOppositeUnits(u, hostile);
    for (Unit* t : hostile) {
        if (!t->canBeAttacked() || t->isIronBody() || !t->isAlive()) continue;
        if (t->isMob() && t->canotFall()) continue;
        // A unit already being drawn in is skipped, so it does not enter the state again on each
        // frame.
        if (t->getStateManager()->isInState(STATE_BE_ABSORBED)) continue;
        if (!t->getBodyBox().intersects(box_)) continue;
        // Set first, so the new state finds its absorber from the start.
        t->setAbsorber(u);
        t->changeState(STATE_BE_ABSORBED);
    }
}

void AbsorbSkillBefaviour::exit() {
    unlisten(gather_, Event::GATHER_START);
    // Otherwise the next cast would pull with this cast's box before its own event arrives.
    gathering_ = false;
    SkillBehaviour::exit();
}

// Pulls like the base class, then eats the nearest enemy once it is within EAT_DISTANCE. Iron body
// protects it from being eaten as well as from being pulled.
void MobAbsorbSkillBefaviour::update(float dt) {
    if (!gathering_) return;
    AbsorbSkillBefaviour::update(dt);
    Unit* u = owner();
    Unit* enemy = u ? u->findNearestEnemy() : nullptr;
    if (enemy && !enemy->isIronBody() && u->distance(*enemy) <= EAT_DISTANCE) eat(enemy);
}

void MobAbsorbSkillBefaviour::eat(Unit* prey) {
    Unit* u = owner();
    if (!u) return;
    u->swallow(prey);
    if (prey->getPhysics()) prey->getPhysics()->vx = prey->getPhysics()->vy = 0.0f;
    if (u->getPhysics()) u->getPhysics()->vx = u->getPhysics()->vy = 0.0f;
    // The follow-up belongs to the mob, which keeps it for as long as it
    // lives; the cast ends this behaviour's skill first.
    const SkillData* data = skill_->getData();
    // The record's parameter text is the id of the follow-up skill. Text that is no number reads
    // as 0: the prey is still swallowed, the case is logged and no follow-up starts.
    const int followUpId = data ? std::atoi(data->behaviourParams.c_str()) : 0;
    if (followUpId <= 0) {
        ENG_LOGW(kTag, "skill %d: follow-up \"%s\" is no skill id", skill_->getId(),
                 data ? data->behaviourParams.c_str() : "");
    }
    // Adopted before the state change, which ends the cast this behaviour belongs to. After that
    // change only the two locals u and followUp are used.
    Skill* followUp = followUpId > 0 ? u->adoptSkill(followUpId) : nullptr;
    u->changeState(STATE_ATTACK);
    if (followUp) u->startAttack(followUp);
}

// Reached when an animation runs out without the prey being eaten: the nearest enemy goes back to
// idle on the ground or to falling in the air, so it does not stay absorbed.
void MobAbsorbSkillBefaviour::handleAnimComplete(Event& /*event*/) {
    Unit* u = owner();
    Unit* enemy = u ? u->findNearestEnemy() : nullptr;
    if (!enemy) return;
    enemy->changeState(enemy->onGround ? STATE_IDLE : STATE_FALL);
}

MobSpitSkillBefaviour::~MobSpitSkillBefaviour() {
    unlisten(spit_, Event::SPIT_START);
}

void MobSpitSkillBefaviour::enter() {
    listen(spit_, Event::SPIT_START, [this](Event&) {
        if (Unit* u = owner()) u->releasePrey();
    });
}

void MobSpitSkillBefaviour::exit() {
    // The slot tells whether a cast is open. The release is repeated here for a cast cut short
    // before its event, which would otherwise leave the prey inside; a second exit does nothing.
    if (!spit_) return;
    if (Unit* u = owner()) u->releasePrey();
    unlisten(spit_, Event::SPIT_START);
}

// ---- The hero's absorbing ----------------------------------------------------------------

void PlayerAbsorbSkill::enter() {
    AbsorbSkillBefaviour::enter();
    // With 1 left on the timer, the first payment falls on the first frame that counts.
    timer_ = 1.0f;
    counter_ = 0;
}

// The timer counts frames, not seconds. It runs only after two hit animations have completed in a
// row; the first payment comes at once and the next ones PAY_FRAMES frames apart.
void PlayerAbsorbSkill::update(float dt) {
    Unit* u = owner();
    if (u && counter_ > 1 && timer_ > 0.0f) {
        timer_ -= 1.0f;
        if (timer_ <= 0.0f) {
            timer_ = PAY_FRAMES;
            const bool spared =
                MagicWeaponManager::instance()->exec(kWeaponSpareSp, 2).asInt() == 1;
            if (!spared) {
                const int cost = skill_->getData() ? skill_->getData()->conSp : 0;
                // Too little SP ends the absorbing without taking anything, and the return skips
                // this frame's pull.
                if (u->sp < cost) {
                    end();
                    return;
                }
                u->addSp(-cost);
            }
        }
    }
    AbsorbSkillBefaviour::update(dt);
}

// Clears the state here as well as in end, because an interrupted cast gets here without end
// having run.
void PlayerAbsorbSkill::exit() {
    AbsorbSkillBefaviour::exit();
    gathering_ = false;
    if (Unit* u = owner()) u->getSpecialState().clearState(SpecialState::SWALLOW);
}

void PlayerAbsorbSkill::handleAnimComplete(Event& /*event*/) {
    Unit* u = owner();
    if (!u) return;
    const std::string anim = currentAnimation();
    // The opening animations neither count nor look at the key, so a short tap still reaches the
    // hit animation.
    if (anim == kAbsorbStart || anim == kAbsorbStartAir) return;
    counter_ = (anim == kAbsorbHit || anim == kAbsorbHitAir) ? counter_ + 1 : 0;
    // The key and the SP are looked at only when an animation completes, so a hit animation that
    // has begun plays out after the key is let go.
    if (!Joystick::instance()->isSkillHeld(HOLD_KEY) || u->sp <= 0) end();
}

// Leaves the holding part by moving the chain on; the cast itself goes on until its remaining
// animations finish it.
void PlayerAbsorbSkill::end() {
    gathering_ = false;
    Unit* u = owner();
    if (!u) return;
    u->getSpecialState().clearState(SpecialState::SWALLOW);
    if (u->getSprite()) u->getSprite()->playNextAnimation();
}

// ---- Following and falling -----------------------------------------------------------------

void MobFollowFallSkillBefaviour::enter() {
    SkillBehaviour::enter();
    Unit* u = owner();
    // Chosen once per cast; an enemy that comes nearer later does not replace it.
    target_ = UnitRef(u ? u->findNearestEnemy() : nullptr);
}

// The first completion halts the chain and opens the follow phase, which update runs and closes.
// The parameters are time and speed split by a bar: "3|200" follows for 3 seconds at speed 200,
// and a missing part reads as 0.
void MobFollowFallSkillBefaviour::handleAnimComplete(Event& /*event*/) {
    Unit* u = owner();
    if (done_ || !u || !u->getSprite()) return;
    u->getSprite()->setIsStop(true);
    if (auto* sprite = dynamic_cast<MobSprite*>(u->getSprite())) sprite->setVisibleHpBar(false);
    u->canMoveWhileAttacking = true;
    std::vector<std::string> parts;
    const SkillData* data = skill_->getData();
    if (data) strsplit(data->behaviourParams, '|', parts);
    followTime_ = parts.size() > 0 ? static_cast<float>(std::atof(parts[0].c_str())) : 0.0f;
    u->attackMoveSpeed = parts.size() > 1 ? static_cast<float>(std::atof(parts[1].c_str())) : 0.0f;
}

void MobFollowFallSkillBefaviour::update(float dt) {
    Unit* u = owner();
    Unit* target = target_.get();
    if (!u || followTime_ <= 0.0f || !target) return;
    // Only the target's x is followed; IGNORE_Y takes the height out of the move.
    if (AIController* c = aiController(u))
        c->moveToPoint(randomBool(), target->getPositionX(), 0.0f,
                       static_cast<unsigned>(kFollowReach), AIController::IGNORE_Y);
    followTime_ -= dt;
    if (followTime_ > 0.0f) return;
    followTime_ = 0.0f;
    u->canMoveWhileAttacking = false;
    u->setFacing(-target->getFacing());
    u->attackMoveSpeed = 0.0f;
    // Before the chain moves on: a later completion must not open a second follow, and an exit
    // called from there has to be the one that clears the flag for the next cast.
    done_ = true;
    // Last: the chain's end may finish the cast (and so this behaviour) at
    // once.
    if (UnitSprite* sprite = u->getSprite()) {
        sprite->setIsStop(false);
        sprite->playNextAnimation();
    }
}

void MobFollowFallSkillBefaviour::exit() {
    SkillBehaviour::exit();
    done_ = false;
    followTime_ = 0.0f;
    Unit* u = owner();
    // The bar was hidden when the follow phase opened; it comes back here even if the cast ends
    // before that phase is over.
    if (auto* sprite = dynamic_cast<MobSprite*>(u ? u->getSprite() : nullptr))
        sprite->setVisibleHpBar(true);
    target_.reset();
}

// ---- A distance limit ----------------------------------------------------------------------

void LimitDistanceSkillBefaviour::enter() {
    Unit* u = owner();
    if (!u) return;
    start_ = u->getPosition();
    const SkillData* data = skill_->getData();
    // Text that is no number reads as 0, and a limit of 0 holds the owner from the first frame.
    limit_ = data ? static_cast<float>(std::atof(data->behaviourParams.c_str())) : 0.0f;
}

void LimitDistanceSkillBefaviour::update(float /*dt*/) {
    Unit* u = owner();
    if (!u || !u->getPhysics()) return;
    const Vector3 p = u->getPosition();
    const float dx = p.x - start_.x;
    const float dy = p.y - start_.y;
    const float dz = p.z - start_.z;
    // The straight distance from the start point, not the length of the path: 240 along x and 180
    // along y make 300. Only the horizontal speed is stopped, again on each frame past the limit,
    // so a jump or fall goes on.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) >= limit_) u->getPhysics()->vx = 0.0f;
}

}  // namespace zib
