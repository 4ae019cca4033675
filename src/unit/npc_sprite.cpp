/*
 * One countdown passes control between two callbacks: timer_ is 0 while an action plays and
 * positive while an idle runs, so the completion listener starts the idle and the frame update
 * starts the next action.
 */
#include "unit/npc_sprite.h"

#include "unit/sprite_event.h"
#include "util/utils.h"

namespace zib {

bool StateNpcSprite::init(SkeletonDataPtr data, float scale) {
    if (!NpcSprite::init(std::move(data), scale)) return false;
    timer_ = 0.0f;
    return true;
}

void StateNpcSprite::setParams(float time0, float time1, int state) {
    time0_ = time0;
    time1_ = time1;
    state_ = state;
    switchAnimation(to_string(state_) + "-action", false);
}

void StateNpcSprite::switchAnimation(const std::string& name, bool loop) {
    startTrack0(name, loop, 0, false);
    SpriteEvent e;
    e.type = SpriteEvent::STATE_SWITCH;
    sendToUnit(e);
}

void StateNpcSprite::eventCompleteListener(int track, int loopCount) {
    UnitSprite::eventCompleteListener(track, loopCount);
    // A timer of 0 means an action has just played (the idle runs its time).
    if (timer_ != 0.0f) return;
    switchAnimation(to_string(state_) + "-idle", true);
    if (state_ == 0) timer_ = time0_;
    if (state_ == 1) timer_ = time1_;
}

void StateNpcSprite::update(float dt) {
    UnitSprite::update(dt);
    if (timer_ <= 0.0f) return;
    timer_ -= dt;
    if (timer_ > 0.0f) return;
    if (state_ == 0) {
        state_ = 1;
    } else if (state_ == 1) {
        state_ = 0;
    }
    // Exactly 0 again, not the small negative rest: the listener compares with 0 to tell that an
    // action has ended, and a rest of -0.01 would keep the idle from starting.
    timer_ = 0.0f;
    switchAnimation(to_string(state_) + "-action", false);
}

}  // namespace zib
