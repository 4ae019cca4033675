/*
 * Sets the scheduler's time scale in start, counts the remaining time down in doUpdate and puts
 * the scale back in reset.
 */
#include "util/slow_motion.h"

#include <algorithm>

#include "engine/sched/timing.h"

namespace zib {

namespace {
constexpr double kExtendCap = 0.2;
}

float SlowMotion::getSlowMotionTimeScale(int type) {
    switch (type) {
        case 0:
            return 0.6f;
        case 1:
            return 0.4f;
        case 2:
            return 0.2f;
        case 3:
            return 0.1f;
        default:
            return type < 0 ? 1.0f : 0.2f;
    }
}

SlowMotion::SlowMotion(eng::Scheduler* scheduler) : scheduler_(scheduler) {}

void SlowMotion::start(int type, float duration) {
    if (type == -1) return;
    if (duration < 0.0f) {
        held_ = true;
        type_ = std::max(type_, type);
    } else if (type > type_) {
        type_ = type;
        remaining_ = duration;
    } else {
        // The cap applies to the sum: 0.1 s left plus 0.05 s gives 0.15 s, while 0.5 s left plus
        // 0.1 s gives 0.2 s.
        remaining_ = std::min(remaining_ + duration, kExtendCap);
    }
    if (scheduler_) scheduler_->setTimeScale(getSlowMotionTimeScale(type));
}

void SlowMotion::reset() {
    if (scheduler_) scheduler_->setTimeScale(1.0);
    // At -1 the next timed start of type 0 or above replaces remaining_, so it needs no clearing
    // here.
    type_ = -1;
    held_ = false;
}

void SlowMotion::doUpdate(float dt) {
    if (held_) return;
    remaining_ -= dt;
    if (remaining_ <= eng::kTimeEpsilon) reset();
}

}  // namespace zib
