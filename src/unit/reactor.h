#pragma once
// A scene object with a skeleton and numbered states (object type 7): a
// breakable crate, a moving trap, a gift box, a lottery box, a portal point,
// a reward object. The state animations are "<n>-idle" (looped) and
// "<n>-action" (once); the body box is "bd" in slot "bd". Made by
// ReactorFactory::make from a ReactorData record; the battle world updates
// it every frame and deletes it in the frame after it destroyed itself.
// Main thread only.
#include <memory>
#include <string>

#include "engine/base/ref_containers.h"
#include "world/game_object.h"

namespace eng {
class Node;
}

namespace skel {
class Bone;
class SkeletonNode;
struct Event;
}  // namespace skel

namespace zib {

class Skill;
class Unit;
struct ReactorData;

class Reactor : public GameObject {
public:
    // Bits of the record's "flags".
    static constexpr int FLAG_HITTABLE = 1 << 0;
    static constexpr int FLAG_DROPS = 1 << 3;

    Reactor(int id, const ReactorData& data);
    ~Reactor() override;

    // Position, skeleton (false without one), particles, listeners, the
    // body box, the initial state's idle, facing.
    virtual bool init(float x, float y, float z, int facing);
    virtual void updateReactor() {}
    // Plays the current state's action once; nextState when it completes.
    virtual void transferTo(int state);
    // Straight to the state's idle.
    virtual void switchTo(int state);
    // A hit; nothing here.
    virtual void beAttacked(GameObject* /*attacker*/) {}
    // Once only: the level flow remembers the reactor gone, the battle world
    // removes it in its next frame.
    virtual void destroy();
    virtual void handleIdleAnimComplete() {}
    virtual void handleActionAnimComplete();
    virtual void handleActionEvent(const skel::Event& /*event*/) {}

    void update(float dt) override;
    Rect2D getBodyBox() const override;
    bool canBeAttacked() const override;
    void handleBeAttacked(GameObject* attacker) override { beAttacked(attacker); }

    // The drop rolls: each percent of "lottoPer" draws the lotto id of the
    // same place of "lottoId"; the rewards fall as pick-ups.
    void lotto();

    int getDataId() const { return dataId_; }
    const ReactorData& getData() const { return *data_; }
    int flags() const { return flags_; }
    int getState() const { return state_; }
    int getNextState() const { return nextState_; }
    bool isActing() const { return acting_; }
    bool isDestroyed() const { return destroyed_; }
    skel::SkeletonNode* skeleton() const { return skeleton_.get(); }
    const Rect2D& localBodyBox() const { return bodyBox_; }

protected:
    void onEnterScene(const float* position) override;
    void preExitScene() override;
    void refreshDisplay();
    // Clears every track and plays "<state>-idle" looped or "<state>-action"
    // once; a missing action counts as done at once, a missing idle is
    // skipped.
    void playStateAnim(int state, bool action);

    int dataId_;
    const ReactorData* data_;
    int flags_ = 0;
    eng::RefPtr<skel::SkeletonNode> skeleton_;
    int type_ = 0;
    int subtype_ = 0;
    std::string lottoText_;
    std::string lottoPer_;
    int state_ = 0;
    int nextState_ = 0;
    bool acting_ = false;
    bool destroyed_ = false;
    Rect2D bodyBox_;
    skel::Bone* rootBone_ = nullptr;
};

// Type 1: breaks after its toughness in hits and advances its state; past
// its last state it drops (flag 3) and goes, or starts again at state 0.
class SceneObj : public Reactor {
public:
    using Reactor::Reactor;
    bool init(float x, float y, float z, int facing) override;
    void beAttacked(GameObject* attacker) override;
    void handleActionAnimComplete() override;
    bool canBeAttacked() const override;
    int getToughness() const { return toughness_; }

protected:
    int toughness_ = 1;
};

// Type 2: strikes hostile units with its skill while its action is between
// "attack_begin" and "attack_end"; slides back and forth along an axis.
class TrapObj : public Reactor {
public:
    static constexpr int ATTACKING = 1 << 1;

    TrapObj(int id, const ReactorData& data, int moveAxis, int moveSpeed, int moveRange);
    ~TrapObj() override;
    bool init(float x, float y, float z, int facing) override;
    void updateReactor() override;
    void handleActionEvent(const skel::Event& event) override;
    void update(float dt) override;
    // One frame's slide: not scaled by time.
    void updateMove();
    Skill* getSkill() const { return skill_.get(); }
    bool isAttacking() const { return (attackFlags_ & ATTACKING) != 0; }
    int moveOffset() const { return moveOffset_; }
    // The attack box in world space.
    Rect2D getAttackBox() const;

private:
    Rect2D attackBox_;
    std::unique_ptr<Skill> skill_;
    int attackFlags_ = 0;
    float baseX_ = 0.0f;
    float baseY_ = 0.0f;
    int moveAxis_ = 0;
    int moveSpeed_ = 0;
    int moveRange_ = 0;
    int moveOffset_ = 0;
};

// A box the hero sets off by touching it (types 3 and 5): once per touch,
// then 1.5 s before it can be touched again.
class TouchReactor : public Reactor {
public:
    static constexpr float COOLDOWN = 1.5f;
    TouchReactor(int id, const ReactorData& data, float zReach);
    void update(float dt) override;
    virtual void act() {}
    bool isTouched() const { return touched_; }
    float cooldown() const { return cooldown_; }

private:
    float zReach_;
    bool touched_ = false;
    float cooldown_ = 0.0f;
};

// Type 3: opens the gift panel of its gift (after the plot of chapter -1
// the first time); a pet or mount bought elsewhere ends it.
class GiftObj : public TouchReactor {
public:
    static constexpr int PLOT_CHAPTER = -1;
    GiftObj(int id, const ReactorData& data);
    ~GiftObj() override;
    bool init(float x, float y, float z, int facing) override;
    void act() override;
    void destroy() override;
    int getGiftId() const { return giftId_; }

private:
    void removeListeners();
    int giftId_ = -1;
    bool listening_ = false;
};

// Type 4: a portal point: never hit; opening its portal advances it.
class PointObj : public SceneObj {
public:
    using SceneObj::SceneObj;
    bool canBeAttacked() const override { return false; }
    void openPortal();
};

// Type 5: a lottery box; touching it does nothing yet its game names.
class LotteryObj : public TouchReactor {
public:
    LotteryObj(int id, const ReactorData& data);
};

// Type 6: breaks like a SceneObj; its end marks the scene as rewarded.
class RewardSceneObj : public SceneObj {
public:
    using SceneObj::SceneObj;
    void destroy() override;
};

class ReactorFactory {
public:
    // The reactor of that record's type, numbered from 10000 on, initialised
    // at (x, y, z) with the facing (a trap takes the move values); null when
    // the record is missing, its type unknown or its init fails.
    static Reactor* make(int reactorId, float x, float y, float z, int facing, int moveAxis,
                         int moveSpeed, int moveRange);
};

}  // namespace zib
