/*
 * Runs the hero's behaviour as a set of states, each a single shared instance. Entering a state
 * asks for an animation and sets the physics, update watches the ground and the held directions,
 * and handleMessage reacts to keys, wall contact and finished animations, often by changing state.
 * PlayerController offers each key to the current state first, and a false from handleMessage
 * keeps it from the action graph. Progress is kept in the Player, the physics or the
 * FishingMananger rather than in the states, except for automatic fishing, which stores its walk
 * in its own members. Jumps and rushes are spent by the air states and refilled by the global
 * state on landing.
 */
#include "unit/player_states.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/audio.h"
#include "app/game_context.h"
#include "data/action_data.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "meta/fishing_manager.h"
#include "unit/joystick.h"
#include "unit/player.h"
#include "unit/special_state.h"
#include "unit/state_manager.h"
#include "unit/unit_physics.h"
#include "unit/unit_sprite.h"
#include "world/battle_scene.h"
#include "world/camera.h"
#include "world/event.h"
#include "world/game_scene.h"
#include "world/level.h"

namespace zib {

namespace {

constexpr const char* kTag = "hero";
// The fishing effect and its animations.
constexpr const char* kFishEffect = "diaoyv_fx";

// Gives null for a unit that is not a Player, so callers test the result; the plot attack state,
// for one, is also registered for plot mobs.
Player* asHero(Unit* unit) {
    return dynamic_cast<Player*>(unit);
}

// The action name a change into a graph state carries; "" for none.
std::string actionOf(void* data) {
    // The cast is unchecked: whoever changes into a state that calls this must pass a pointer to a
    // std::string or null. handleInputAction passes the address of a local, hence the copy rather
    // than a kept pointer.
    const auto* name = static_cast<const std::string*>(data);
    return name ? *name : std::string();
}

const Joystick& joy() {
    return *Joystick::instance();
}

// Exactly one of Left and Right held.
bool oneDirection() {
    return joy().Left != joy().Right;
}

bool isInput(const StateMessage& m) {
    return m.id == StateMessage::INPUT;
}

bool isComplete(const StateMessage& m) {
    return m.id == StateMessage::ANIM_COMPLETE;
}

// Held directions steer a jump or a fall.
void steer(Unit* unit) {
    UnitPhysics* p = unit->getPhysics();
    if (!p) return;
    // The speed follows the facing, not the key: facing right with either key held gives
    // +playerJumpVx, and both keys held still move the hero. With none held vx becomes 0, so a
    // jump carries no sideways speed of its own from frame to frame.
    p->vx = joy().Left || joy().Right
                ? physics::combat::playerJumpVx * static_cast<float>(unit->getFacing())
                : 0.0f;
}

// The end of a move on the ground: idle with both or no direction held,
// else running.
void standOrRun(Unit* unit) {
    // Reads the joystick anew when the move ends, so a direction held all through a turn or a
    // landing leads straight into running without a frame of idle.
    unit->changeState(oneDirection() ? STATE_RUN : STATE_IDLE);
}

void playStateEffect(Unit* unit, const char* name) {
    if (Player* hero = asHero(unit)) hero->playStateEffect(name);
}

// One of the battle controls' three fishing buttons shown or hidden.
void showFishingButtons(Unit* unit, bool first, bool second, bool third) {
    GameScene* world = unit->getScene();
    BattleScene* scene = world ? world->getBattleScene() : nullptr;
    if (!scene) return;
    const bool shown[3] = {first, second, third};
    // A button the scene does not have is skipped; the others still change.
    for (int i = 0; i < 3; ++i)
        if (eng::Node* button = scene->getFishingButton(i)) button->setVisible(shown[i]);
}

void playFishEffect(Unit* unit, const char* animation, int loops) {
    UnitSprite* sprite = unit->getSprite();
    if (!sprite) return;
    // The running effect is cleared first, so the effect of one fishing stage does not linger into
    // the next.
    sprite->clearEffect(true);
    sprite->playEffect(kFishEffect, animation, 0, loops, 0.0f, 0.0f);
}

}  // namespace

// ---- GlobalPlayerState ------------------------------------------------------------------

GlobalPlayerState& GlobalPlayerState::instance() {
    static GlobalPlayerState state;
    return state;
}

void GlobalPlayerState::update(float /*dt*/, Unit* unit) {
    Player* hero = asHero(unit);
    const UnitPhysics* p = unit->getPhysics();
    // The refill waits for the LANDED stance, so air moves draw on a fixed allowance until the
    // hero is down. With extraRushTimes at 1 the hero gets 2 rushes. The jump count of 2 is also
    // what doJump compares against to recognise a first jump, so the two places must change
    // together.
    if (!hero || !p || p->stance() != UnitPhysics::LANDED) return;
    hero->jumpTimes = 2;
    hero->rushTimes = hero->extraRushTimes + 1;
    hero->airAttackTime = 0.0f;
}

// ---- PlayerIdleState ----------------------------------------------------------------------

PlayerIdleState& PlayerIdleState::instance() {
    static PlayerIdleState state;
    return state;
}

void PlayerIdleState::enter(Unit* unit, void* /*data*/) {
    unit->idle();
    unit->canMoveWhileAttacking = true;
}

void PlayerIdleState::update(float /*dt*/, Unit* unit) {
    // The direction is tested before the ground: a hero in the air with a key held goes to running
    // first, and PlayerRunState::update then turns that into a fall.
    if (oneDirection())
        unit->changeState(STATE_RUN);
    else if (!unit->onGround)
        unit->changeState(STATE_FALL);
}

bool PlayerIdleState::handleMessage(Unit* unit, const StateMessage& message) {
    if (!isInput(message) || !message.pressed) return true;
    if (message.key != Joystick::LEFT && message.key != Joystick::RIGHT) return true;
    // This looks at what is held, not at the key in the message. Facing right with only Left held
    // gives false, so the hero turns; with both held one of the two sides matches whatever the
    // facing, and the hero stays as he is.
    const bool facesHeld = (joy().Left && unit->getFacing() == Object::FACING_LEFT) ||
                           (joy().Right && unit->getFacing() == Object::FACING_RIGHT);
    if (facesHeld) return true;
    unit->changeState(STATE_IDLE);
    if (joy().Left)
        unit->setFacing(Object::FACING_LEFT);
    else if (joy().Right)
        unit->setFacing(Object::FACING_RIGHT);
    return true;
}

// ---- PlayerRunState -------------------------------------------------------------------------

PlayerRunState& PlayerRunState::instance() {
    static PlayerRunState state;
    return state;
}

void PlayerRunState::enter(Unit* unit, void* /*data*/) {
    if (UnitPhysics* p = unit->getPhysics()) p->stopForcedStance(true);
    unit->setChangeAnimName("run_loop");
}

void PlayerRunState::update(float /*dt*/, Unit* unit) {
    const UnitPhysics* p = unit->getPhysics();
    if (p && !p->onGround()) unit->changeState(STATE_FALL);
}

bool PlayerRunState::handleMessage(Unit* unit, const StateMessage& message) {
    UnitPhysics* p = unit->getPhysics();
    if (isInput(message) && (message.key == Joystick::LEFT || message.key == Joystick::RIGHT)) {
        // Press and release both come here. Letting go of one of two held keys keeps the run
        // going; only when neither is held does the run wind down, still within this state, until
        // run_end completes.
        if (joy().Left || joy().Right) {
            unit->setChangeAnimName("run_loop");
            // Ends the slide a preceding run_end may have started, so that it does not go on under
            // the resumed run.
            if (p) p->stopForcedStance(true);
        } else {
            unit->setChangeAnimName("run_end");
            // With no direction held, handleInput sets no walking key, so the slide needs a push
            // of its own. For example, attackMoveSpeed 0.5, runSpeed 200 and facing -1 give 1.5 *
            // 200 * -1 = -300.
            if (p)
                p->shift((unit->attackMoveSpeed + 1.0f) * static_cast<float>(unit->runSpeed) *
                             static_cast<float>(unit->getFacing()),
                         -1.0f);
            playStateEffect(unit, "yan_end");
        }
    } else if (isComplete(message) && unit->getCurAnimName() == "run_end") {
        unit->changeState(STATE_IDLE);
        if (p) p->stopForcedStance(true);
    }
    return true;
}

// ---- PlayerTurnroundState -----------------------------------------------------------------

PlayerTurnroundState& PlayerTurnroundState::instance() {
    static PlayerTurnroundState state;
    return state;
}

void PlayerTurnroundState::enter(Unit* unit, void* /*data*/) {
    unit->setChangeAnimName("turnround");
}

void PlayerTurnroundState::update(float /*dt*/, Unit* unit) {
    const UnitPhysics* p = unit->getPhysics();
    if (p && !p->onGround()) unit->changeState(STATE_FALL);
}

bool PlayerTurnroundState::handleMessage(Unit* unit, const StateMessage& message) {
    if (isComplete(message)) standOrRun(unit);
    return true;
}

// ---- PlayerJumpState, PlayerWallJumpState ------------------------------------------------

PlayerJumpState& PlayerJumpState::instance() {
    static PlayerJumpState state;
    return state;
}

void PlayerJumpState::enter(Unit* unit, void* /*data*/) {
    Player* hero = asHero(unit);
    if (!hero) return;
    // Has to come before the count goes down: doJump takes jumpTimes 2 as the first jump and uses
    // playerJumpVy, and 1 as the second and uses playerTowJumpVy. Counting first would give the
    // first jump the second one's speed.
    doJump(hero);
    --hero->jumpTimes;
    if (const UnitPhysics* p = hero->getPhysics()) hero->jumpStartPos = {p->x, p->y};
    Audio::playEffect("jump_up");
}

void PlayerJumpState::doJump(Player* hero) {
    const float vy =
        hero->jumpTimes == 2 ? physics::combat::playerJumpVy : physics::combat::playerTowJumpVy;
    UnitPhysics* p = hero->getPhysics();
    if (!p) return;
    ENG_LOGD(kTag, "hero jumps at vy %.0f (%d jumps left)", vy, hero->jumpTimes - 1);
    p->jump(0.0f, vy, 0.0f, false);
    hero->setChangeAnimName("jump_up");
    hero->playStateEffect("yan_jump_1");
    // Drops any float left from the top of an earlier arc or from a fall, so that a second jump in
    // the air starts without it.
    p->setFloated(0.0f);
}

// Shared by both jumps. It returns true once the hero has landed and the state has already
// changed, which tells the caller to leave the unit alone for this frame.
bool PlayerJumpState::updateArc(Player* hero) {
    UnitPhysics* p = hero->getPhysics();
    if (!p) return false;
    // The top of the arc: the hero no longer rises but jump_up still plays. Asking for jump_over
    // makes this test fail once that animation is playing, so the float is set at the turn and not
    // for the rest of the arc.
    if (p->vy <= 0.0f && hero->getCurAnimName() == "jump_up" && !hero->onGround) {
        hero->setChangeAnimName("jump_over");
        p->setFloated(physics::combat::playerJumpOverFloated);
    } else if (p->stance() == UnitPhysics::LANDED) {
        hero->changeState(STATE_IDLE);
        return true;
    }
    return false;
}

void PlayerJumpState::update(float /*dt*/, Unit* unit) {
    Player* hero = asHero(unit);
    // After a landing the hero is already in idle, and steering him here would write a jump speed
    // into that state.
    if (!hero || updateArc(hero)) return;
    steer(unit);
}

bool PlayerJumpState::handleMessage(Unit* unit, const StateMessage& message) {
    if (message.id == StateMessage::WALL_CONTACT)
        unit->changeState(STATE_CLIMB_WALL);
    else if (isComplete(message) && unit->getCurAnimName() == "jump_over")
        unit->changeState(STATE_FALL);
    return true;
}

PlayerWallJumpState& PlayerWallJumpState::instance() {
    static PlayerWallJumpState state;
    return state;
}

void PlayerWallJumpState::doJump(Player* hero) {
    const float vy =
        hero->jumpTimes == 2 ? physics::combat::playerJumpVy : physics::combat::playerTowJumpVy;
    // Turned before the jump, because the sideways speed uses the new facing: a hero facing right
    // (1) turns to -1 and leaves with -playerJumpVx, away from the side he faced.
    hero->setFacing(-hero->getFacing());
    UnitPhysics* p = hero->getPhysics();
    if (!p) return;
    ENG_LOGD(kTag, "hero jumps off the wall at vy %.0f, facing %d", vy, hero->getFacing());
    p->jump(physics::combat::playerJumpVx * static_cast<float>(hero->getFacing()), vy, 0.0f, true);
    hero->setChangeAnimName("jump_up");
}

void PlayerWallJumpState::update(float /*dt*/, Unit* unit) {
    // No steering here, unlike the plain jump: steer would overwrite vx, and with no key held the
    // push off the wall would be lost at once.
    if (Player* hero = asHero(unit)) updateArc(hero);
}

// ---- PlayerFallState -------------------------------------------------------------------------

PlayerFallState& PlayerFallState::instance() {
    static PlayerFallState state;
    return state;
}

void PlayerFallState::enter(Unit* unit, void* /*data*/) {
    // A hero already on the ground skips the drop and goes directly to the landing animation,
    // whose completion ends this state.
    if (unit->onGround) {
        unit->setChangeAnimName("jump_end");
        return;
    }
    if (UnitPhysics* p = unit->getPhysics()) {
        p->jumpDown();
        p->setFloated(physics::combat::playerFallFloated);
    }
    unit->setChangeAnimName("jump_down");
}

void PlayerFallState::update(float /*dt*/, Unit* unit) {
    UnitPhysics* p = unit->getPhysics();
    // Asks for the animation playing, so the landing and its dust effect start from jump_down and
    // do not start again once jump_end plays.
    if (unit->onGround && unit->getCurAnimName() == "jump_down") {
        unit->setChangeAnimName("jump_end");
        playStateEffect(unit, "yan_jumpend");
    } else if (p) {
        // A frame's worth, whatever the frame's length.
        p->setFloated(std::max(p->getFloated() - FLOAT_DROP_PER_FRAME, 0.0f));
    }
    steer(unit);
}

void PlayerFallState::exit(Unit* unit) {
    if (UnitPhysics* p = unit->getPhysics()) p->setFloated(0.0f);
}

bool PlayerFallState::handleMessage(Unit* unit, const StateMessage& message) {
    if (isInput(message) && message.key == Joystick::ATTACK) {
        const Player* hero = asHero(unit);
        // False while airAttackTime is above 0: handleInputAction then stops before the graph, so
        // no new air attack begins. Landing sets the time back to 0.
        return !(hero && hero->airAttackTime > 0.0f);
    }
    if (message.id == StateMessage::WALL_CONTACT) {
        unit->changeState(STATE_CLIMB_WALL);
    } else if (isComplete(message) && unit->getCurAnimName() == "jump_end") {
        // The hero can leave the ground again while jump_end plays, for instance over an edge;
        // entering the fall anew then restores jump_down and the float.
        if (unit->onGround)
            standOrRun(unit);
        else
            unit->changeState(STATE_FALL);
    }
    return true;
}

// ---- PlayerClimbWall ---------------------------------------------------------------------------

PlayerClimbWall& PlayerClimbWall::instance() {
    static PlayerClimbWall state;
    return state;
}

void PlayerClimbWall::enter(Unit* unit, void* /*data*/) {
    const float side = unit->platformContact().hdir;
    if (UnitSprite* sprite = unit->getSprite()) {
        // Only a contact straight to one side, 1 or -1, turns the display; with another value it
        // keeps the facing it had.
        if (side == 1.0f || side == -1.0f) sprite->setFacing(static_cast<int>(side));
        // The display keeps facing the wall while the hero holds on.
        sprite->setFacingLocked(true);
    }
    unit->setChangeAnimName("wall");
    if (UnitPhysics* p = unit->getPhysics()) {
        p->setFrictionWall(physics::env::frictionWall);
        p->setFloated(0.0f);
    }
}

void PlayerClimbWall::update(float /*dt*/, Unit* unit) {
    if (unit->checkClimbState()) return;
    unit->changeState(unit->onGround ? STATE_IDLE : STATE_FALL);
}

// Undoes what enter set. Without it the wall friction would stay on and the display would remain
// locked to one facing after the hero lets go.
void PlayerClimbWall::exit(Unit* unit) {
    if (UnitPhysics* p = unit->getPhysics()) p->setFrictionWall(0.0f);
    if (UnitSprite* sprite = unit->getSprite()) sprite->setFacingLocked(false);
}

bool PlayerClimbWall::handleMessage(Unit* unit, const StateMessage& message) {
    if (isInput(message) && message.pressed && message.key == Joystick::JUMP)
        unit->changeState(STATE_WALL_JUMP);
    return true;
}

// ---- PlayerDashState --------------------------------------------------------------------------

PlayerDashState& PlayerDashState::instance() {
    static PlayerDashState state;
    return state;
}

void PlayerDashState::enter(Unit* unit, void* data) {
    // The hero dodges backwards, so he is turned away from the held key and then shifted against
    // his facing. Right held gives facing -1 and a shift of -rushSpeedX * -1, which moves him
    // right. With no key held he moves back from where he already faces; with both held, Right
    // wins.
    if (joy().Right)
        unit->setFacing(Object::FACING_LEFT);
    else if (joy().Left)
        unit->setFacing(Object::FACING_RIGHT);
    const std::string action = actionOf(data);
    unit->setChangeAnimName(action.empty() ? "dodge" : action);
    if (UnitPhysics* p = unit->getPhysics())
        p->shift(-physics::combat::rushSpeedX * static_cast<float>(unit->getFacing()), -1.0f);
    playStateEffect(unit, "yan_dodge");
    unit->getSpecialState().setState(SpecialState::NO_BODY_PUSH);
}

void PlayerDashState::exit(Unit* unit) {
    // Paired with enter, so the hero takes part in body pushing again however the dash ends, by
    // completion or by another state cutting in.
    unit->getSpecialState().clearState(SpecialState::NO_BODY_PUSH);
}

bool PlayerDashState::handleMessage(Unit* unit, const StateMessage& message) {
    if (!isComplete(message)) return true;
    if (unit->getCurAnimName() == "dodge") {
        if (unit->onGround)
            standOrRun(unit);
        else
            unit->changeState(STATE_FALL);
    }
    // Runs for a completed animation of another name too, not just dodge. The walking key goes to
    // the side the hero faces, and handleInput clears it when it next reads the joystick.
    if (UnitPhysics* p = unit->getPhysics()) {
        if (unit->getFacing() == Object::FACING_RIGHT)
            p->keyPlusX = true;
        else
            p->keyMinusX = true;
    }
    return true;
}

// ---- PlayerAttackState, PlayerAirRushState, PlayerPlotAttackState ---------------------------

PlayerAttackState& PlayerAttackState::instance() {
    static PlayerAttackState state;
    return state;
}

void PlayerAttackState::leave(Unit* unit) {
    unit->changeState(unit->onGround ? STATE_IDLE : STATE_FALL);
}

void PlayerAttackState::enterAttack(Unit* unit) {
    // The base gets null and not the caller's data, since one caller holds a std::string there and
    // the other an array of ints.
    AttackState::enter(unit, nullptr);
    if (const Player* hero = asHero(unit); hero && hero->getActionName() == "attack_light_4")
        playStateEffect(unit, "yan_attack4");
}

void PlayerAttackState::enter(Unit* unit, void* data) {
    Player* hero = asHero(unit);
    const std::string action = actionOf(data);
    // Without an action name, or for an action with no skill row, no skill is started and the hero
    // goes directly to enterAttack.
    const HeroAct2SkillData* cast =
        action.empty() ? nullptr : ResourceManager::instance().getHeroAct2SkillData(action);
    if (hero && cast) {
        // Another attack holds the hero: it goes on.
        if (!hero->canAttack(cast->skill)) return;
        // The turn comes before normalAttack, so the skill starts with the new facing. Left wins
        // when both are held, the other way round from the dash.
        if (joy().Left)
            hero->setFacing(Object::FACING_LEFT);
        else if (joy().Right)
            hero->setFacing(Object::FACING_RIGHT);
        // A skill that does not start must not leave the hero standing in the attack state, so he
        // goes to idle or falls and enterAttack is skipped.
        if (!hero->normalAttack(cast->skill)) {
            leave(unit);
            return;
        }
    }
    enterAttack(unit);
}

bool PlayerAttackState::handleMessage(Unit* unit, const StateMessage& message) {
    const Player* hero = asHero(unit);
    if (isInput(message) && hero && hero->getActionName() == "attack_heavy_1") {
        // The charge holds while the key does.
        const bool direction = message.key == Joystick::LEFT || message.key == Joystick::RIGHT;
        // The release gets this far because handleInputAction shows it to the state before it
        // drops releases. Directions are left out, so turning or letting go of a direction does
        // not end the charge.
        if (!direction && !message.pressed) unit->changeState(STATE_IDLE);
    } else if (message.id == StateMessage::ALL_ANIM_COMPLETE) {
        leave(unit);
    }
    return AttackState::handleMessage(unit, message);
}

void PlayerAttackState::exit(Unit* unit) {
    if (UnitSprite* sprite = unit->getSprite()) {
        sprite->clearEffect(true);
        sprite->clearAllWaves();
    }
    if (Player* hero = asHero(unit)) {
        // handleInputAction stores these while the attack runs. Clearing them here keeps an unused
        // input from turning up in a later, unrelated attack.
        hero->bufferedAction.clear();
        hero->bufferedFacing = 0;
    }
    if (GameScene* world = unit->getScene()) {
        world->resumeUnitsTimeScale();
        if (Camera* camera = world->getCamera()) camera->resetSpanSpeedChanged();
    }
    AttackState::exit(unit);
}

PlayerAirRushState& PlayerAirRushState::instance() {
    static PlayerAirRushState state;
    return state;
}

void PlayerAirRushState::enter(Unit* unit, void* data) {
    PlayerAttackState::enter(unit, data);
    // Each entry costs one rush. At 0 handleInputAction refuses the dash key until
    // GlobalPlayerState refills the count on landing.
    if (Player* hero = asHero(unit)) --hero->rushTimes;
}

bool PlayerAirRushState::handleMessage(Unit* unit, const StateMessage& message) {
    if (message.id == StateMessage::WALL_CONTACT) {
        unit->changeState(STATE_CLIMB_WALL);
        // Returns without the attack's own handling, since the hero is already on the wall and no
        // longer in this state.
        return true;
    }
    return PlayerAttackState::handleMessage(unit, message);
}

void PlayerAirRushState::exit(Unit* unit) {
    if (Player* hero = asHero(unit)) hero->setAttackTarget(nullptr);
    PlayerAttackState::exit(unit);
}

PlayerPlotAttackState& PlayerPlotAttackState::instance() {
    static PlayerPlotAttackState state;
    return state;
}

void PlayerPlotAttackState::enter(Unit* unit, void* data) {
    // Unlike the other attack states this one takes an array of at least three ints, with the
    // skill at index 2; passing an action name here would be misread. A unit that is not the hero
    // skips the skill and just enters the attack.
    const auto* values = static_cast<const int*>(data);
    if (Player* hero = asHero(unit); hero && values) hero->normalAttack(values[2]);
    enterAttack(unit);
}

// ---- PlayerPlotState -----------------------------------------------------------------------

PlayerPlotState& PlayerPlotState::instance() {
    static PlayerPlotState state;
    return state;
}

void PlayerPlotState::enter(Unit* unit, void* /*data*/) {
    unit->idle();
}

// ---- PlayerLandState ---------------------------------------------------------------------

PlayerLandState& PlayerLandState::instance() {
    static PlayerLandState state;
    return state;
}

bool PlayerLandState::handleMessage(Unit* unit, const StateMessage& message) {
    // The protection starts when the hero has finished lying down, and the knockdown is counted at
    // the same moment. The message still goes on to LandState, which carries on with the landing.
    if (isComplete(message) && unit->getCurAnimName() == "downlie") {
        if (Player* hero = asHero(unit)) hero->setInvincible(Player::INVINCIBLE_SECONDS);
        if (GameScene* world = unit->getScene()) {
            world->updateComboNumber(true);
            ++world->getStatistics().knockDowns;
        }
    }
    return LandState::handleMessage(unit, message);
}

// ---- PlayerDieState -----------------------------------------------------------------------

PlayerDieState& PlayerDieState::instance() {
    static PlayerDieState state;
    return state;
}

void PlayerDieState::enter(Unit* unit, void* /*data*/) {
    DieState::enter(unit, nullptr);
    if (GameScene* world = unit->getScene()) {
        world->enterDie();
        // An attack may have left the units on a changed time scale, so this is lifted before the
        // slow motion of the death begins.
        world->resumeUnitsTimeScale();
        world->updateComboNumber(true);
        // Seconds of slow motion: shorter in a trial.
        world->startSlowMotion(
            SLOW_TYPE, world->levelKind() == Level::TRIAL ? TRIAL_SLOW_SECONDS : SLOW_SECONDS);
    }
    if (UnitSprite* sprite = unit->getSprite()) {
        sprite->clearEffect(true);
        sprite->clearAllWaves();
    }
    unit->setChangeAnimName("die");
    UnitPhysics* p = unit->getPhysics();
    if (!p) return;
    const int stance = p->stance();
    // A hero on the ground is thrown backwards: facing 1 gives a sideways speed of -floatDieVx.
    // One already falling or in the air keeps his own course.
    if (stance != UnitPhysics::FALLING && stance != UnitPhysics::IN_AIR)
        p->fall(-static_cast<float>(unit->getFacing()) * physics::combat::floatDieVx,
                physics::combat::floatDieVy);
}

bool PlayerDieState::handleMessage(Unit* unit, const StateMessage& message) {
    if (!isComplete(message)) return true;
    GameScene* world = unit->getScene();
    // The requested name doubles as the flag: after the first completion it is empty, so a later
    // one stops here and heroDie is not called twice for one death.
    if (!world || unit->getChangeAnimName() != "die") return true;
    // Once: the death's animation ends the death.
    unit->setChangeAnimName("");
    world->resetSlowMotion();
    world->heroDie();
    return true;
}

// ---- PlayerCollectState ---------------------------------------------------------------------

PlayerCollectState& PlayerCollectState::instance() {
    static PlayerCollectState state;
    return state;
}

void PlayerCollectState::enter(Unit* unit, void* /*data*/) {
    unit->setChangeAnimName("caiji");
}

bool PlayerCollectState::handleMessage(Unit* unit, const StateMessage& message) {
    if (isComplete(message)) {
        // The state changes before the event goes out, so a listener finds the hero already done
        // with collecting.
        unit->changeState(STATE_IDLE);
        Event done(Event::COLLECT_DONE);
        unit->dispatchEvent(done);
    } else if (isInput(message)) {
        // A press or release of a key breaks the collecting, but the hero leaves this state here
        // only when exactly one direction is held. Returning true lets the same key go on to the
        // graph.
        if (oneDirection()) unit->changeState(STATE_RUN);
        Event broken(Event::COLLECT_BROKEN);
        unit->dispatchEvent(broken);
    }
    return true;
}

// ---- Fishing --------------------------------------------------------------------------------

PlayerFishingState& PlayerFishingState::instance() {
    static PlayerFishingState state;
    return state;
}

// Fishing runs as a chain: fish_1 plays once, then fish_2 lasts through the wait for a bite. The
// controller passes on no keys during the fishing states, so the fishing buttons shown along the
// way take their place.
void PlayerFishingState::enter(Unit* unit, void* /*data*/) {
    unit->setChangeAnimName("fish_1");
    unit->setFacing(Object::FACING_RIGHT);
}

bool PlayerFishingState::handleMessage(Unit* unit, const StateMessage& message) {
    if (!isComplete(message) || unit->getCurAnimName() != "fish_1") return true;
    showFishingButtons(unit, false, true, false);
    unit->setChangeAnimName("fish_2");
    playFishEffect(unit, "fish_2", -1);
    return true;
}

void PlayerFishingState::update(float dt, Unit* unit) {
    if (unit->getCurAnimName() != "fish_2") return;
    FishingMananger* fishing = FishingMananger::instance();
    // Two clocks run in turn: the wait counts down, then the reaction counts up. With 0.02 s left
    // and a frame of 0.03 s the wait ends at -0.01, the bite shows, and the reaction goes from 0
    // to 0.03.
    fishing->setWaitFishTime(fishing->getWaitFishTime() - dt);
    if (fishing->getWaitFishTime() > 0.0f) return;
    const float reaction = fishing->getReactionFishTime();
    // The comparison with exactly 0 marks the first frame of a bite: exit stores a plain 0 and dt
    // is added only below, so the bite animation is not restarted each frame.
    if (reaction == 0.0f) {
        if (Player* hero = asHero(unit)) hero->playFishStateAnim();
    }
    fishing->setReactionFishTime(reaction + dt);
    // The fish got away.
    if (fishing->getReactionFishTime() >= REACTION_SECONDS) fishing->resetWaitTime();
}

void PlayerFishingState::exit(Unit* /*unit*/) {
    FishingMananger* fishing = FishingMananger::instance();
    // The clocks belong to the shared FishingMananger and outlive this state, so a half-spent
    // reaction would otherwise carry over into the next cast.
    fishing->setReactionFishTime(0.0f);
    fishing->setWaitFishTime(0.0f);
}

PlayerCatchFishState& PlayerCatchFishState::instance() {
    static PlayerCatchFishState state;
    return state;
}

void PlayerCatchFishState::enter(Unit* unit, void* /*data*/) {
    playFishEffect(unit, "fish_3", 1);
    unit->setChangeAnimName("fish_3");
    showFishingButtons(unit, false, false, true);
    FishingMananger* fishing = FishingMananger::instance();
    const BaitData* bait = fishing->getEquipedBaitData();
    const FishingRod* rod = fishing->getEquipedFishingRod();
    // Stored even when null, so without bait the fish of an earlier catch does not count again;
    // the progress display then gets a value of 0.
    fishing->setCurFish(bait ? fishing->genFish(*bait) : nullptr);
    float treasure = 0.0f;
    eng::Engine* engine = eng::Engine::current();
    const int64_t roll = engine ? engine->random().intIn(0, 100) : 100;
    // With a chance of 30 a roll of 30 still wins and 31 does not; a fraction in the chance is cut
    // off. Without an engine the roll counts as 100, which needs a chance of at least 100.
    if (rod && roll <= static_cast<int64_t>(rod->chance)) {
        fishing->genAdditionalReward(*rod);
        treasure = TREASURE_WIDTH;
    }
    const Fish* fish = fishing->getCurFish();
    ActionCaster::instance()->showFishingProgress(
        nullptr, rod ? rod->ability * FISH_WIDTH_PER_ABILITY : 0.0f, treasure,
        fish ? fish->value : 0.0f, rod ? rod->gameTime : 0.0f);
}

PlayerEndFishingState& PlayerEndFishingState::instance() {
    static PlayerEndFishingState state;
    return state;
}

void PlayerEndFishingState::enter(Unit* unit, void* data) {
    // A passed name selects the fish_4 effect, none the fish_5 ending. The name itself should be
    // one handleMessage knows, fish_4 or fish_5, because only those lead on to fish_6 and back to
    // idle.
    const std::string animation = actionOf(data);
    if (!animation.empty()) {
        playFishEffect(unit, "fish_4", 1);
        unit->setChangeAnimName(animation);
    } else {
        playFishEffect(unit, "fish_5", 1);
        unit->setChangeAnimName("fish_5");
    }
}

bool PlayerEndFishingState::handleMessage(Unit* unit, const StateMessage& message) {
    if (!isComplete(message)) return true;
    const std::string& anim = unit->getCurAnimName();
    if (anim == "fish_5" || anim == "fish_4") {
        unit->setChangeAnimName("fish_6");
    } else if (anim == "fish_6") {
        FishingMananger::instance()->prompt();
        showFishingButtons(unit, true, false, false);
        unit->changeState(STATE_IDLE);
    }
    return true;
}

PlayerAutoFishingState& PlayerAutoFishingState::instance() {
    static PlayerAutoFishingState state;
    return state;
}

void PlayerAutoFishingState::enter(Unit* unit, void* /*data*/) {
    unit->setChangeAnimName("run_loop");
    unit->setFacing(Object::FACING_LEFT);
    if (UnitPhysics* p = unit->getPhysics()) {
        // Old keys go first, so only the leftward one is held. It stays pressed because
        // handleInput does not clear the keys in this state.
        p->clearKeys();
        p->walk();
        p->keyMinusX = true;
    }
    // These members sit in the one shared instance, so each entry must reset them, and it can
    // follow only one walking unit at a time.
    startX_ = unit->getPositionX();
    stopped_ = false;
    petCalled_ = false;
    GameContext::isLockCamera = true;
}

void PlayerAutoFishingState::update(float /*dt*/, Unit* unit) {
    // The hero walks left and x shrinks, hence the absolute value. If WALK_DISTANCE were 100, a
    // start at 500 would stop him on the first frame with x at 400 or below; stopped_ keeps that
    // from repeating.
    if (stopped_ || std::fabs(startX_ - unit->getPositionX()) < WALK_DISTANCE) return;
    if (UnitPhysics* p = unit->getPhysics()) p->stop();
    unit->setChangeAnimName("run_end");
    stopped_ = true;
}

bool PlayerAutoFishingState::handleMessage(Unit* unit, const StateMessage& message) {
    if (!isComplete(message) || unit->getCurAnimName() != "run_end") return true;
    unit->setChangeAnimName("stand_1");
    unit->setFacing(Object::FACING_RIGHT);
    // Guards the pet for the whole stay in this state, so a further run_end completion does not
    // call a second one. The hero then stands in this state until something else changes it.
    if (!petCalled_) {
        petCalled_ = true;
        unit->spawnPet(PET, PET_DISTANCE);
    }
    return true;
}

void PlayerAutoFishingState::exit(Unit* /*unit*/) {
    // The camera lock is a global flag set on entry; left on, it would outlast the fishing.
    GameContext::isLockCamera = false;
}

}  // namespace zib
