/*
 * Gives actions their target binding, turns elapsed seconds into progress, and decides when a run
 * is over. Interval and instant steps both end in update(t), where subclasses do their work, and
 * startWithTarget clears the progress so an action can run again.
 */
#include "engine/sched/action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace eng {
namespace {
void noReverse() {
    ENG_LOGW("actions", "reverse() of an action that has none: null");
}
}  // namespace

Action* Action::reverse() const {
    noReverse();
    return nullptr;
}

void Action::startWithTarget(Ref* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(double) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    noReverse();
    return nullptr;
}

// ---- IntervalAction --------------------------------------------------------

bool IntervalAction::initWithDuration(double duration) {
    duration_ = std::isfinite(duration) && duration > 0 ? duration : 0.0;
    return true;
}

void IntervalAction::startWithTarget(Ref* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void IntervalAction::step(double dt) {
    // The first step drops its dt: with duration 1 and steps of 0.5, update() gets 0, 0.5, then 1.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // The step that ends the action hands exactly 1, also when rounding left
    // the elapsed time a hair below the duration.
    double t =
        elapsed_ >= duration_ - kTimeEpsilon ? 1.0 : std::clamp(elapsed_ / duration_, 0.0, 1.0);
    update(t);
}

bool IntervalAction::isDone() const {
    // Without the firstTick_ test, an action of duration 0 would count as done before update(1)
    // ran.
    return !firstTick_ && elapsed_ >= duration_ - kTimeEpsilon;
}

IntervalAction* IntervalAction::reverse() const {
    noReverse();
    return nullptr;
}

// ---- InstantAction ---------------------------------------------------------

void InstantAction::startWithTarget(Ref* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(double) {
    // Set before update(), so an update() that restarts the action leaves done_ false.
    done_ = true;
    update(1);
}

InstantAction* InstantAction::reverse() const {
    noReverse();
    return nullptr;
}

}  // namespace eng
