/*
 * Stacks a button over a flash sprite and ties the blinking to the node's time on the stage: init
 * builds both children, onEnter starts the endless fade and onExit stops it.
 */
#include "gui/flash_button.h"

#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"

namespace zib {

FlashButton* FlashButton::create(const std::string& picture, const std::string& flashFrame,
                                 float flashScale) {
    return eng::createAuto<FlashButton>(picture, flashFrame, flashScale);
}

bool FlashButton::init(const std::string& picture, const std::string& flashFrame,
                       float flashScale) {
    if (!eng::Node::init()) return false;
    button_ = Button::create(picture, Button::MODE_PRESS_IMAGE, 0, 0, 0, 0, false);
    // The setters use button_ unchecked, so a node without its button must not get past init.
    if (!button_) return false;
    addChild(button_, 1);
    flash_ = eng::Sprite::createWithSpriteFrameName(flashFrame);
    flash_->setScale(flashScale);
    addChild(flash_, 0);
    return true;
}

void FlashButton::setTouchBeganListener(Button::TouchBeganListener listener) {
    button_->setTouchBeganListener(std::move(listener));
}

void FlashButton::setTouchEndListener(Button::TouchEndListener listener) {
    button_->setTouchEndListener(std::move(listener));
}

void FlashButton::setBtnColor(const eng::Color3B& color) {
    button_->setColor(color);
}

// The blinking stays off until the node next enters the stage.
void FlashButton::stopInnerAction() {
    button_->stopAllActions();
    flash_->stopAllActions();
    flash_->setOpacity(255);
}

void FlashButton::tuneBackPos(float x, float y) {
    flash_->setPosition(x, y);
}

void FlashButton::onEnter() {
    eng::Node::onEnter();
    // Stopped and made opaque first, so re-entry never leaves two loops running and each starts
    // from full opacity. One round takes 4 x 1 + 0.2 = 4.2 s.
    flash_->stopAllActions();
    flash_->setOpacity(255);
    flash_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::FadeTo::create(1, 0), eng::FadeTo::create(1, 255), eng::FadeTo::create(1, 0),
        eng::FadeTo::create(1, 255), eng::DelayTime::create(0.2))));
}

void FlashButton::onExit() {
    flash_->stopAllActions();
    eng::Node::onExit();
}

}  // namespace zib
