/*
 * Wraps an interval action and bends its progress. The wrapper keeps the time; each update(t)
 * passes through ease(), and the result goes to the inner action, which is started, updated and
 * stopped here but not stepped. Reversing wraps the inner action's reverse, so an ease has a
 * reverse only when its inner action has one.
 */
#include "engine/sched/ease_actions.h"

#include <cmath>

#include "engine/base/log.h"

namespace eng {
namespace {

// Sets how far the Back curves swing past their ends. BackIn stays below 0 until t = kBack /
// (kBack + 1), about 0.63; with 0 it would be plain t cubed.
constexpr double kBack = 1.70158;

}  // namespace

bool ActionEase::initWithAction(IntervalAction* action) {
    if (!action) {
        ENG_LOGW("actions", "an ease of no action");
        return false;
    }
    inner_ = action;
    // Sharing the inner duration makes t mean the same fraction of time for both.
    return initWithDuration(action->duration());
}

void ActionEase::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_->target()) inner_->stop();
    IntervalAction::stop();
}

void ActionEase::update(double t) {
    inner_->update(ease(t));
}

bool EaseRate::initWithRate(IntervalAction* action, double rate) {
    // Zero must be refused because EaseOut and both reverse() methods divide by the rate.
    if (!std::isfinite(rate) || rate <= 0) {
        ENG_LOGW("actions", "ease rate %g refused", rate);
        return false;
    }
    rate_ = rate;
    return initWithAction(action);
}

// The power eases are defined on [0, 1] only (a fractional power of a
// negative overshoot has no value), so they clamp their input.
static double clamp01(double t) {
    return t <= 0 ? 0.0 : (t >= 1 ? 1.0 : t);
}

// ---- EaseIn / EaseOut --------------------------------------------------------

EaseIn* EaseIn::create(IntervalAction* action, double rate) {
    auto* e = new (std::nothrow) EaseIn();
    if (e && e->initWithRate(action, rate)) return static_cast<EaseIn*>(e->autorelease());
    // Not autoreleased yet on this path, so nothing else would free it.
    delete e;
    return nullptr;
}
EaseIn* EaseIn::clone() const {
    // If the inner clone is null, create() refuses it and withTagOf passes the null on.
    return withTagOf(EaseIn::create(inner_->clone(), rate_));
}
EaseIn* EaseIn::reverse() const {
    IntervalAction* r = inner_->reverse();
    // Stays an EaseIn with the inverse rate: 2 becomes 0.5, so t = 0.25 gives 0.5 instead of
    // 0.0625.
    return r ? EaseIn::create(r, 1.0 / rate_) : nullptr;
}
double EaseIn::ease(double t) const {
    return std::pow(clamp01(t), rate_);
}

EaseOut* EaseOut::create(IntervalAction* action, double rate) {
    auto* e = new (std::nothrow) EaseOut();
    if (e && e->initWithRate(action, rate)) return static_cast<EaseOut*>(e->autorelease());
    delete e;
    return nullptr;
}
EaseOut* EaseOut::clone() const {
    return withTagOf(EaseOut::create(inner_->clone(), rate_));
}
EaseOut* EaseOut::reverse() const {
    IntervalAction* r = inner_->reverse();
    return r ? EaseOut::create(r, 1.0 / rate_) : nullptr;
}
double EaseOut::ease(double t) const {
    // With rate 2, t = 0.25 already gives 0.5: a fast start and a slow end.
    return std::pow(clamp01(t), 1.0 / rate_);
}

// ---- Exponential ---------------------------------------------------------------

#define ENG_EASE_CREATE(Cls)                            \
    Cls* Cls::create(IntervalAction* action) {          \
        auto* e = new (std::nothrow) Cls();             \
        if (e && e->initWithAction(action)) {           \
            return static_cast<Cls*>(e->autorelease()); \
        }                                               \
        delete e;                                       \
        return nullptr;                                 \
    }                                                   \
    Cls* Cls::clone() const {                           \
        return withTagOf(Cls::create(inner_->clone())); \
    }

// Only create() and clone() are alike in these five classes; reverse() and ease() are written out
// below.
ENG_EASE_CREATE(ExponentialIn)
ENG_EASE_CREATE(ExponentialOut)
ENG_EASE_CREATE(ExponentialInOut)
ENG_EASE_CREATE(BackIn)
ENG_EASE_CREATE(BackOut)
#undef ENG_EASE_CREATE

// The reverse of an ease runs the reversed action with the mirrored curve
// (1 - f(1 - t)): In and Out swap, InOut mirrors onto itself.
ActionEase* ExponentialIn::reverse() const {
    IntervalAction* r = inner_->reverse();
    return r ? ExponentialOut::create(r) : nullptr;
}
ActionEase* ExponentialOut::reverse() const {
    IntervalAction* r = inner_->reverse();
    return r ? ExponentialIn::create(r) : nullptr;
}
ActionEase* ExponentialInOut::reverse() const {
    IntervalAction* r = inner_->reverse();
    return r ? ExponentialInOut::create(r) : nullptr;
}
ActionEase* BackIn::reverse() const {
    IntervalAction* r = inner_->reverse();
    return r ? BackOut::create(r) : nullptr;
}
ActionEase* BackOut::reverse() const {
    IntervalAction* r = inner_->reverse();
    return r ? BackIn::create(r) : nullptr;
}

double ExponentialIn::ease(double t) const {
    // The power alone gives 2^-10, about 0.001, at t = 0, so the start is set to exactly 0.
    return t <= 0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
}

double ExponentialOut::ease(double t) const {
    // The formula stops at about 0.999 for t = 1; without this case the action would end short of
    // its final value.
    return t >= 1 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
}

double ExponentialInOut::ease(double t) const {
    if (t <= 0) return 0.0;
    if (t >= 1) return 1.0;
    // Each half is an exponential curve at double speed, and they meet at 0.5. For example, t =
    // 0.25 gives 0.5 * 2^-5 = 0.015625, and t = 0.75 gives 0.984375.
    if (t < 0.5) return 0.5 * std::pow(2.0, 10.0 * (2.0 * t - 1.0));
    return 0.5 * (2.0 - std::pow(2.0, -10.0 * (2.0 * t - 1.0)));
}

double BackIn::ease(double t) const {
    // Not clamped, since the dip is the effect: t = 0.5 gives about -0.088, and t = 1 gives 1.
    return t * t * ((kBack + 1) * t - kBack);
}

double BackOut::ease(double t) const {
    // BackIn mirrored, 1 - f(1 - t): t = 0.5 gives about 1.088, and u = 0 ends it at exactly 1.
    const double u = t - 1.0;
    return u * u * ((kBack + 1) * u + kBack) + 1.0;
}

}  // namespace eng
