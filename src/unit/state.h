#pragma once
// A numbered unit state. Each state class has one instance, shared by every
// unit that registers it, so a state keeps nothing per unit: what it needs
// lives on the unit.
namespace zib {

class Unit;

enum UnitState {
    STATE_BASE = 0,
    STATE_IDLE = 1,
    STATE_ATTACK = 2,
    STATE_BE_HURT = 3,
    STATE_DIE = 4,
    STATE_DEFEND = 6,
    STATE_PROVOKE = 7,
    STATE_JUMP = 8,
    STATE_RUN = 9,
    STATE_TURN_ROUND = 10,
    STATE_DASH = 11,
    STATE_AIR_RUSH = 12,
    STATE_LAND = 14,
    STATE_FALL = 15,
    STATE_WANDER = 16,
    STATE_CHASE = 17,
    STATE_CLIMB_WALL = 18,
    STATE_WALL_JUMP = 19,
    STATE_BACK_AWAY = 20,
    STATE_FOLLOW = 21,
    STATE_PLOT = 22,
    STATE_WARNING = 23,
    STATE_RUN_AWAY = 24,
    STATE_FLEE = 25,
    STATE_GO_BACK = 26,
    STATE_BE_ABSORBED = 27,
    STATE_COLLECT = 28,
    STATE_TRANSFORM = 29,
    STATE_FISHING = 30,
    STATE_CATCH_FISH = 31,
    STATE_END_FISHING = 32,
    STATE_AUTO_FISHING = 33,
    STATE_END_AUTO_FISHING = 34,
};

struct StateMessage {
    enum Id { ANIM_COMPLETE = 0, INPUT = 1, STUN_END = 2, WALL_CONTACT = 4, ALL_ANIM_COMPLETE = 5 };

    int id = ANIM_COMPLETE;
    // Input messages: the key and whether it went down.
    int key = -1;
    bool pressed = false;
};

class State {
public:
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    virtual ~State() = default;

    // data: what the change carries (the hit record of state 3, an action
    // name, ...); null for none. It lives only for the call.
    virtual void enter(Unit* /*unit*/, void* /*data*/) {}
    virtual void update(float /*dt*/, Unit* /*unit*/) {}
    virtual void exit(Unit* /*unit*/) {}
    // True when handled; for an input message false consumes the input.
    virtual bool handleMessage(Unit* /*unit*/, const StateMessage& /*message*/) { return true; }

    // The id it was registered under last.
    int id = 0;
};

}  // namespace zib
