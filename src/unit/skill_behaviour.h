#pragma once
// What a skill adds to its owner while it is cast: the hero's rotating leap,
// air gathering, air rush and heavy blows; a mob's air attack, summoning,
// swallowing and spitting, following and falling; self-destruction; a
// distance limit. A skill owns at most one, chosen by its record's
// behaviour id: Skill::startCast calls enter, Skill::update update every
// frame, Skill::finishCast exit and Skill::attack handleBeAttacked after
// every hit. Behaviours hear their owner through unit events and listen only
// while their skill is cast. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "unit/unit.h"
#include "world/event.h"
#include "world/vector3.h"

namespace zib {

class Skill;

class SkillBehaviour {
public:
    // The behaviour of that id for skill; null for an id without one.
    static std::unique_ptr<SkillBehaviour> make(int id, Skill* skill);

    explicit SkillBehaviour(Skill* skill) : skill_(skill) {}
    SkillBehaviour(const SkillBehaviour&) = delete;
    SkillBehaviour& operator=(const SkillBehaviour&) = delete;
    virtual ~SkillBehaviour();

    // The frame's step: listeners taken off earlier go, then update.
    void tick(float dt);
    // Listens for the owner's animation completions (event 500).
    virtual void enter();
    virtual void update(float /*dt*/) {}
    virtual void exit();
    virtual void handleBeAttacked(Unit* /*target*/) {}
    virtual void handleAnimComplete(Event& /*event*/) {}

    Skill* getSkill() const { return skill_; }
    Unit* owner() const;

protected:
    // Registers fn for the owner's event type in slot (replacing what it
    // held); unlisten removes and deletes it.
    void listen(std::unique_ptr<EventListener>& slot, uint32_t type, EventListener::Fn fn);
    void unlisten(std::unique_ptr<EventListener>& slot, uint32_t type);
    // The animation the owner's display plays now.
    std::string currentAnimation() const;

