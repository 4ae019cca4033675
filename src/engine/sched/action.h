#pragma once
// Actions: timed changes run on a target by an ActionManager (see
// action_manager.h; a Node's runAction hands them to its scheduler's manager).
//
// Targets are Refs, so time and composite actions run on any target; the
// stock actions that change a node (node_actions.h) act on eng::Node and do
// nothing, with one log line, on a target that is not one.
//
// Life of an action: startWithTarget(target) when it is added, then step(dt)
// once per pass (the first step at elapsed 0), isDone() asked after every
// step, and stop() when it finished or was stopped. Composites drive their
// members with startWithTarget / update(t) / stop instead of step.
//
// Every action is made by a static create(...) that returns it autoreleased
// (null when its arguments are unusable, with one log line).
#include <cstddef>
#include <cstdint>

#include "engine/base/ref.h"
#include "engine/sched/timing.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // An autoreleased copy in its initial state (not running), with the tag.
    virtual Action* clone() const = 0;
    // An autoreleased action that undoes this one. Relative actions, time and
    // composites of reversible members have one; absolute actions (MoveTo,
    // FadeTo, ...) answer null with one log line.
    virtual Action* reverse() const;

    // Binds the action to its target and resets its progress. The target is
    // not retained here: whoever runs the action keeps it alive.
    virtual void startWithTarget(Ref* target);
    // Ends the run; the target is forgotten. Called once per start.
    virtual void stop();
    // Advances by dt seconds of the running scheduler's scaled time.
    virtual void step(double dt) = 0;
    // Applies progress t, 0 at the start and 1 at the end; eases may pass
    // values slightly outside [0, 1]. Does nothing by default.
    virtual void update(double t);
    // Asked after every step; a done action is stopped and removed.
    virtual bool isDone() const = 0;
    // Never done by itself (RepeatForever): only stopping ends it.
    virtual bool isEndless() const { return false; }

    Ref* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    // Copies the tag onto a fresh clone (for the clone() implementations).
    template <typename T>
    T* withTagOf(T* fresh) const {
        if (fresh) fresh->setTag(tag_);
        return fresh;
    }

    Ref* target_ = nullptr;

private:
    friend class Scheduler;
    friend class ActionManager;
    int tag_ = kInvalidTag;
    bool managed_ = false;  // held by an action manager
    size_t slot_ = 0;       // its index among its target's actions there
};

// An action with a known duration: what composites and eases hold.
class FiniteTimeAction : public Action {
public:
    double duration() const { return duration_; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    double duration_ = 0;
};

// Progress over a duration. The first step is made at elapsed 0; later steps
// add dt; update(t) is called with t = clamp(elapsed / duration, 0, 1), and
// t = 1 for a duration of 0. The default isDone() is elapsed >= duration -
// kTimeEpsilon; a subclass may override it to run until its own condition
// (t stays at 1 past the duration).
class IntervalAction : public FiniteTimeAction {
public:
    void startWithTarget(Ref* target) override;
    void step(double dt) override;
    bool isDone() const override;

    double elapsed() const { return elapsed_; }

    IntervalAction* clone() const override = 0;
    IntervalAction* reverse() const override;

protected:
    // Negative or non-finite durations count as 0.
    bool initWithDuration(double duration);

    double elapsed_ = 0;
    bool firstTick_ = true;
};

// Duration 0: one step applies update(1) and the action is done. Inside a
// composite it fires when its start time is reached.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Ref* target) override;
    void step(double dt) override;
    bool isDone() const override { return done_; }

    InstantAction* clone() const override = 0;
    InstantAction* reverse() const override;

private:
    bool done_ = false;
};

}  // namespace eng
