#pragma once
// Actions made of actions. Members are retained by the composite and driven
// with startWithTarget / update(t) / stop on the composite's target.
// Composites expect their progress to move forwards, except that an ease
// around them may overshoot (BackIn below 0 early, BackOut above 1 late):
// the members then see the overshoot as they would alone. Below 0 the first
// member follows it; above 1 the members that end with the composite follow
// it and finish only when the ease comes back to the end (a Sequence's
// trailing instant actions fire then).
#include <initializer_list>
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/sched/action.h"

namespace eng {

// Runs its members one after another; its duration is their sum. A member is
// started when its start time is reached, so a relative action starts from
// where the previous one left the target. Instant members fire when reached:
// a sequence of instant actions runs them all in its first step. Time beyond
// a member's end goes to the next member in the same step.
class Sequence : public IntervalAction {
public:
    // Null (one log line) for an empty list or a null member.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A>
    static Sequence* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    Sequence* clone() const override;
    // The reversed members in reverse order; null when a member has none.
    Sequence* reverse() const override;

    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Ref* target) override;
    void stop() override;
    void update(double t) override;

private:
    RefVector<FiniteTimeAction> actions_;
    std::vector<double> starts_;  // start time of each member
    size_t current_ = 0;          // first member not yet finished
    bool currentStarted_ = false;
};

// Runs its members together; its duration is the longest one's. A shorter
// member is finished (update(1), stop) once its own duration has passed.
class Spawn : public IntervalAction {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A>
    static Spawn* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    Spawn* clone() const override;
    Spawn* reverse() const override;

    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Ref* target) override;
    void stop() override;
    void update(double t) override;

private:
    RefVector<FiniteTimeAction> actions_;
    std::vector<bool> finished_;
};

// Runs its member `times` times; its duration is times x the member's. Each
// round restarts the member (startWithTarget), and the time beyond one
// round's end goes into the next. A member of duration 0 runs all its rounds
// in the first step.
class Repeat : public IntervalAction {
public:
    // Null for a null member or times 0.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;

    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Ref* target) override;
    void stop() override;
    void update(double t) override;

    FiniteTimeAction* inner() const { return inner_.get(); }
    unsigned times() const { return times_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned done_ = 0;  // rounds finished in the current run
    bool innerRunning_ = false;
};

// Runs its member again and again, never done (stop it, or let cleanup stop
// it). The time beyond one round's end goes into the next; a member of
// duration 0 runs once per step, and a long frame runs as many whole rounds
// as it covers.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    bool init(FiniteTimeAction* action);
    void startWithTarget(Ref* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    bool isEndless() const override { return true; }

    FiniteTimeAction* inner() const { return inner_.get(); }

private:
    void restartInner();

    RefPtr<FiniteTimeAction> inner_;
    double roundElapsed_ = 0;  // time into the current round
    bool firstTick_ = true;
};

}  // namespace eng
