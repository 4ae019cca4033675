#pragma once
// Slows the whole game for a moment (a heavy hit, a kill, the end of a
// battle) by scaling the root scheduler, which also steps the game
// scheduler. The battle world owns one and advances it once per frame with
// the frame's real (unscaled) time. Main thread only.
#include "engine/sched/scheduler.h"

namespace zib {

class SlowMotion {
public:
    // Types 0 to 3, slower as they rise: 0.6, 0.4, 0.2, 0.1; a type above 3
    // gives 0.2 and a negative type 1.0.
    static float getSlowMotionTimeScale(int type);

    // The scheduler is borrowed: the root scheduler outlives the battle world
    // that owns this.
    explicit SlowMotion(eng::Scheduler* scheduler);

    // Type -1 does nothing. A type above the active one becomes active for
    // the full duration; the same or a lower type adds its duration to the
    // remaining time, capped at 0.2 s, and the active type stays. Either way
    // the scale of the type just started is set. A negative duration holds
    // the slow motion until reset.
    void start(int type, float duration);
    // Scale 1.0, no active type.
    void reset();
    // Counts the remaining time down by dt real seconds and resets once it
    // has run out; while inactive this keeps the scale at 1.0.
    void doUpdate(float dt);

    int activeType() const { return type_; }
    float remaining() const { return static_cast<float>(remaining_); }

private:
    eng::Scheduler* scheduler_;
    int type_ = -1;
    // Kept in double, like the engine's own timers, so that 0.5 s counted
    // down in 1/60 s frames runs out on the 30th frame.
    double remaining_ = 0;
    // Started with a negative duration: no count-down.
    bool held_ = false;
};

}  // namespace zib
