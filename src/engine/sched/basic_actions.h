#pragma once
// Actions that touch no node: waiting and calling back.
#include <functional>

#include "engine/sched/action.h"

namespace eng {

// Does nothing for its duration.
class DelayTime : public IntervalAction {
public:
    static DelayTime* create(double duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;  // the same wait

    bool init(double duration) { return initWithDuration(duration); }
};

// Calls a function once, when it fires. The function is copied into clones.
class CallFunc : public InstantAction {
public:
    // Null for an empty function.
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // calls the same function

    bool init(std::function<void()> fn);
    void update(double t) override;

private:
    std::function<void()> fn_;
};

}  // namespace eng
