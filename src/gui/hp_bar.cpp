/*
 * Stacks two sprites and shows the fill by stretching the upper one from its left edge.
 */
#include "gui/hp_bar.h"

#include "engine/nodes/sprite.h"

namespace zib {

HpBar* HpBar::createWithFile(const std::string& bar, const std::string& back) {
    return eng::createAuto<HpBar>(bar, back);
}

bool HpBar::init(const std::string& bar, const std::string& back) {
    if (!eng::Node::init()) return false;
    back_ = eng::Sprite::createWithSpriteFrameName(back);
    bar_ = eng::Sprite::createWithSpriteFrameName(bar);
    if (!back_ || !bar_) return false;
    // The back first, so the bar is drawn over it.
    back_->setAnchorPoint({0.0f, 0.0f});
    addChild(back_);
    bar_->setAnchorPoint({0.0f, 0.0f});
    addChild(bar_);
    return true;
}

// The value is taken as given: 50 makes the scale 0.5, and 120 draws the bar past its full width.
void HpBar::setStaticPercent(float percent) {
    if (bar_) bar_->setScaleX(percent / 100.0f);
}

}  // namespace zib
