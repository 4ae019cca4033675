#include "app/ui_observer.h"

#include "app/game_context.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "meta/guide_manager.h"
#include "meta/leaderboard_manager.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {
namespace {

constexpr const char* kTag = "ui";
// The store ids of the two revive offers.
constexpr int REVIVE_OFFER = 4;
constexpr int REVIVE_OFFER_TRIAL = 13;

}  // namespace

UIObserver* UIObserver::instance_ = nullptr;

UIObserver* UIObserver::getInstance() {
    if (!instance_) instance_ = new UIObserver();
    return instance_;
}

void UIObserver::destroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

UIObserver::~UIObserver() {
    // The listener's callback points at this observer: it must not outlive it.
    unregister();
}

void UIObserver::unregister() {
    // Removed by owner, so another engine's hub (or another part's "UIEvent"
    // listeners) is never touched.
    if (eng::Engine* engine = eng::Engine::current())
        engine->eventHub().removeCustom(EventUI::EVENT_NAME, this);
    listener_ = nullptr;
}

void UIObserver::init() {
    unregister();
    EventListenerUI* listener = EventListenerUI::create([this](EventUI* e) { onEvent(e); });
    if (!listener) return;
    if (!eng::Engine::get().eventHub().addWithFixedPriority(listener, 1, this)) return;
    listener_ = listener;
}

void UIObserver::onEvent(EventUI* event) {
    switch (event->getEventType()) {
        case EventUI::FLOW:
            handleUIFlowEvent(event);
            break;
        case EventUI::DATA:
            handleUIDataEvent(event);
            break;
        default:
            ENG_LOGW(kTag, "UIEvent of unknown event type %d ignored", event->getEventType());
            break;
    }
}

void UIObserver::dispatchEventUI(int eventType, int dataType, int flowType) {
    EventUI event(eventType);
    if (eventType == EventUI::FLOW)
        event.setFlowType(flowType);
    else if (eventType == EventUI::DATA)
        event.setDataType(dataType);
    eng::Engine::get().eventHub().dispatch(event);
}

void UIObserver::handleUIFlowEvent(EventUI* event) {
    const int flow = event->getFlowType();
    switch (flow) {
        case 0:
            if (GameScene* world = GameContext::gameScene) {
                world->battleStart();
                // A leaderboard battle counts down before it lets the boss
                // talk.
                if (LeaderboardManager::instance()->isLeaderboardBattle()) {
                    if (GameContext::battleScene) GameContext::battleScene->battleCountStart();
                    world->bossDialogFlag = false;
                }
            }
            break;
        case 6:
            // The revive offer of an overlay of kind 2, not from the shop.
            GameContext::payRequest(REVIVE_OFFER, 0);
            break;
        case 7:
            LevelManager::instance()->getCutSceneManager().nextStep();
            break;
        case 9:
            GameContext::payClose(false, -1);
            GuideManager::instance()->guideEndCallBack(true);
            break;
        case 10:
            if (BattleScene* scene = GameContext::battleScene) {
                scene->battleCountEnd();
                scene->showInputLayer();
            }
            if (GameScene* world = GameContext::gameScene) world->bossDialogFlag = true;
            break;
        case 11:
            // The revive offer of an overlay of kind 8, not from the shop.
            GameContext::payRequest(REVIVE_OFFER_TRIAL, 0);
            break;
        case 12:
            LevelManager::instance()->performChangeScene();
            break;
        default:
            // 5 (an overlay of kind 3) and 13 (another effect) are sent but
            // have no action either.
            ENG_LOGI(kTag, "UIEvent flow %d has no action; ignored", flow);
            break;
    }
}

void UIObserver::handleUIDataEvent(EventUI* event) {
    if (event->getDataType() != EventUI::DATA_MONEY) return;
    GameContext::updateMenuUIMoney();
}

}  // namespace zib
