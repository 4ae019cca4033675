#pragma once
// The states that make an enemy's behaviour. A mob's controller registers
// them by its AI template; the usual life of a ground mob is idle ->
// wander -> chase -> warning -> attack (or flee) -> idle again, with
// running away, backing away, falls and death around it. Like every state
// each class has one instance shared by all mobs: what they need lives on
// the mob (its AI timers, its flee timer, the height it flies at).
#include "unit/base_states.h"

namespace zib {

class Mob;

// ---- Idle (state 1) ----------------------------------------------------------

// Nothing before the mob's before time is over; then the idle time runs
// down and a ground mob goes wandering.
class MobIdleState : public State {
public:
    static MobIdleState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// A ground mob that is no boss: now and then ("random_int(0, 100) <= 5")
// it taunts as it starts idling.
class MobProvokeIdleState : public MobIdleState {
public:
    static constexpr int PROVOKE_CHANCE = 5;
    void enter(Unit* unit, void* data) override;
};

// A flying mob never wanders from its update: each time its animation ends
// it returns to its height (off by 100 or more) or wanders.
class MobFlyIdleState : public MobIdleState {
public:
    static constexpr float GO_BACK_DISTANCE = 100.0f;
    static constexpr float NEXT_LOOK = 0.5f;
    void enter(Unit* unit, void* data) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// Archers never wander: each time the animation ends they aim at the
// nearest enemy and attack once the cooldown is over.
class ArcherIdleState : public State {
public:
    void enter(Unit* unit, void* data) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// Attacks on every message, cooldown or not.
class SnakeEvolutionIdleState : public MobIdleState {
public:
    void update(float /*dt*/, Unit* /*unit*/) override {}
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// A boss whose form follows its hit points: entering idle may start a
// transformation (state 29) instead.
class SwitchMobIdleState : public MobIdleState {
public:
    void enter(Unit* unit, void* data) override;
    // Starts a transformation when the boss's hit points want another form.
    virtual bool checkSwitch(Mob* mob);
};

// Form 2 in the bands 0.7 < r <= 0.8, 0.35 < r <= 0.45 and 0 <= r <= 0.1 of
// its hit points, form 1 elsewhere; it never wanders.
class Boss1SwitchMobIdleState : public SwitchMobIdleState {
public:
    // The form the share r of the hit points wants.
    static int wantedForm(float r);
    void update(float dt, Unit* unit) override;
    bool checkSwitch(Mob* mob) override;
};

// Form 2 (hit on "bone_bd") at 0.3 < r <= 0.7, form 3 ("bone_be") at
// 0 < r <= 0.3; it floats, and attacks whenever its animation ends.
class ChiYouSwitchMobIdleState : public SwitchMobIdleState {
public:
    static constexpr float FIRST_IDLE = 3.0f;
    // The form r wants, and the bone it is then hit on; 0 for no switch.
    static int wantedForm(float r, const char** bone);
    void enter(Unit* unit, void* data) override;
    void update(float /*dt*/, Unit* /*unit*/) override {}
    bool handleMessage(Unit* unit, const StateMessage& message) override;
    bool checkSwitch(Mob* mob) override;
};

// ---- Moving about ----------------------------------------------------------------

// State 16: walks to a point within its patrol range (or beside its target)
// and on; an enemy nearer than the warning range is chased.
class WanderState : public State {
public:
    static constexpr float MAP_MARGIN = 100.0f;
    static constexpr float TARGET_SIDE_STEP = 200.0f;
    static constexpr unsigned ARRIVAL = 70;
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    void initWanderDest(Unit* unit);
};

// State 17: runs at the target until it is within templateParams[2].
class MobChaseState : public State {
public:
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
};

// State 23: closes in slowly with the skill it means to cast; in range with
// the cooldown over it attacks (80 of 101) or flees (21 of 101); reaching
// the target's x it flees.
class MobWarningState : public State {
public:
    static constexpr int ATTACK_ABOVE = 20;
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
};

// Template 4: attacks once in range (no cooldown test); reaching its target
// within 20 it idles.
class FollowWarningState : public MobWarningState {
public:
    void update(float dt, Unit* unit) override;
};

// Template 10: as the follower, but nothing while it flinches (special 15).
class TrialMobFollowWarningState : public FollowWarningState {
public:
    void update(float dt, Unit* unit) override;
};

// Template 9: attacks in range with the cooldown over; never flees.
class PlayerMobWarningState : public MobWarningState {
public:
    void update(float dt, Unit* unit) override;
};

// ---- Attacking (state 2) ------------------------------------------------------------

// Casts the skill it chose once the cooldown is over, facing its target;
// when every animation of the cast has ended it may run away, else it idles
// for about a second with the record's attack cooldown.
class MobAttackState : public State {
public:
    static constexpr int RUN_AWAY_FROM = 1;
    static constexpr int RUN_AWAY_TO = 19;
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    void exit(Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;

protected:
    // The cast of the upcoming skill; turning to the target first unless
    // the kind keeps its facing.
    void startCast(Unit* unit, bool faceTarget);
};

// Templates 5 and 9: chains the next skill while the target stays in range
// and in front; with templateParams2 it idles that many milliseconds.
class AdvancedMobAttackState : public MobAttackState {
public:
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// Template 8: casts without turning to the target.
class ChiYouMobAttackState : public MobAttackState {
public:
    void update(float dt, Unit* unit) override;
};

// ---- Getting away ---------------------------------------------------------------------

// State 25: backs off from its target's facing for 1.2 s, then idles.
class MobFleeState : public State {
public:
    static constexpr float FLEE_SECONDS = 1.2f;
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
};

// State 24: casts the run-away skill; idles once it has landed.
class MobRunAwayState : public State {
public:
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    void exit(Unit* unit) override;
};

// State 20: walks 100 behind itself, facing against its target.
class MobBackAwayState : public State {
public:
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
};

// State 26: a flying mob returns to its height (within 40) at three times
// its speed.
class MobGoBackState : public State {
public:
    static constexpr unsigned ARRIVAL = 40;
    static constexpr float SPEED_FACTOR = 2.0f;
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    void exit(Unit* unit) override;
};

// ---- Falls, hurts and death ------------------------------------------------------------

// State 14: may land in iron body (paPercent), gets its gauge back; a flying
// mob then returns to its height.
class MobLandState : public LandState {
public:
    static constexpr float BACK_TO_HEIGHT = 20.0f;
    void enter(Unit* unit, void* data) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// State 3: the shared hurt; a mob knocked into a fall falls under gravity,
// flying or not.
class MobBeHurtState : public BeHurtState {
public:
    static MobBeHurtState& instance();
    void update(float dt, Unit* unit) override;
};

// State 4: data, when given, points to a float: 1.0 (or no data) rewards
// the kill (loot, experience, achievements).
class MobDieState : public DieState {
public:
    // The boss whose death starts a story chapter, and that chapter.
    static constexpr int PLOT_MOB = 10503;
    static constexpr int PLOT_CHAPTER = 307;
    static constexpr float PLOT_DELAY = 1.2f;

    static MobDieState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    // The three loot draws at x offsets 0, 40 and -40, the hp bar hidden,
    // the hero's experience and the kill achievements (none in the
    // tutorial).
    static void doReward(Mob* mob);
};

// What a change to state 29 carries: the third value is the wanted form.
struct MobTransData {
    int values[3] = {0, 0, 1};
    int form() const { return values[2]; }
};

// State 29: plays "trans_<from>_<to>"; at its end the form and its skill
// lists are taken and the mob idles.
class MobTransState : public State {
public:
    static MobTransState& instance();
    // data: a MobTransData.
    void enter(Unit* unit, void* data) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;

private:
    static void finish(Mob* mob);
};

// The global state of every mob: nothing.
class GlobalMobState : public State {
public:
    static GlobalMobState& instance();
};

}  // namespace zib
