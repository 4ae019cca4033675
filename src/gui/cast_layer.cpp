#include "gui/cast_layer.h"

#include "app/game_context.h"
#include "gui/action_caster.h"

namespace zib {

bool CastLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("CastLayer");
    return true;
}

void CastLayer::onEnter() {
    eng::Layer::onEnter();
    // On whichever scheduler the layer runs on where it now stands: the game
    // scheduler in a battle (so the queue waits while the battle is paused),
    // the root elsewhere.
    scheduleUpdate();
}

void CastLayer::onExit() {
    unscheduleUpdate();
    eng::Layer::onExit();
}

void CastLayer::update(float dt) {
    ActionCaster* caster = ActionCaster::instance();
    caster->updatePromptTips(dt);
    if (!GameContext::battleScene) {
        caster->clearGuideHands();
        caster->performDelay();
    }
}

}  // namespace zib