    Skill* skill_;
    std::unique_ptr<EventListener> animComplete_;
    // Listeners taken off while they may still be running (a landing
    // handler removes its own listener): deleted at the next frame step and
    // with the behaviour.
    std::vector<std::unique_ptr<EventListener>> retired_;
};

// 3: an air attack that ends in a hold gives the hero a short air pause.
class PlayerSkillBehaviour : public SkillBehaviour {
public:
    using SkillBehaviour::SkillBehaviour;
    void handleAnimComplete(Event& event) override;
};

// 1: the hero's body turns with its flight; landing ends the leap.
class PlayerRotateSkillBehaviour : public PlayerSkillBehaviour {
public:
    using PlayerSkillBehaviour::PlayerSkillBehaviour;
    ~PlayerRotateSkillBehaviour() override;
    void enter() override;
    void update(float dt) override;
    void exit() override;

private:
    void landed();
    std::unique_ptr<EventListener> landed_;
};

// 2: the hero hangs in the air and carries what it hits along.
class PlayerAirGatherSkill : public PlayerSkillBehaviour {
public:
    static constexpr float LIFT_PER_FRAME = 50.0f;
    using PlayerSkillBehaviour::PlayerSkillBehaviour;
    ~PlayerAirGatherSkill() override;
    void enter() override;
    void update(float dt) override;
    void exit() override;
    void handleBeAttacked(Unit* target) override;
    void handleAnimComplete(Event& event) override;

private:
    void landed();
    std::unique_ptr<EventListener> landed_;
};

// 4: a rising heavy blow falls once the rise is over.
class PlayerHeavyUpSkill : public PlayerSkillBehaviour {
public:
    using PlayerSkillBehaviour::PlayerSkillBehaviour;
    void update(float dt) override;
};

// 6: a falling heavy blow plays its chain's last step on landing.
class PlayerHeavyDownSkill : public PlayerSkillBehaviour {
public:
    using PlayerSkillBehaviour::PlayerSkillBehaviour;
    void enter() override;
    void update(float dt) override;

private:
    bool done_ = false;
};

// 7: a dash through the air, at a falling target when one can be rushed.
class PlayerAirRushSkill : public PlayerSkillBehaviour {
public:
    using PlayerSkillBehaviour::PlayerSkillBehaviour;
    void enter() override;
    void update(float dt) override;
    // The speeds of the dash enter starts.
    float speedX() const { return speedX_; }
    float speedY() const { return speedY_; }

private:
    bool canRushTarget(const Unit* target) const;
    float speedX_ = 0.0f;
    float speedY_ = 0.0f;
};

// 8: the owner dies when its animation completes.
class SelfDieBehaviour : public SkillBehaviour {
public:
    using SkillBehaviour::SkillBehaviour;
    void handleAnimComplete(Event& event) override;
};

// 9: a mob flies at its enemy from its chain's third step on.
class MobAirAttackSkillBefaviour : public SkillBehaviour {
public:
    static constexpr float MOVE_SPEED = 6.0f;
    using SkillBehaviour::SkillBehaviour;
    void enter() override;
    void update(float dt) override;
    void exit() override;

private:
    bool aimed_ = false;
    Vector3 target_;
    Vector3 start_;
};

// 10: "summon_mob" events bring mobs in 0.1 s later.
class MobSummonSkillBefaviour : public SkillBehaviour {
public:
    static constexpr float DELAY = 0.1f;
    using SkillBehaviour::SkillBehaviour;
    ~MobSummonSkillBefaviour() override;
    void enter() override;
    void exit() override;

private:
    void summon(const Event& event);
    std::unique_ptr<EventListener> summon_;
};

// The base of swallowing (11) and the hero's absorbing (13): a gather box
// from "gather_mob_start" pulls hostile units into the absorbed state.
class AbsorbSkillBefaviour : public SkillBehaviour {
public:
    using SkillBehaviour::SkillBehaviour;
    ~AbsorbSkillBefaviour() override;
    void enter() override;
    void update(float dt) override;
    void exit() override;
    virtual void findTargets() {}
    bool isGathering() const { return gathering_; }
    const Rect2D& gatherBox() const { return box_; }

protected:
    void handleGather(const Event& event);
    bool gathering_ = false;
    Rect2D box_;
    std::unique_ptr<EventListener> gather_;
};

// 11: a mob swallows an enemy within 100 and starts its follow-up skill.
class MobAbsorbSkillBefaviour : public AbsorbSkillBefaviour {
public:
    static constexpr float EAT_DISTANCE = 100.0f;
    using AbsorbSkillBefaviour::AbsorbSkillBefaviour;
    void update(float dt) override;
    void handleAnimComplete(Event& event) override;

private:
    void eat(Unit* prey);
};

// 12: "spit_start" gives back what the mob swallowed.
class MobSpitSkillBefaviour : public SkillBehaviour {
public:
    using SkillBehaviour::SkillBehaviour;
    ~MobSpitSkillBefaviour() override;
    void enter() override;
    void exit() override;

private:
    std::unique_ptr<EventListener> spit_;
};

// 13: the hero's absorbing, paid in SP every 60 frames while its button is
// held.
class PlayerAbsorbSkill : public AbsorbSkillBefaviour {
public:
    static constexpr float PAY_FRAMES = 60.0f;
    // The skill button whose hold keeps the absorbing going.
    static constexpr int HOLD_KEY = 16;
    using AbsorbSkillBefaviour::AbsorbSkillBefaviour;
    void enter() override;
    void update(float dt) override;
    void exit() override;
    void handleAnimComplete(Event& event) override;
    int hits() const { return counter_; }

private:
    void end();
    int counter_ = 0;
    float timer_ = 0.0f;
};

// 14: a mob follows its enemy for a while, then falls on it.
class MobFollowFallSkillBefaviour : public SkillBehaviour {
public:
    using SkillBehaviour::SkillBehaviour;
    void enter() override;
    void update(float dt) override;
    void exit() override;
    void handleAnimComplete(Event& event) override;
    float followTime() const { return followTime_; }
    bool isDone() const { return done_; }

private:
    UnitRef target_;
    float followTime_ = 0.0f;
    bool done_ = false;
};

// 15: the owner stops moving once it is the limit away from where it began.
class LimitDistanceSkillBefaviour : public SkillBehaviour {
public:
    using SkillBehaviour::SkillBehaviour;
    void enter() override;
    void update(float dt) override;

private:
    Vector3 start_;
    float limit_ = 0.0f;
};

}  // namespace zib
