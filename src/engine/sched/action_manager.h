#pragma once
// The running actions of one scheduler's targets. Every Scheduler owns one and
// steps it first in its update(), with the scheduler's scaled dt. The manager
// is not a target: it is never paused and never listed by pauseAllTargets,
// but it skips the actions of paused targets (pause state lives in the
// scheduler and covers a target's actions with its timers).
//
// The manager retains each target while it has actions, and retains an
// action while it runs. A finished action (isDone() after a step) is
// stopped and removed after that step. Removing the target or the action
// inside the action's own step is safe: both stay alive until it returns.
// Main thread only.
#include <cstddef>

namespace eng {

class Action;
class Ref;
class Scheduler;

class ActionManager {
public:
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target at once (startWithTarget) and runs it
    // from the next pass on: its first step, at elapsed 0, comes in the next
    // pass of the owning scheduler. `paused` applies when the target has
    // nothing in the scheduler yet (see Scheduler). An action already
    // running somewhere is refused with a log line.
    void addAction(Action* action, Ref* target, bool paused);

    // Stopping calls the action's stop() at once and releases it after the
    // pass. Safe inside any step.
    void stopAction(Action* action);
    void stopAllActions(Ref* target);
    // The first running action of the target with that tag.
    void stopActionByTag(int tag, Ref* target);
    void stopAllActionsByTag(int tag, Ref* target);

    // The first running (not stopped) action of the target with the tag, or
    // null. Not retained for the caller.
    Action* getActionByTag(int tag, const Ref* target) const;
    // Actions of the target that are running (including ones added this
    // frame that have not stepped yet).
    size_t runningActionCount(const Ref* target) const;
    // Running actions of every target.
    size_t totalActionCount() const;

private:
    friend class Scheduler;
    explicit ActionManager(Scheduler& owner) : owner_(owner) {}

    Scheduler& owner_;
};

}  // namespace eng
