#include "engine/sched/composite_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/sched/basic_actions.h"

namespace eng {
namespace {

bool usableMembers(const std::vector<FiniteTimeAction*>& actions, const char* what) {
    if (actions.empty()) {
        ENG_LOGW("actions", "%s of no actions", what);
        return false;
    }
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            ENG_LOGW("actions", "%s with a null member", what);
            return false;
        }
    }
    return true;
}

// Progress handed to a member. Within [0, 1] overall the member's share is
// clamped too (rounding at its edges); an overshooting ease passes through.
double memberProgress(double local, double t) {
    return (t >= 0 && t <= 1) ? std::clamp(local, 0.0, 1.0) : local;
}

}  // namespace

// ---- Sequence --------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAuto<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!usableMembers(actions, "Sequence")) return false;
    double start = 0;
    for (FiniteTimeAction* a : actions) {
        actions_.pushBack(a);
        starts_.push_back(start);
        start += a->duration();
    }
    return initWithDuration(start);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return withTagOf(Sequence::create(copies));
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (size_t i = actions_.size(); i-- > 0;) {
        FiniteTimeAction* r = actions_[i]->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return Sequence::create(reversed);
}

void Sequence::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) {
        currentStarted_ = false;
        actions_[current_]->stop();
    }
    IntervalAction::stop();
}

void Sequence::update(double t) {
    const double time = t * duration_;
    // An ease that overshoots the end (t > 1) comes back to it later: the
    // member that ends the sequence's time follows the overshoot and is not
    // finished yet, and the instants after it wait for the real end.
    size_t lastTimed = actions_.size();
    if (t > 1) {
        for (size_t i = actions_.size(); i-- > 0;) {
            if (actions_[i]->duration() > kTimeEpsilon) {
                lastTimed = i;
                break;
            }
        }
    }
    // Every member whose end has been reached finishes (update(1), stop);
    // the next one starts in the same step, so overshoot is carried.
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        const double start = starts_[current_];
        const double d = a->duration();
        if (!currentStarted_) {
            currentStarted_ = true;
            a->startWithTarget(target_);
            if (!target_) return;  // a member's start stopped the whole sequence
        }
        if (current_ == lastTimed) {
            a->update((time - start) / d);
            return;
        }
        if (time >= start + d - kTimeEpsilon) {
            a->update(1);
            if (!target_) return;
            currentStarted_ = false;
            a->stop();
            ++current_;
            continue;
        }
        a->update(memberProgress(d > kTimeEpsilon ? (time - start) / d : 1.0, t));
        return;
    }
}

// ---- Spawn -----------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAuto<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!usableMembers(actions, "Spawn")) return false;
    double longest = 0;
    for (FiniteTimeAction* a : actions) {
        actions_.pushBack(a);
        longest = std::max(longest, a->duration());
    }
    finished_.assign(actions.size(), true);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return withTagOf(Spawn::create(copies));
}

Spawn* Spawn::reverse() const {
    // Played backwards, a shorter member must end with the spawn, so it
    // waits for the difference first.
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        double gap = duration_ - a->duration();
        if (gap > kTimeEpsilon) r = Sequence::create(DelayTime::create(gap), r);
        reversed.push_back(r);
    }
    return Spawn::create(reversed);
}

void Spawn::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    finished_.assign(actions_.size(), true);
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        finished_[i] = false;
        actions_[i]->startWithTarget(target_);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
    IntervalAction::stop();
}

void Spawn::update(double t) {
    const double time = t * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        const double d = a->duration();
        // Past the end by an overshooting ease: the members that last as long
        // as the spawn follow it, as a single eased action would, and finish
        // when the ease comes back to the end.
        if (t > 1 && d > kTimeEpsilon && d >= duration_ - kTimeEpsilon) {
            a->update(time / d);
            continue;
        }
        if (time >= d - kTimeEpsilon) {
            a->update(1);
            if (!target_) return;
            finished_[i] = true;
            a->stop();
        } else {
            a->update(memberProgress(d > kTimeEpsilon ? time / d : 1.0, t));
        }
    }
}

// ---- Repeat ----------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAuto<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action || times == 0) {
        ENG_LOGW("actions", "Repeat needs an action and at least one round");
        return false;
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(action->duration() * times);
}

Repeat* Repeat::clone() const {
    return withTagOf(Repeat::create(inner_->clone(), times_));
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? Repeat::create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    done_ = 0;
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    IntervalAction::stop();
}

void Repeat::update(double t) {
    const double d = inner_->duration();
    const double time = t * duration_;
    // Finish every round whose end has been reached; a member of duration 0
    // has all its rounds end at once.
    while (target_ && done_ < times_ &&
           (d <= kTimeEpsilon || time >= (done_ + 1) * d - kTimeEpsilon)) {
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (!target_) return;
        }
        inner_->update(1);
        if (!target_) return;
        innerRunning_ = false;
        inner_->stop();
        ++done_;
    }
    if (!target_ || done_ >= times_) return;
    if (!innerRunning_) {
        innerRunning_ = true;
        inner_->startWithTarget(target_);
        if (!target_) return;
    }
    inner_->update(memberProgress((time - done_ * d) / d, t));
}

// ---- RepeatForever -----------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createAuto<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        ENG_LOGW("actions", "RepeatForever of no action");
        return false;
    }
    inner_ = action;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return withTagOf(RepeatForever::create(inner_->clone()));
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

void RepeatForever::startWithTarget(Ref* target) {
    Action::startWithTarget(target);
    firstTick_ = true;
    roundElapsed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->target()) inner_->stop();
    Action::stop();
}

void RepeatForever::restartInner() {
    inner_->stop();
    if (target_) inner_->startWithTarget(target_);
}

void RepeatForever::step(double dt) {
    if (firstTick_) {
        firstTick_ = false;
        roundElapsed_ = 0;
    } else {
        roundElapsed_ += dt;
    }
    const double d = inner_->duration();
    if (d <= kTimeEpsilon) {
        // Nothing to spread over time: one round per step.
        inner_->update(1);
        if (target_) restartInner();
        return;
    }
    // A long frame runs the rounds it covers, up to a bound; beyond it whole
    // rounds are dropped rather than freezing the frame.
    constexpr int kMaxRoundsPerStep = 1000;
    int rounds = 0;
    while (target_ && roundElapsed_ >= d - kTimeEpsilon) {
        inner_->update(1);
        if (!target_) return;
        restartInner();
        roundElapsed_ = std::max(0.0, roundElapsed_ - d);
        if (++rounds == kMaxRoundsPerStep) roundElapsed_ = std::fmod(roundElapsed_, d);
    }
    if (target_) inner_->update(std::clamp(roundElapsed_ / d, 0.0, 1.0));
}

}  // namespace eng
