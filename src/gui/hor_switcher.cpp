/*
 * Arranges three sprite cards as a loop and hands touches on the front one to two stored
 * listeners. init builds the sprites first and then makes the first switch, because performSwitch
 * places them. switchContent turns a step into an index for performSwitch, which reorders the
 * cards and plays the flash; index_ is the state they share. The touch listener is registered in
 * onEnter and removed in onExit.
 */
#include "gui/hor_switcher.h"

#include "engine/core/engine.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/nodes/sprite.h"
#include "gui/action_caster.h"

namespace zib {

namespace {

// The switcher has no key of its own.
constexpr Button::Key kNoKey = -1;

struct Place {
    int z;
    float x;
    uint8_t opacity;
    float scale;
};
// The back picture sits at z 0, so the front card is drawn over it and the other two under it.
constexpr Place kFront{1, 0, 255, 1.0f};
constexpr Place kMiddle{-1, -55, 100, 0.75f};
constexpr Place kBack{-2, -90, 100, 0.6f};

void place(eng::Sprite* card, const Place& at) {
    card->setLocalZOrder(at.z);
    card->setPositionX(at.x);
    card->setOpacity(at.opacity);
    card->setScale(at.scale);
}

}  // namespace

HorSwitcher* HorSwitcher::createWithContent(const std::string& backFrame, const std::string& first,
                                            const std::string& second, const std::string& third) {
    return eng::createAuto<HorSwitcher>(backFrame, first, second, third);
}

bool HorSwitcher::init(const std::string& backFrame, const std::string& first,
                       const std::string& second, const std::string& third) {
    if (!eng::Node::init()) return false;
    if (!backFrame.empty()) {
        back_ = eng::Sprite::createWithSpriteFrameName(backFrame);
        addChild(back_, 0);
    }
    first_ = eng::Sprite::createWithSpriteFrameName(first);
    second_ = eng::Sprite::createWithSpriteFrameName(second);
    third_ = eng::Sprite::createWithSpriteFrameName(third);
    addChild(first_, 1);
    addChild(second_, -1);
    addChild(third_, -2);
    const eng::Size size = first_->contentSize();
    // Centred on the node's origin and taken once from the first card: a 100 by 80 card gives
    // (-50, -40, 100, 80), whichever card is in front later.
    touchRect_ = eng::Rect(-size.width / 2, -size.height / 2, size.width, size.height);
    slashPoint_ = eng::Vec2(0, 0);
    // index_ starts at -1, so this step brings card 0 to the front and plays the flash once.
    switchContent(1);
    return true;
}

eng::Sprite* HorSwitcher::content(int i) const {
    switch (i) {
        case 0:
            return first_;
        case 1:
            return second_;
        case 2:
            return third_;
        default:
            return nullptr;
    }
}

void HorSwitcher::switchContent(int step) {
    // Adding 3 before the second modulo keeps a backward step in range: from 0 with step -1, -1
    // becomes 2.
    performSwitch(((index_ + step) % 3 + 3) % 3);
}

void HorSwitcher::performSwitch(int index) {
    if (index == index_) return;
    index_ = index;
    eng::Sprite* order[3] = {nullptr, nullptr, nullptr};
    if (index == 0) {
        order[0] = first_, order[1] = second_, order[2] = third_;
    } else if (index == 1) {
        order[0] = second_, order[1] = third_, order[2] = first_;
    } else if (index == 2) {
        order[0] = third_, order[1] = first_, order[2] = second_;
    }
    if (order[0]) {
        place(order[0], kFront);
        place(order[1], kMiddle);
        place(order[2], kBack);
    }
    playSlash();
}

void HorSwitcher::playSlash() {
    ActionCaster::instance()->castFrameAnimation("slash", this, 6, 0.1f, slashPoint_, 2, false);
}

void HorSwitcher::tuneBack(float x, float y) {
    if (back_) back_->setPosition(x, y);
}

bool HorSwitcher::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (!touch || !touchRect_.containsPoint(convertToNodeSpace(touch->location()))) return false;
    // The listener's answer decides whether the touch is claimed; without a listener it is.
    if (began_) return began_(touch, event, kNoKey);
    return true;
}

void HorSwitcher::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (event) event->stopPropagation();
    if (ended_) {
        // A copy is called, so the running function survives if the listener replaces ended_.
        Button::TouchEndListener call = ended_;
        call(touch, event, kNoKey);
    }
}

void HorSwitcher::onEnter() {
    eng::Node::onEnter();
    if (listener_) return;
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](eng::Touch* touch, eng::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onEnded = [this](eng::Touch* touch, eng::Event* event) {
        onTouchEnded(touch, event);
    };
    // Kept only when the hub accepts it, so onExit removes just what was registered.
    if (eng::Engine::get().eventHub().addWithNodePriority(listener, this, this))
        listener_ = listener;
}

void HorSwitcher::onExit() {
    if (listener_) {
        eng::Engine::get().eventHub().remove(listener_);
        listener_ = nullptr;
    }
    eng::Node::onExit();
}

}  // namespace zib
