#include "engine/nodes/animation.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/nodes/sprite.h"

namespace eng {

Animate* Animate::create(const Animation& animation) {
    return createAuto<Animate>(animation);
}

bool Animate::init(const Animation& animation) {
    if (animation.frames.empty()) {
        ENG_LOGW("actions", "Animate refused an animation without frames");
        return false;
    }
    animation_ = animation;
    if (animation_.loops == 0) animation_.loops = 1;
    double delay = std::isfinite(animation_.delayPerUnit) && animation_.delayPerUnit > 0
                       ? animation_.delayPerUnit
                       : 0.0;
    return initWithDuration(delay * static_cast<double>(animation_.frames.size()) *
                            animation_.loops);
}

Animate* Animate::clone() const {
    return withTagOf(Animate::create(animation_));
}

Animate* Animate::reverse() const {
    Animation r = animation_;
    r.frames.clear();
    for (size_t i = animation_.frames.size(); i-- > 0;) r.frames.pushBack(animation_.frames[i]);
    return Animate::create(r);
}

void Animate::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (target && !sprite_) ENG_LOGW("actions", "Animate was run on a node that is not a sprite");
    original_ = sprite_ && animation_.restoreOriginalFrame ? sprite_->spriteFrame() : nullptr;
    shown_ = -1;
}

void Animate::update(double t) {
    if (!sprite_) return;
    size_t n = animation_.frames.size();
    double loops = animation_.loops;
    size_t index;
    if (t >= 1.0) {
        index = n - 1;
    } else {
        // Frame boundaries fall on whole multiples of the delay: a small
        // tolerance keeps float rounding from showing a frame one step late.
        constexpr double kEps = 1e-6;
        double rounds = t * loops + kEps;
        double within = rounds - std::floor(rounds);  // progress in this round
        index = std::min(n - 1, static_cast<size_t>(within * static_cast<double>(n) + kEps));
    }
    if (static_cast<int>(index) == shown_) return;
    shown_ = static_cast<int>(index);
    sprite_->setSpriteFrame(animation_.frames[index]);
}

void Animate::stop() {
    if (sprite_ && original_) sprite_->setSpriteFrame(original_.get());
    sprite_ = nullptr;
    original_ = nullptr;
    IntervalAction::stop();
}

}  // namespace eng
