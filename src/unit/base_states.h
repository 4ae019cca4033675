#pragma once
// The states every unit kind builds on: idle, attack, be-hurt, landing from
// a knock-down, death, run, jump, defend, provoke, corpse, being swallowed
// and following. Each class has one shared instance (instance()).
#include <functional>

#include "unit/state.h"

namespace zib {

class IdleState : public State {
public:
    static IdleState& instance();
    void enter(Unit* unit, void* data) override;
};

// Special state 0 holds while attacking; leaving ends the cast.
class AttackState : public State {
public:
    static AttackState& instance();
    void enter(Unit* unit, void* data) override;
    void exit(Unit* unit) override;
};

// data: the HitRecord of the hit, which the entry applies. Landing from the
// knock-down leads to state 14; a hit animation that ends on the ground
// leads back to idle (a flying mob goes back to its place, state 26).
class BeHurtState : public State {
public:
    static BeHurtState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// Lying down after a knock-down ("downlie"), rising ("rise"), then idle; a
// landing with speed bounces once.
class LandState : public State {
public:
    static LandState& instance();
    void enter(Unit* unit, void* data) override;
    void exit(Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;

protected:
    void doLand(Unit* unit);
};

// The world is told of the death; when the animation ends the unit fades
// out and leaves the battle.
class DieState : public LandState {
public:
    static constexpr int FADE_TAG = 5566;
    static constexpr float FADE_SECONDS = 2.0f;

    static DieState& instance();
    void enter(Unit* unit, void* data) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;

    // The hero never leaves this way. Untouchable at once; with fade 0
    // removed at once, otherwise after fading out over fade seconds (one
    // fade at a time), then the callback.
    static void removeSelf(Unit* unit, float fade, std::function<void()> callback);
};

class RunState : public State {
public:
    static RunState& instance();
    void enter(Unit* unit, void* data) override;
};

class JumpState : public State {
public:
    static JumpState& instance();
};

class DefendState : public State {
public:
    static DefendState& instance();
    void enter(Unit* unit, void* data) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

class ProvokeState : public State {
public:
    static ProvokeState& instance();
    void enter(Unit* unit, void* data) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// A body that falls to the ground and dies there.
class CorpseState : public State {
public:
    static CorpseState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
};

// Pulled toward the unit swallowing it (special state 5) until that lets
// go; an absorber that is gone releases it at once.
class BeAbsorbState : public State {
public:
    static constexpr float PULL_PER_FRAME = 8.0f;
    static constexpr float HOLD_DISTANCE = 60.0f;

    static BeAbsorbState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    void exit(Unit* unit) override;
};

// Runs to the controller's destination (by default its target's place) and
// idles on arrival within 20 x 20; for units driven by an AI controller.
class FollowState : public State {
public:
    static constexpr unsigned ARRIVAL = 20;

    static FollowState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    virtual void updateDestPos(Unit* unit);
};

}  // namespace zib
