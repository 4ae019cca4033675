/*
 * Shows a frame picture with text typed over it, and lets a touch finish the typing. init builds
 * the picture group, the label above it and the touch listener; talk then replaces the picture and
 * hands text, speed, line width and callback to the label. The listener leads to end, which asks
 * the label whether it has started.
 */
#include "gui/talk_pop.h"

#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/sprite.h"
#include "gui/rolling_label.h"

namespace zib {

TalkPop* TalkPop::create(int fontSize) {
    return eng::createAuto<TalkPop>(fontSize);
}

bool TalkPop::init(int fontSize) {
    if (!eng::Node::init()) return false;
    setName("TalkPop");
    setCascadeOpacityEnabled(true);
    group_ = eng::Node::create();
    group_->setCascadeOpacityEnabled(true);
    addChild(group_);
    eng::TtfConfig config = ResourceManager::instance().getFontConfig();
    config.fontSize = static_cast<float>(fontSize);
    config.outlineSize = 1;
    label_ = RollingLabel::create(config, 200);
    if (!label_) return false;
    label_->setAnchorPoint({0.5f, 0.5f});
    addChild(label_, 1);
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->setSwallowTouches(false);
    listener->onBegan = [this](eng::Touch*, eng::Event*) {
        end();
        return true;
    };
    // listener_ is kept when the hub accepts it, so the destructor removes a registered listener
    // or nothing.
    if (eng::Engine::get().eventHub().addWithNodePriority(listener, this)) listener_ = listener;
    return true;
}

TalkPop::~TalkPop() {
    if (!listener_) return;
    if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(listener_);
    listener_ = nullptr;
}

void TalkPop::talk(const std::string& text, float secondsPerChar, const std::string& frame,
                   Callback callback) {
    talking_ = true;
    group_->removeAllChildren();
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName("Talk/" + frame + ".png");
    picture->setAnchorPoint({0, 1});
    picture->setPosition(0, 0);
    group_->addChild(picture);
    const float w = picture->contentSize().width;
    // The offset follows the picture's width, then the frame's name: a 350 wide "dialog10" gets
    // (-40, 30) + (20, -5) = (-20, 25).
    eng::Vec2 by = w < 300 ? eng::Vec2{-30, 30} : w < 400 ? eng::Vec2{-40, 30} : eng::Vec2{-55, 35};
    if (frame == "dialog10")
        by += eng::Vec2{20, -5};
    else if (frame == "dialog5" || frame == "dialog8")
        by += eng::Vec2{0, -5};
    else if (frame == "dialog3")
        by += eng::Vec2{0, 10};
    picture->setPosition(by);
    // Text wraps at the picture's width cut to a whole number, except for "dialog3", which has a
    // fixed width.
    lineWidth_ = frame == "dialog3" ? 330.0f : static_cast<float>(static_cast<int>(w));
    label_->setContent(text, secondsPerChar, lineWidth_, std::move(callback));
}

void TalkPop::end() {
    if (isVisible() && label_->isStarted()) label_->endDailog();
}

}  // namespace zib
