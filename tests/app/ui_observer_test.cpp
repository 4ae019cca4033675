// The "UIEvent" flow: the UI listener, the observer's registration and what
// each flow id and data event does.
#include "app/ui_observer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_context.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"
#include "gui/shadow_layer.h"
#include "meta/guide_manager.h"
#include "util/event_listener_ui.h"
#include "util/event_ui.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace {

using zib::EventListenerUI;
using zib::EventUI;
using zib::GameContext;
using zib::UIObserver;

class UIObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIObserver::getInstance()->init();
        eng::Scene* scene = eng::Scene::create();
        app.engine().replaceScene(scene);
        app.step();
    }
    void TearDown() override {
        GameContext::gameScene = nullptr;
        UIObserver::destroyInstance();
        GameContext::shutdown();
        EXPECT_EQ(app.teardown(), 0);
    }

    eng::EventHub& hub() { return app.engine().eventHub(); }
    // The observer's own lines.
    std::vector<std::string> uiLines() {
        std::vector<std::string> out;
        for (const auto& l : app.logLines())
            if (l.tag == "ui") out.push_back(l.text);
        return out;
    }
    // A sales offer on the running scene, as a purchase offer raises one.
    zib::ShadowLayer* raiseSalesOffer() {
        GameContext::payRequest(7, 0);
        return GameContext::salesShadowLayer_;
    }
    size_t revives() { return app.countLog("hero revive"); }

    eng_testing::HeadlessApp app;
};

TEST_F(UIObserverTest, TheReviveFlowsCloseTheOfferAndReviveOnlyARunningBattle) {
    for (int flow : {6, 11}) {
        SCOPED_TRACE(flow);
        // Outside a battle: the offer shown is closed and no sale replaces it.
        zib::ShadowLayer* offer = raiseSalesOffer();
        ASSERT_NE(offer, nullptr);
        ASSERT_EQ(offer->parent(), app.runningScene());
        const size_t before = revives();
        UIObserver::dispatchEventUI(EventUI::FLOW, EventUI::DATA_MONEY, flow);
        EXPECT_EQ(GameContext::salesShadowLayer_, nullptr);
        EXPECT_EQ(app.runningScene()->getChildByName("ShadowLayer"), nullptr);
        EXPECT_EQ(revives(), before) << "no battle, nobody to revive";
        app.step();

        // In a running battle the hero stands up at once, without a payment.
        zib::GameScene world(101, nullptr);
        world.battleState = zib::GameScene::RUNNING;
        GameContext::gameScene = &world;
        UIObserver::dispatchEventUI(EventUI::FLOW, -1, flow);
        EXPECT_EQ(revives(), before + 1);
        EXPECT_EQ(GameContext::salesShadowLayer_, nullptr);
        world.battleState = zib::GameScene::HERO_DYING;
        UIObserver::dispatchEventUI(EventUI::FLOW, -1, flow);
        EXPECT_EQ(revives(), before + 1) << "only while the battle runs";
        GameContext::gameScene = nullptr;
    }
}

TEST_F(UIObserverTest, FlowNineClosesTheOfferAndEndsTheGuideStep) {
    int chainEnds = 0;
    // A chain whose step is not in the content: only its end callback waits.
    zib::GuideManager::instance()->guideStart(424242, [&] { ++chainEnds; });
    ASSERT_NE(raiseSalesOffer(), nullptr);
    UIObserver::dispatchEventUI(EventUI::FLOW, -1, 9);
    EXPECT_EQ(GameContext::salesShadowLayer_, nullptr);
    EXPECT_EQ(chainEnds, 1) << "the step ended and the chain with it";
    EXPECT_FALSE(zib::GuideManager::instance()->isRunning());
}

TEST_F(UIObserverTest, FlowSevenMovesTheCutSceneOnAndFlowTwelveFindsNoChangeWithoutALevel) {
    zib::CutSceneManager& stepper = zib::LevelManager::instance()->getCutSceneManager();
    stepper.init(101);
    ASSERT_EQ(stepper.getStep(), 1);
    UIObserver::dispatchEventUI(EventUI::FLOW, EventUI::DATA_MONEY, 7);
    EXPECT_EQ(stepper.getStep(), 2);
    EXPECT_FALSE(stepper.isDialogShown());
    // Without a level there is no scene to change to; nothing happens.
    app.clearLog();
    UIObserver::dispatchEventUI(EventUI::FLOW, EventUI::DATA_MONEY, 12);
    EXPECT_TRUE(uiLines().empty());
    EXPECT_FALSE(zib::LevelManager::instance()->isChangingScene());
}

TEST_F(UIObserverTest, FlowIdsWithoutAnActionAreLoggedAndIgnored) {
    ASSERT_NE(raiseSalesOffer(), nullptr);
    for (int flow : {5, 13, -1, 1, 8, 999}) {
        SCOPED_TRACE(flow);
        app.clearLog();
        UIObserver::dispatchEventUI(EventUI::FLOW, -1, flow);
        auto lines = uiLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "UIEvent flow " + std::to_string(flow) + " has no action; ignored");
    }
    EXPECT_NE(GameContext::salesShadowLayer_, nullptr) << "the offer stays";
}

