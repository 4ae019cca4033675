/*
 * Counts the wait down in update() and ends it in finish(), the one way out for both outcomes.
 * Once timeLeft_ is zero or less update() returns at once, so neither callback can run twice.
 */
#include "gui/net_prompt_pop.h"

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"

namespace zib {

bool NetPromptPop::init() {
    const eng::Size& size = VisibleRect::getLayerSize();
    if (!eng::ColorLayer::initWithColor(eng::Color4B(255, 255, 255, 0), size.width, size.height))
        return false;
    setName("NetPromptPop");
    timeLeft_ = timeLimit_;
    auto* touches = eng::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Engine::get().eventHub().addWithNodePriority(touches, this, this);
    scheduleUpdate();
    return true;
}

void NetPromptPop::update(float dt) {
    if (timeLeft_ <= 0) return;
    timeLeft_ -= dt;
    // The clock is asked before the limit is tested: with 0.01 s left and a dt of 0.02 s, a time
    // that is now known still gives success.
    if (GameContext::getNetTime(true) > 0) {
        timeLeft_ = 0;
        finish(success_, false);
        return;
    }
    if (timeLeft_ > 0) return;
    finish(failure_, true);
}

void NetPromptPop::finish(const Callback& callback, bool askAgain) {
    // The callback may empty the layer the wait stands on.
    eng::RefPtr<NetPromptPop> keep(this);
    unscheduleUpdate();
    if (callback) {
        // The copy lives on if the callback replaces the stored one while running.
        Callback run = callback;
        run();
    }
    if (askAgain) GameContext::requestNetTime(nullptr, "");
    removeFromParent();
}

}  // namespace zib
