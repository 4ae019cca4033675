#pragma once
// Non-player characters' displays. A state NPC alternates two states: each
// plays its "<state>-action" animation once, then loops "<state>-idle" for
// that state's time, then the other state begins; every switch of
// animation is told to the unit (sprite event 43).
#include <string>

#include "unit/unit_sprite.h"

namespace zib {

class NpcSprite : public UnitSprite {
public:
    static NpcSprite* createWithData(SkeletonDataPtr data, float scale, Unit* unit) {
        return createFor<NpcSprite>(unit, std::move(data), scale);
    }
};

class StateNpcSprite : public NpcSprite {
public:
    static StateNpcSprite* createWithData(SkeletonDataPtr data, float scale, Unit* unit) {
        return createFor<StateNpcSprite>(unit, std::move(data), scale);
    }

    bool init(SkeletonDataPtr data, float scale) override;
    using NpcSprite::init;

    // The idle times of states 0 and 1 (seconds) and the state to begin in,
    // whose action plays at once.
    void setParams(float time0, float time1, int state);
    // The animation on track 0 (tracks cleared), then sprite event 43.
    void switchAnimation(const std::string& name, bool loop);

    // UnitSprite's completion; after an action, the state's idle and its time.
    void eventCompleteListener(int track, int loopCount) override;
    // UnitSprite's frame; when the idle time runs out the other state's
    // action plays.
    void update(float dt) override;

    int getState() const { return state_; }
    float getTimer() const { return timer_; }

private:
    int state_ = 0;
    float time0_ = 0.0f;
    float time1_ = 0.0f;
    float timer_ = 0.0f;
};

}  // namespace zib