TEST_F(UIObserverTest, DataEventsStartNoFlow) {
    zib::ShadowLayer* offer = raiseSalesOffer();
    ASSERT_NE(offer, nullptr);
    // As the save database sends them: its own event, the changed value set.
    EventUI money(EventUI::DATA);
    money.setDataType(EventUI::DATA_MONEY);
    money.setValue(eng::Value(1200));
    // A flow id left in a data event must not start that flow: the money
    // update of the menu does nothing.
    money.setFlowType(6);
    hub().dispatch(money);
    EXPECT_EQ(GameContext::salesShadowLayer_, offer);

    // "gold" and every other key carry data type -1: no effect.
    EventUI gold(EventUI::DATA);
    gold.setValue(eng::Value(5));
    EXPECT_EQ(gold.getDataType(), EventUI::DATA_OTHER);
    hub().dispatch(gold);
    UIObserver::dispatchEventUI(EventUI::DATA, EventUI::DATA_OTHER, 9);
    EXPECT_EQ(GameContext::salesShadowLayer_, offer);
    EXPECT_TRUE(uiLines().empty());

    UIObserver::dispatchEventUI(7, EventUI::DATA_MONEY, 6);
    auto lines = uiLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "UIEvent of unknown event type 7 ignored");
    EXPECT_EQ(GameContext::salesShadowLayer_, offer);
}

TEST_F(UIObserverTest, ListensOnceAtFixedPriorityOneAndLeavesOtherListenersAlone) {
    // Another part's listener of the same name, registered before.
    int otherHeard = 0;
    int owner = 0;
    hub().addCustom(
        EventUI::EVENT_NAME, [&](eng::EventCustom*) { ++otherHeard; }, &owner);
    const size_t before = hub().listenerCount();

    UIObserver::getInstance()->init();  // a second init replaces the first
    EXPECT_EQ(hub().listenerCount(), before);
    const UIObserver* observer = UIObserver::getInstance();
    EXPECT_TRUE(observer->isListening());
    ASSERT_NE(observer->listener(), nullptr);
    EXPECT_EQ(observer->listener()->fixedPriority(), 1);
    EXPECT_EQ(observer->listener()->owner(), observer);

    ASSERT_NE(raiseSalesOffer(), nullptr);
    UIObserver::dispatchEventUI(EventUI::FLOW, -1, 6);
    EXPECT_EQ(GameContext::salesShadowLayer_, nullptr) << "heard once, acted on";
    EXPECT_EQ(otherHeard, 1);

    UIObserver::destroyInstance();
    EXPECT_EQ(hub().listenerCount(), before - 1);
    ASSERT_NE(raiseSalesOffer(), nullptr);
    UIObserver::dispatchEventUI(EventUI::FLOW, -1, 6);
    EXPECT_NE(GameContext::salesShadowLayer_, nullptr) << "nobody listens any more";
    EXPECT_EQ(otherHeard, 2);
    hub().removeCustom(EventUI::EVENT_NAME, &owner);
}

TEST_F(UIObserverTest, APlainCustomEventOfTheSameNameIsIgnored) {
    int payload = 6;
    hub().dispatchCustom(EventUI::EVENT_NAME, &payload);
    auto lines = uiLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not a UI event"), std::string::npos) << lines[0];
}

TEST(EventListenerUI, NeedsACallbackAndClonesWithNameCallbackAndState) {
    eng_testing::HeadlessApp app;
    eng::EventHub& hub = app.engine().eventHub();

    EventListenerUI* empty = EventListenerUI::create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->checkAvailable());
    EXPECT_FALSE(hub.addWithFixedPriority(empty, 1));

    std::vector<int> heard;
    EventListenerUI* listener =
        EventListenerUI::create([&](EventUI* e) { heard.push_back(e->getFlowType()); });
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->checkAvailable());
    EXPECT_EQ(listener->eventName(), "UIEvent");
    listener->setEnabled(false);

    EventListenerUI* copy = listener->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, listener);
    EXPECT_EQ(copy->eventName(), "UIEvent");
    EXPECT_TRUE(copy->checkAvailable());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(copy->isRegistered());
    copy->setEnabled(true);
    ASSERT_TRUE(hub.addWithFixedPriority(copy, 1));

    EventUI event(EventUI::FLOW);
    event.setFlowType(12);
    hub.dispatch(event);
    // The clone calls the same callback; the original was never registered.
    EXPECT_EQ(heard, std::vector<int>{12});

    // The base form with a plain custom callback hears EventUIs too.
    std::vector<std::string> names;
    auto* plain = eng::createAuto<EventListenerUI>(
        std::string("UIEvent"), eng::CustomListener::Callback(
                                    [&](eng::EventCustom* e) { names.push_back(e->eventName()); }));
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(hub.addWithFixedPriority(plain, 2));
    hub.dispatch(event);
    EXPECT_EQ(names, std::vector<std::string>{"UIEvent"});
    EXPECT_EQ(heard, (std::vector<int>{12, 12}));

    hub.removeAll();
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
