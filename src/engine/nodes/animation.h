#pragma once
// Frame animations: a list of sprite frames shown one after another, and
// the Animate action that shows them on a sprite. Main thread only.
#include "engine/base/ref_containers.h"
#include "engine/render/frame_store.h"
#include "engine/sched/action.h"

namespace eng {

class Sprite;

struct Animation {
    RefVector<SpriteFrame> frames;
    // Seconds each frame shows.
    float delayPerUnit = 0;
    // Rounds through the frames; 0 counts as 1.
    unsigned loops = 1;
    // Put back the frame the sprite showed before, when the action ends.
    bool restoreOriginalFrame = false;
};

// Shows the animation's frames on its sprite target over frames x delay x
// loops seconds: frame i of n during [i / n, (i + 1) / n) of each round, and
// the last one at the end.
class Animate : public IntervalAction {
public:
    // Null (one log line) for an animation without frames.
    static Animate* create(const Animation& animation);
    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;

    bool init(const Animation& animation);
    void startWithTarget(Ref* target) override;
    void update(double t) override;
    void stop() override;

    const Animation& animation() const { return animation_; }
    // The frame index shown last (-1 before the first).
    int currentFrameIndex() const { return shown_; }

private:
    Animation animation_;
    Sprite* sprite_ = nullptr;
    RefPtr<SpriteFrame> original_;
    int shown_ = -1;
};

}  // namespace eng
