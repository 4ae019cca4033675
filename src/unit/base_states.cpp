/*
 * The states shared by the unit kinds are stateless singletons: each instance serves every unit at
 * once, so whatever belongs to one unit is kept on the Unit, its physics, its special-state flags
 * or its sprite. A state's enter sets up animation, flags and physics, update polls conditions
 * such as standing on the ground, and handleMessage mostly waits for ANIM_COMPLETE before
 * requesting the next state through changeState. A knock-down passes from hurt to landing to idle,
 * while a corpse passes to death once grounded. Death ends in a fade on the skeleton, after which
 * the battle world is asked to drop the unit.
 */
#include "unit/base_states.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "skeleton/skeleton_node.h"
#include "unit/ai_controller.h"
#include "unit/special_state.h"
#include "unit/state_manager.h"
#include "unit/unit.h"
#include "unit/unit_physics.h"
#include "unit/unit_sprite.h"
#include "world/game_scene.h"

namespace zib {

namespace {

// The bounce of a knock-down landing with speed: 40 % of it, up by 400.
constexpr float kBounceShare = 0.4f;
constexpr float kBounceVy = 400.0f;

void releaseKeys(Unit* unit) {
    if (UnitPhysics* p = unit->getPhysics()) p->clearKeys();
}

void endForcedStance(Unit* unit) {
    if (UnitPhysics* p = unit->getPhysics()) p->stopForcedStance(true);
}

// The battle world takes the unit off at the start of its next frame.
void removeFromWorld(Unit* unit) {
    // A unit that is in no scene is left alone. Mobs and other units leave through separate calls
    // of the world, so the kind is checked here.
    GameScene* world = unit->getScene();
    if (!world) return;
    if (unit->isMob())
        world->removeMob(unit);
    else
        world->removeUnit(unit);
}

}  // namespace

// ---- IdleState ---------------------------------------------------------------

IdleState& IdleState::instance() {
    static IdleState state;
    return state;
}

void IdleState::enter(Unit* unit, void* /*data*/) {
    unit->idle();
}

// ---- AttackState -------------------------------------------------------------

AttackState& AttackState::instance() {
    static AttackState state;
    return state;
}

void AttackState::enter(Unit* unit, void* /*data*/) {
    unit->getSpecialState().setState(SpecialState::ATTACK_HOLD);
}

// Only ATTACK_HOLD is set by enter; ATTACK_SEQUENCE is cleared with it so that neither flag
// outlives the attack, however the state is left. Both are down before finishAttack runs.
void AttackState::exit(Unit* unit) {
    unit->setIsForceChangeAnim(true);
    unit->getSpecialState().clearState(SpecialState::ATTACK_HOLD);
    unit->getSpecialState().clearState(SpecialState::ATTACK_SEQUENCE);
    unit->finishAttack();
}

// ---- BeHurtState -------------------------------------------------------------

BeHurtState& BeHurtState::instance() {
    static BeHurtState state;
    return state;
}

// Float, keys and forced stance are reset before the hit is applied. Done afterwards, the reset
// would wipe any stance the hit itself had set. A null data pointer still resets them but applies
// no hit.
void BeHurtState::enter(Unit* unit, void* data) {
    if (UnitPhysics* p = unit->getPhysics()) {
        p->setFloated(0.0f);
        p->clearKeys();
        p->stopForcedStance(true);
    }
    // The record lives only for this call; a hit may kill the unit, and the
    // death it changes to stays current.
    if (const auto* hit = static_cast<const HitRecord*>(data)) unit->beAttacked(*hit);
}

// Touchdown is polled from the physics stance, since it arrives here as no message. A unit without
// physics can leave this state only through a finished hit animation or a change made elsewhere.
void BeHurtState::update(float /*dt*/, Unit* unit) {
    const UnitPhysics* p = unit->getPhysics();
    if (p && p->stance() == UnitPhysics::LANDED) unit->changeState(STATE_LAND);
}

bool BeHurtState::handleMessage(Unit* unit, const StateMessage& message) {
    if (message.id == StateMessage::INPUT) return false;
    if (message.id != StateMessage::ANIM_COMPLETE) return true;
    const std::string& anim = unit->getCurAnimName();
    // The substring test accepts "hit", "hit0", "hit1" and "hit2" alike. If one of them ends in
    // the air, nothing changes, and update goes on watching for the landing.
    if (anim != "fell" && anim.find("hit") != std::string::npos && unit->onGround) {
        endForcedStance(unit);
        // A flying mob returns to its place, when its controller knows how;
        // otherwise it stands where it is.
        const bool goBack =
            unit->isMob() && unit->isFly && unit->getStateManager()->hasState(STATE_GO_BACK);
        unit->changeState(goBack ? STATE_GO_BACK : STATE_IDLE);
    }
    return true;
}

// ---- LandState ---------------------------------------------------------------

LandState& LandState::instance() {
    static LandState state;
    return state;
}

void LandState::enter(Unit* unit, void* /*data*/) {
    doLand(unit);
}

void LandState::doLand(Unit* unit) {
    unit->setChangeAnimName("downlie");
    unit->untouchable = false;
    // The bounce keeps its direction because the share is applied to the signed speed: vx -200
    // gives a jump with -80. A unit that came straight down has vx 0 and stays lying. Since doLand
    // is called from enter alone, the bounce does not repeat within one stay.
    if (UnitPhysics* p = unit->getPhysics(); p && p->vx != 0.0f)
        p->jump(p->vx * kBounceShare, kBounceVy, 0.0f, true);
    unit->fellCount = 0;
}

// DieState inherits this exit, so leaving death also ends the forced stance and zeroes the speed.
// Without the zeroing, what remains of the bounce would carry into the next state.
void LandState::exit(Unit* unit) {
    if (UnitPhysics* p = unit->getPhysics()) {
        p->stopForcedStance(true);
        p->vx = p->vy = 0.0f;
    }
}

// The animation name is the only record of progress: "downlie" completing starts "rise", and
// "rise" completing leads to idle. Completions of other animations are ignored.
bool LandState::handleMessage(Unit* unit, const StateMessage& message) {
    if (message.id != StateMessage::ANIM_COMPLETE) return true;
    if (unit->getCurAnimName() == "downlie") {
        unit->setChangeAnimName("rise");
    } else if (unit->getCurAnimName() == "rise") {
        endForcedStance(unit);
        unit->changeState(STATE_IDLE);
    }
    return true;
}

// ---- DieState ----------------------------------------------------------------

DieState& DieState::instance() {
    static DieState state;
    return state;
}

void DieState::enter(Unit* unit, void* /*data*/) {
    releaseKeys(unit);
    unit->getSpecialState().clearState(SpecialState::ATTACK_SEQUENCE);
    unit->getSpecialState().clearState(SpecialState::ROOT_LOCKED);
    // The world hears of the death while the unit still has its buffs; they are removed only
    // afterwards.
    if (GameScene* world = unit->getScene()) world->unitDie(unit);
    unit->dieRemoveBuff();
}

bool DieState::handleMessage(Unit* unit, const StateMessage& message) {
    if (message.id == StateMessage::ANIM_COMPLETE) removeSelf(unit, FADE_SECONDS, nullptr);
    return true;
}

void DieState::removeSelf(Unit* unit, float fade, std::function<void()> callback) {
    // The hero returns before anything is touched, so the callback does not run for it either.
    if (!unit || unit->isHero()) return;
    unit->untouchable = true;
    UnitSprite* sprite = unit->getSprite();
    skel::SkeletonNode* skeleton = sprite ? sprite->getSkeleton() : nullptr;
    if (fade <= 0.0f || !skeleton) {
        removeFromWorld(unit);
        if (callback) callback();
        return;
    }
    // A completion message that arrives again during the fade stops here, which keeps the removal
    // from being queued twice. The callback of such a later call is dropped.
    if (skeleton->getActionByTag(FADE_TAG)) return;
    // The unit may be gone before the fade ends (the battle closes): the
    // removal looks it up again.
    UnitRef ref(unit);
    auto* seq = eng::Sequence::create(eng::FadeOut::create(fade), eng::CallFunc::create([ref] {
                                          if (Unit* u = ref.get()) removeFromWorld(u);
                                      }),
                                      eng::CallFunc::create([callback] {
                                          if (callback) callback();
                                      }));
    seq->setTag(FADE_TAG);
    skeleton->runAction(seq);
}

// ---- RunState, JumpState, DefendState, ProvokeState --------------------------

RunState& RunState::instance() {
    static RunState state;
    return state;
}

void RunState::enter(Unit* unit, void* /*data*/) {
    unit->setChangeAnimName("run_loop");
    if (UnitPhysics* p = unit->getPhysics()) p->walk();
}

JumpState& JumpState::instance() {
    static JumpState state;
    return state;
}

DefendState& DefendState::instance() {
    static DefendState state;
    return state;
}

void DefendState::enter(Unit* unit, void* /*data*/) {
    unit->setChangeAnimName("defend");
}

// Defence ends with the animation and not with a key: input is answered with true and otherwise
// ignored.
bool DefendState::handleMessage(Unit* unit, const StateMessage& message) {
    if (message.id == StateMessage::ANIM_COMPLETE) unit->changeState(STATE_IDLE);
    return true;
}

ProvokeState& ProvokeState::instance() {
    static ProvokeState state;
    return state;
}

void ProvokeState::enter(Unit* unit, void* /*data*/) {
    // Without a "provoke" animation the current one keeps playing, and the state ends at its next
    // completion.
    if (unit->getSprite() && unit->getSprite()->hasAnimation("provoke"))
        unit->setChangeAnimName("provoke");
}

bool ProvokeState::handleMessage(Unit* unit, const StateMessage& message) {
    if (message.id == StateMessage::ANIM_COMPLETE) unit->changeState(STATE_IDLE);
    return true;
}

// ---- CorpseState -------------------------------------------------------------

CorpseState& CorpseState::instance() {
    static CorpseState state;
    return state;
}

// Gravity is switched on so that a unit that had it off, such as a flying one, comes down; update
// then waits for the ground.
void CorpseState::enter(Unit* unit, void* /*data*/) {
    if (unit->onGround) unit->changeState(STATE_DIE);
    if (UnitPhysics* p = unit->getPhysics()) p->gravityOn = true;
}

void CorpseState::update(float /*dt*/, Unit* unit) {
    if (unit->onGround) unit->changeState(STATE_DIE);
}

// ---- BeAbsorbState -----------------------------------------------------------

BeAbsorbState& BeAbsorbState::instance() {
    static BeAbsorbState state;
    return state;
}

void BeAbsorbState::enter(Unit* unit, void* /*data*/) {
    if (UnitPhysics* p = unit->getPhysics()) p->setForcedStance(UnitPhysics::HELD);
    unit->setChangeAnimName("hit2");
}

void BeAbsorbState::update(float /*dt*/, Unit* unit) {
    // With no absorber set, the unit simply waits in the held stance.
    if (!unit->hasAbsorberSet()) return;
    Unit* absorber = unit->getAbsorber();
    if (absorber && absorber->getSpecialState().isState(SpecialState::SWALLOW)) {
        unit->setFacingTo(absorber);
        UnitPhysics* p = unit->getPhysics();
        const float dx = absorber->getPositionX() - unit->getPositionX();
        const float dy = absorber->getPositionY() - unit->getPositionY();
        const float d = std::sqrt(dx * dx + dy * dy);
        // The step is 8 units per update whatever dt is: with dx 60 and dy 80, d is 100 and the
        // unit moves by 4.8 and 6.4. The test on d prevents a division by zero, as distance() is a
        // separate measure.
        if (p && unit->distance(*absorber) > HOLD_DISTANCE && d > 0.0f) {
            p->x = unit->getPositionX() + dx / d * PULL_PER_FRAME;
            p->y = unit->getPositionY() + dy / d * PULL_PER_FRAME;
        }
        return;
    }
    // Let go, or gone: a dead or vanished absorber is forgotten.
    if (!absorber || !absorber->isAlive()) unit->setAbsorber(nullptr);
    unit->changeState(STATE_IDLE);
}

// Clears a living absorber that merely let go, so the next entry does not start with an old one.
void BeAbsorbState::exit(Unit* unit) {
    unit->setAbsorber(nullptr);
}

// ---- FollowState -------------------------------------------------------------

FollowState& FollowState::instance() {
    static FollowState state;
    return state;
}

void FollowState::enter(Unit* unit, void* /*data*/) {
    unit->setChangeAnimName("run_loop");
}

// Virtual, so a subclass can choose another destination while update keeps the arrival check.
// Without a target the last destination stands.
void FollowState::updateDestPos(Unit* unit) {
    auto* c = dynamic_cast<AIController*>(unit->getController());
    if (!c) return;
    if (Unit* target = c->getTarget())
        c->setDestPos(
            Vector3(target->getPositionX(), target->getPositionY(), target->getPositionZ()));
}

// The destination is refreshed before each move, so a moving target is followed. Without an AI
// controller the cast gives null and the unit stays in this state.
void FollowState::update(float /*dt*/, Unit* unit) {
    updateDestPos(unit);
    auto* c = dynamic_cast<AIController*>(unit->getController());
    if (c && c->moveToTarget(false, ARRIVAL, ARRIVAL)) unit->changeState(STATE_IDLE);
}

}  // namespace zib
