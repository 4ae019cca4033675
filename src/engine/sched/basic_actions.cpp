#include "engine/sched/basic_actions.h"

#include "engine/base/log.h"

namespace eng {

DelayTime* DelayTime::create(double duration) {
    return createAuto<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return withTagOf(DelayTime::create(duration_));
}

DelayTime* DelayTime::reverse() const {
    return DelayTime::create(duration_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAuto<CallFunc>(std::move(fn));
}

bool CallFunc::init(std::function<void()> fn) {
    if (!fn) {
        ENG_LOGW("actions", "CallFunc without a function");
        return false;
    }
    fn_ = std::move(fn);
    return true;
}

CallFunc* CallFunc::clone() const {
    return withTagOf(CallFunc::create(fn_));
}

CallFunc* CallFunc::reverse() const {
    return CallFunc::create(fn_);
}

void CallFunc::update(double) {
    // The manager (or the enclosing composite) retains this action for the
    // call, so the function may stop it or remove its target.
    fn_();
}

}  // namespace eng
