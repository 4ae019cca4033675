#pragma once
// The game's way of animating anything over time on the engine's action
// system: an interval action that hands its progress (0 to 1) to a callback
// and calls an end callback once its duration has passed. It stays on its
// target one update longer than the engine's own interval actions: the end
// callback runs in the update that reaches the end, and the action is
// removed in the next one. Stopping it early runs neither callback again.
#include <functional>

#include "engine/sched/action.h"

class ActCustom : public eng::IntervalAction {
public:
    using ProgressFn = std::function<void(float t)>;
    using EndFn = std::function<void()>;

    // Autoreleased; null (with a log line) when init fails.
    static ActCustom* create(float duration, ProgressFn progress);
    static ActCustom* create(float duration, ProgressFn progress, EndFn end);
    static ActCustom* create(float duration, EndFn end);

    void update(double t) override;
    bool init(float duration, ProgressFn progress, EndFn end);
    bool init(float duration, ProgressFn progress);
    bool init(float duration, EndFn end);
    bool isDone() const override { return done_; }

    void startWithTarget(eng::Ref* target) override;
    ActCustom* clone() const override;

private:
    enum class State { Running, Ended };

    ProgressFn progress_;
    EndFn end_;
    bool zeroDuration_ = false;
    State state_ = State::Running;
    bool done_ = false;
};
