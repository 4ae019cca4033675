#pragma once
// The hero's states: they turn its movement, jumps, attacks, falls, wall
// climbing, death, collecting and fishing into animations, physics calls and
// state changes. Each class has one shared instance (instance()); the hero's
// counters live on the hero (Player), so a state keeps nothing per unit,
// except the automatic-fishing walk, which only one hero ever takes.
//
// The messages they answer: 0 animation complete, 1 input (key, pressed), 2
// stun end, 4 wall contact, 5 all animations complete. Every handleMessage
// answers true (the input graph goes on), except the fall state for an
// attack press while air attacks are held back. The data a change carries
// into the graph's states is the action's name (a const std::string*).
#include <string>

#include "unit/base_states.h"

namespace zib {

class Player;

// Every frame before the current state: a landing refills the jumps (2),
// the rushes and the air-attack timer.
class GlobalPlayerState : public State {
public:
    static GlobalPlayerState& instance();
    void update(float dt, Unit* unit) override;
};

// Standing; one direction held runs, leaving the ground falls.
class PlayerIdleState : public State {
public:
    static PlayerIdleState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// Running while a direction is held; let go, it slides to a stop.
class PlayerRunState : public State {
public:
    static PlayerRunState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

class PlayerTurnroundState : public State {
public:
    static PlayerTurnroundState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// The first jump rises at playerJumpVy, the second at playerTowJumpVy;
// held directions steer it.
class PlayerJumpState : public State {
public:
    static PlayerJumpState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;

protected:
    virtual void doJump(Player* hero);
    // The top of the jump, or the landing; true when the state changed.
    bool updateArc(Player* hero);
};

// A jump off the wall: the hero turns and pushes away.
class PlayerWallJumpState : public PlayerJumpState {
public:
    static PlayerWallJumpState& instance();
    void update(float dt, Unit* unit) override;

protected:
    void doJump(Player* hero) override;
};

// Falling: the lift fades by 150 a frame; landing plays "jump_end".
class PlayerFallState : public State {
public:
    static constexpr float FLOAT_DROP_PER_FRAME = 150.0f;

    static PlayerFallState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    void exit(Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// Holding on to a wall, sliding down slowly.
class PlayerClimbWall : public State {
public:
    static PlayerClimbWall& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    void exit(Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// A dodge toward the held side, facing away from it; nothing pushes the
// hero meanwhile (special 14).
class PlayerDashState : public State {
public:
    static PlayerDashState& instance();
    void enter(Unit* unit, void* data) override;
    void exit(Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// The attack of the action's skill; a skill that cannot start ends the
// state at once, one refused while another attack holds leaves that
// attack running.
class PlayerAttackState : public AttackState {
public:
    static PlayerAttackState& instance();
    void enter(Unit* unit, void* data) override;
    void exit(Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;

protected:
    // The shared attack entry, and the fourth light attack's dust.
    void enterAttack(Unit* unit);
    // Idle on the ground, else falling.
    static void leave(Unit* unit);
};

class PlayerAirRushState : public PlayerAttackState {
public:
    static PlayerAirRushState& instance();
    void enter(Unit* unit, void* data) override;
    void exit(Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// A plot's attack: data is an int array whose third entry is the skill.
class PlayerPlotAttackState : public PlayerAttackState {
public:
    static PlayerPlotAttackState& instance();
    void enter(Unit* unit, void* data) override;
};

class PlayerPlotState : public State {
public:
    static PlayerPlotState& instance();
    void enter(Unit* unit, void* data) override;
};

// A knock-down's landing leaves the hero invincible for a while and ends
// the combo.
class PlayerLandState : public LandState {
public:
    static PlayerLandState& instance();
    void update(float /*dt*/, Unit* /*unit*/) override {}
    void exit(Unit* /*unit*/) override {}
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// The hero's death: the world's dying state and slow motion, a launch
// unless it already flies, then the world's hero death.
class PlayerDieState : public DieState {
public:
    static constexpr int SLOW_TYPE = 2;
    static constexpr float SLOW_SECONDS = 0.7f;
    static constexpr float TRIAL_SLOW_SECONDS = 0.3f;

    static PlayerDieState& instance();
    void enter(Unit* unit, void* data) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// Gathering at a collectable character: unit event 201 when done, 202 when
// an input breaks it off.
class PlayerCollectState : public State {
public:
    static PlayerCollectState& instance();
    void enter(Unit* unit, void* data) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// Casting and waiting for a bite: the fishing manager's wait counts down,
// then the reaction window opens for 0.8 s.
class PlayerFishingState : public State {
public:
    static constexpr float REACTION_SECONDS = 0.8f;

    static PlayerFishingState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    void exit(Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// The strike: the fish drawn and the mini-game shown.
class PlayerCatchFishState : public State {
public:
    static constexpr float TREASURE_WIDTH = 10.0f;
    static constexpr float FISH_WIDTH_PER_ABILITY = 20.0f;

    static PlayerCatchFishState& instance();
    void enter(Unit* unit, void* data) override;
};

// The end of a cast: data is the animation of a catch ("fish_4"), null for
// a miss.
class PlayerEndFishingState : public State {
public:
    static PlayerEndFishingState& instance();
    void enter(Unit* unit, void* data) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// Automatic fishing: the hero walks 150 to the left, stops, turns right and
// calls the fishing pet once.
class PlayerAutoFishingState : public State {
public:
    static constexpr float WALK_DISTANCE = 150.0f;
    static constexpr int PET = 500232;
    static constexpr float PET_DISTANCE = 100.0f;

    static PlayerAutoFishingState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    void exit(Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;

private:
    float startX_ = 0.0f;
    bool stopped_ = false;
    bool petCalled_ = false;
};

}  // namespace zib
