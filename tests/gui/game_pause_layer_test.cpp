// The pause menu of a battle: it pauses the battle and asks for an advert,
// drops in unless opened with "1", stores each switch at once (the effect
// sound's click heard only when it is switched on, the screen effects'
// alert only when they are switched on), and continue lifts it away before
// the battle resumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "gui/alert_panel.h"
#include "gui/cast_layer.h"
#include "gui/game_pause_layer.h"
#include "support/gui_fixture.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace {

using zib::GameContext;
using zib::GamePauseLayer;

class Pause : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.toMenu());
        ASSERT_TRUE(run.toBattle(101));
        run.app().step(5);
    }
    GamePauseLayer* open(const std::string& param) {
        auto* panel = dynamic_cast<GamePauseLayer*>(
            GameContext::openPanel(GamePauseLayer::kPanelId, param, -1, nullptr, false));
        run.app().step(1);
        return panel;
    }
    void seconds(double s) {
        run.app().step(static_cast<int>(s / run.engine().animationInterval() + 0.5));
    }
    size_t clicks() { return gui_test::effectsPlayed(run.app(), "BtnClick"); }

    gui_test::DemoRun run;
};

TEST_F(Pause, OpeningPausesDropsInAndContinueResumesAfterTheLift) {
    const size_t ads = run.javaCalls("showAD");
    GamePauseLayer* panel = open("");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(GameContext::pauseLayer, panel);
    EXPECT_EQ(run.javaCalls("showAD"), ads + 1);
    EXPECT_TRUE(GameContext::battleScene->isPaused());
    ASSERT_NE(panel->center(), nullptr);
    const eng::Vec2 home{160, 60};
    EXPECT_GT(panel->center()->position().y, home.y + 300) << "starts 400 above its place";
    seconds(0.55);
    EXPECT_NEAR(panel->center()->position().y, home.y, 0.5);

    ASSERT_TRUE(run.app().tapNode("GamePauseLayer/BtnContinue"));
    run.app().step(2);
    EXPECT_TRUE(GameContext::battleScene->isPaused()) << "the menu lifts first";
    seconds(0.55);
    EXPECT_FALSE(GameContext::battleScene->isPaused());
    run.app().step(1);
    EXPECT_EQ(GameContext::pauseLayer, nullptr);
}

TEST_F(Pause, OpenedWithOneItStandsAtOnce) {
    GamePauseLayer* panel = open("1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->center()->position(), (eng::Vec2{160, 60}));
}

TEST_F(Pause, EachSwitchIsStoredAtOnceWithItsClickAndAlert) {
    zib::GlobalInfo* account = GameContext::globalInfo;
    account->setSound(true, false, false);
    account->setSound(true, true, false);
    account->setEffect(false);
    GamePauseLayer* panel = open("1");
    ASSERT_NE(panel, nullptr);
    auto* effectText = run.app().find<eng::ui::Text>("GamePauseLayer/TxtEff");
    ASSERT_NE(effectText, nullptr);
    EXPECT_EQ(effectText->string(), "Off");

    // The effect sounds off: stored, the knob slides 40 right, no click.
    size_t before = clicks();
    ASSERT_TRUE(run.app().tapNode("GamePauseLayer/BtnEffectMusic"));
    run.app().step(1);
    EXPECT_FALSE(account->isAudioOn());
    EXPECT_EQ(clicks(), before);
    seconds(0.25);
    auto* knob = run.app().find("GamePauseLayer/BtnEffectMusic");
    EXPECT_EQ(knob->position(), panel->onPosition() + eng::Vec2(40, 0));
    // Back on: the click after the switch is heard.
    ASSERT_TRUE(run.app().tapNode("GamePauseLayer/BtnEffectMusic"));
    run.app().step(1);
    EXPECT_TRUE(account->isAudioOn());
    EXPECT_EQ(clicks(), before + 1);

    // The music: the click comes first, whatever the state.
    before = clicks();
    ASSERT_TRUE(run.app().tapNode("GamePauseLayer/BtnBackMusic"));
    run.app().step(1);
    EXPECT_FALSE(account->isMusicOn());
    EXPECT_EQ(clicks(), before + 1);

    // Screen effects on: the alert with text 544; off again: none.
    run.app().clearLog();
    ASSERT_TRUE(run.app().tapNode("GamePauseLayer/BtnOn"));
    run.app().step(1);
    EXPECT_TRUE(account->isEffectOn());
    seconds(0.25);
    EXPECT_EQ(effectText->string(), "On");
    EXPECT_EQ(run.app().countLog("alert: Screen effects are on"), 1u);
    // The alert is modal: it goes before the next tap.
    std::vector<eng::Node*> alerts;
    for (eng::Node* child : GameContext::getCastLayer()->children())
        if (dynamic_cast<zib::SimpleAlertPanel*>(child)) alerts.push_back(child);
    ASSERT_EQ(alerts.size(), 1u);
    alerts.front()->removeFromParent();
    run.app().step(1);
    ASSERT_TRUE(run.app().tapNode("GamePauseLayer/BtnOn"));
    run.app().step(1);
    EXPECT_FALSE(account->isEffectOn());
    EXPECT_EQ(run.app().countLog("alert: Screen effects are on"), 1u) << "none when off";
}

TEST_F(Pause, ReturnQuitsTheBattleAndCloses) {
    open("1");
    ASSERT_TRUE(run.app().tapNode("GamePauseLayer/BtnReturn"));
    run.app().step(2);
    EXPECT_EQ(GameContext::pauseLayer, nullptr);
    // Leaving does not let the battle run on.
    EXPECT_TRUE(GameContext::battleScene == nullptr || GameContext::battleScene->isPaused());
}

}  // namespace
