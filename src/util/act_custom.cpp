/*
 * Runs a timed action that feeds its progress to one callback and calls another at the end. Both
 * shorter init overloads pass an empty function to the three-argument one. startWithTarget rearms
 * the state, then update moves it from Running to Ended and later raises done_, which isDone
 * reports.
 */
#include "util/act_custom.h"

#include <new>

#include "engine/base/log.h"
#include "engine/sched/timing.h"

namespace {

template <typename... Args>
ActCustom* make(Args&&... args) {
    ActCustom* a = new (std::nothrow) ActCustom();
    if (!a) return nullptr;
    if (!a->init(std::forward<Args>(args)...)) {
        ENG_LOGW("zib", "ActCustom: init failed");
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

}  // namespace

ActCustom* ActCustom::create(float duration, ProgressFn progress) {
    return make(duration, std::move(progress));
}

ActCustom* ActCustom::create(float duration, ProgressFn progress, EndFn end) {
    return make(duration, std::move(progress), std::move(end));
}

ActCustom* ActCustom::create(float duration, EndFn end) {
    return make(duration, std::move(end));
}

bool ActCustom::init(float duration, ProgressFn progress, EndFn end) {
    if (!initWithDuration(duration)) return false;
    progress_ = std::move(progress);
    end_ = std::move(end);
    zeroDuration_ = duration_ <= 0;
    return true;
}

bool ActCustom::init(float duration, ProgressFn progress) {
    return init(duration, std::move(progress), EndFn());
}

bool ActCustom::init(float duration, EndFn end) {
    return init(duration, ProgressFn(), std::move(end));
}

void ActCustom::startWithTarget(eng::Ref* target) {
    eng::IntervalAction::startWithTarget(target);
    state_ = State::Running;
    // Clearing both fields lets an action that has finished run again on a new start.
    done_ = false;
}

void ActCustom::update(double t) {
    if (done_) return;
    // With no duration the first update calls only the end callback; done_ is raised before it, so
    // isDone is already true inside the callback.
    if (zeroDuration_) {
        done_ = true;
        if (end_) end_();
        return;
    }
    if (state_ == State::Ended) {
        done_ = true;
        return;
    }
    if (progress_) progress_(static_cast<float>(t));
    // The end comes in the update whose elapsed time reaches the duration
    // (with the engine's tolerance for summed frame times).
    if (elapsed_ >= duration_ - eng::kTimeEpsilon) {
        state_ = State::Ended;
        if (end_) end_();
    }
}

ActCustom* ActCustom::clone() const {
    // The copied functions have their own by-value captures, but captured pointers still lead to
    // the same objects.
    return withTagOf(create(static_cast<float>(duration_), progress_, end_));
}
