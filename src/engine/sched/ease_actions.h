#pragma once
// Eases: wrap an interval action and hand it a reshaped progress, with the
// same duration. Formulas (t in [0, 1]):
//   EaseIn(r)        t^r              EaseOut(r)      t^(1/r)
//   ExponentialIn    2^(10(t-1)), 0 at t = 0
//   ExponentialOut   1 - 2^(-10t), 1 at t = 1
//   ExponentialInOut the two halves joined (In on [0, 0.5], Out on [0.5, 1])
//   BackIn           t^2((s+1)t - s)                 s = 1.70158
//   BackOut          (t-1)^2((s+1)(t-1) + s) + 1
// The back eases overshoot: BackIn goes below 0 early, BackOut above 1 late;
// over a Sequence or Spawn the overshoot reaches the members
// (composite_actions.h).
#include "engine/base/ref_containers.h"
#include "engine/sched/action.h"

namespace eng {

class ActionEase : public IntervalAction {
public:
    IntervalAction* inner() const { return inner_.get(); }

    void startWithTarget(Ref* target) override;
    void stop() override;
    void update(double t) override;

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

    // The reshaping function.
    virtual double ease(double t) const = 0;

protected:
    // False for a null inner action.
    bool initWithAction(IntervalAction* action);

    RefPtr<IntervalAction> inner_;
};

// A rate-carrying ease (EaseIn, EaseOut).
class EaseRate : public ActionEase {
public:
    double rate() const { return rate_; }

protected:
    // A rate <= 0 or non-finite is refused.
    bool initWithRate(IntervalAction* action, double rate);

    double rate_ = 1;
};

class EaseIn : public EaseRate {
public:
    static EaseIn* create(IntervalAction* action, double rate);
    EaseIn* clone() const override;
    // EaseIn of the reversed action with rate 1/r.
    EaseIn* reverse() const override;
    double ease(double t) const override;
};

class EaseOut : public EaseRate {
public:
    static EaseOut* create(IntervalAction* action, double rate);
    EaseOut* clone() const override;
    EaseOut* reverse() const override;
    double ease(double t) const override;
};

class ExponentialIn : public ActionEase {
public:
    static ExponentialIn* create(IntervalAction* action);
    ExponentialIn* clone() const override;
    // ExponentialOut of the reversed action.
    ActionEase* reverse() const override;
    double ease(double t) const override;
};

class ExponentialOut : public ActionEase {
public:
    static ExponentialOut* create(IntervalAction* action);
    ExponentialOut* clone() const override;
    ActionEase* reverse() const override;
    double ease(double t) const override;
};

class ExponentialInOut : public ActionEase {
public:
    static ExponentialInOut* create(IntervalAction* action);
    ExponentialInOut* clone() const override;
    ActionEase* reverse() const override;
    double ease(double t) const override;
};

class BackIn : public ActionEase {
public:
    static BackIn* create(IntervalAction* action);
    BackIn* clone() const override;
    // BackOut of the reversed action.
    ActionEase* reverse() const override;
    double ease(double t) const override;
};

class BackOut : public ActionEase {
public:
    static BackOut* create(IntervalAction* action);
    BackOut* clone() const override;
    ActionEase* reverse() const override;
    double ease(double t) const override;
};

}  // namespace eng
