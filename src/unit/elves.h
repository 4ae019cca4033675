#pragma once
// The floating companion of a magic weapon the hero owns: an AI unit on side
// 102, which nobody treats as hostile, that idles beside its owner and
// follows it, never fighting. It flies (platforms do not hold it) and stays
// behind its owner, 100 to the side and 80 up, catching up faster the
// farther it has fallen behind. Main thread only.
#include "engine/base/ref_containers.h"
#include "unit/ai_controller.h"
#include "unit/ai_unit.h"
#include "unit/base_states.h"
#include "unit/elves_sprite.h"

namespace zib {

class Elves : public AIUnit {
public:
    static constexpr int RUN_SPEED = 500;
    static constexpr int MAX_FOLLOW_SPEED = 1000;
    // Beyond this distance from the owner an idle companion follows.
    static constexpr float FOLLOW_DISTANCE = 150.0f;
    static constexpr float OFFSET_X = 100.0f;
    static constexpr float OFFSET_Y = 80.0f;

    // A companion of type 12 on side 102, without a display yet.
    Elves(int weaponId, int id);

    // Flying, gravity off; the weapon's "scale" and its "avatar" skeleton as
    // an ElvesSprite with the trail of the weapon's colour; an
    // ElvesController; run speed 500. False (nothing shown) when the hero
    // holds no such weapon, the weapon has no record or its skeleton is
    // missing.
    bool init();
    // The controller's target becomes the owner.
    void setOwner(Unit* owner);
    Unit* getOwner() const;
    int getWeaponId() const { return weaponId_; }
    ElvesSprite* getElvesSprite() const { return elvesSprite_.get(); }

    // +100 when the owner faces left, else -100: behind the owner.
    float getOffPosX() const;
    float getOffPosY() const { return OFFSET_Y; }
    float getSwitchIdleTime() const { return switchIdleTime_; }
    void setSwitchIdleTime(float t) { switchIdleTime_ = t; }

    void update(float dt) override;
    // Silent while a plot runs.
    void handleSound(const SpriteEvent& event) override;

protected:
    void onEnterScene(const float* position) override;

private:
    int weaponId_;
    eng::RefPtr<ElvesSprite> elvesSprite_;
    float switchIdleTime_ = 5.0f;
};

class ElvesController : public AIController {
public:
    void setupStates() override;
};

// State 1: the idle cycle "stand_1" to "stand_4"; at the end of each, a
// companion more than 150 from its owner follows.
class ElvesIdleState : public State {
public:
    static ElvesIdleState& instance();
    void enter(Unit* unit, void* data) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// State 21: toward the place behind the owner, at a speed that grows with
// the distance (d / 0.9, at most 1000); idle again on arrival.
class ElvesFollowState : public FollowState {
public:
    static ElvesFollowState& instance();
    void update(float dt, Unit* unit) override;
    void updateDestPos(Unit* unit) override;
};

}  // namespace zib
