// The power trial's panels: the entry panel waits for the server time
// (prompt 542), refreshes the day's progress once a server day and keeps the
// day's stamp, uses a free refresh without asking and asks 5 diamonds for a
// bought one (paid once); its pillars follow the rung; the victory panel
// pays the crystals once and moves to the next rung.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "gui/action_caster.h"
#include "gui/alert_panel.h"
#include "gui/cast_layer.h"
#include "gui/power_trial_panel.h"
#include "gui/power_trial_win_panel.h"
#include "meta/boss_rush_manager.h"
#include "platform/net_time.h"
#include "save/data_center.h"
#include "support/gui_fixture.h"

namespace {

using zib::BossRushManager;
using zib::GameContext;
using zib::PowerTrialPanel;

// 2026-01-01 00:00:00 UTC.
constexpr int64_t kNewYear = 1767225600;

// The run is a member, so gtest builds a new demo game for each test, while the server time lives
// in static members and has to be cleared by hand.
class Trial : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(run.toMenu()); }
    void TearDown() override { zib::NetTime::forget(); }
    void setServerTime(int64_t t) {
        zib::NetTime::serverTime = t;
        // The time is paired with the engine's current monotonic reading, so that the given time
        // belongs to this moment and not to an earlier one.
        zib::NetTime::startClock = run.engine().clock().monotonicMillis();
    }
    PowerTrialPanel* open() {
        PowerTrialPanel* panel = PowerTrialPanel::create("");
        GameContext::getPanelUILayer(false)->addChild(panel, 1, PowerTrialPanel::kPanelId);
        // One frame is stepped so that callers see the panel after it has entered the tree and run
        // once.
        run.app().step(1);
        return panel;
    }
    int64_t stamp() {
        return zib::DataCenter::instance()->getSimpleTime(PowerTrialPanel::RECORD_TABLE,
                                                          PowerTrialPanel::RECORD_DAY);
    }
    std::vector<zib::AlertPanel*> alerts() {
        std::vector<zib::AlertPanel*> out;
        // The search covers the children of the layer's children. An alert hung on a panel is
        // found; one added straight to the layer is not.
        for (eng::Node* n : GameContext::getPanelUILayer(false)->children())
            for (eng::Node* c : n->children())
                if (auto* a = dynamic_cast<zib::AlertPanel*>(c)) out.push_back(a);
        return out;
    }

    gui_test::DemoRun run;
};

TEST_F(Trial, UntilTheServerTimeIsKnownBattleAndRefreshWait) {
    // The time must be forgotten before the panel opens, as waiting() is checked right after.
    zib::NetTime::forget();
    PowerTrialPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->waiting());
    const int refreshes = BossRushManager::instance()->getRefreshTimes();
    panel->flushHandle();
    panel->battleHandle();
    const auto& prompts = zib::ActionCaster::instance()->promptLog();
    // At least two, because the log may hold earlier prompts. The check also keeps back() off an
    // empty list.
    ASSERT_GE(prompts.size(), 2u);
    EXPECT_EQ(prompts.back(), "Waiting for the server time...");
    EXPECT_EQ(BossRushManager::instance()->getRefreshTimes(), refreshes);
}

TEST_F(Trial, ANewServerDayRefreshesOnceAndKeepsItsStamp) {
    PowerTrialPanel* panel = open();
    // Cleared after opening, so the counts below start from zero at the explicit call.
    run.app().clearLog();
    setServerTime(kNewYear);
    panel->_refreshEveryDay();
    EXPECT_FALSE(panel->waiting());
    EXPECT_EQ(stamp(), kNewYear + zib::NetTime::kRefreshOffset);
    EXPECT_EQ(run.app().countLog("a new day"), 1u);
    // The same server day again: nothing.
    setServerTime(kNewYear + 3600);
    panel->_refreshEveryDay();
    EXPECT_EQ(run.app().countLog("a new day"), 1u);
    // An hour later the stamp still reads new year plus the offset, so the second call has not
    // rewritten it.
    EXPECT_EQ(stamp(), kNewYear + zib::NetTime::kRefreshOffset);
    // The next one.
    setServerTime(kNewYear + 86400);
    panel->_refreshEveryDay();
    EXPECT_EQ(run.app().countLog("a new day"), 2u);
}

TEST_F(Trial, AFreeRefreshIsUsedWithoutAskingABoughtOneCostsFiveOnce) {
    setServerTime(kNewYear);
    PowerTrialPanel* panel = open();
    // The day's refresh is taken now, so that it cannot fall between the counts read below and
    // change them.
    panel->_refreshEveryDay();
    BossRushManager* rush = BossRushManager::instance();
    rush->resetRefreshTimes();
    const int free = rush->getRefreshTimes();
    ASSERT_GT(free, 0);
    panel->flushHandle();
    EXPECT_EQ(rush->getRefreshTimes(), free - 1);
    EXPECT_TRUE(alerts().empty()) << "a free one asks nothing";
    while (rush->getRefreshTimes() > 0) rush->reduceRefreshTimes();

    zib::GlobalInfo* account = GameContext::globalInfo;
    // addCash takes a difference: an account holding 7 gets 13, so the balance is exactly 20
    // whatever the demo starts with.
    account->addCash(20 - account->getCash(), 0, false);
    panel->flushHandle();
    run.app().step(1);
    ASSERT_EQ(alerts().size(), 1u) << "text 604 asks for 5";
    // The handler is called directly in place of a tap on the alert. The price of 5 takes 20 to
    // 15; the second call finds 3, too little, and leaves it.
    panel->handleBuyRefreshTimes();
    EXPECT_EQ(account->getCash(), 15);
    // Without the cash: the account's prompt and nothing paid.
    account->addCash(3 - account->getCash(), 0, false);
    panel->handleBuyRefreshTimes();
    EXPECT_EQ(account->getCash(), 3);
}

TEST_F(Trial, ThePillarsFollowTheRungAndTheVictoryPaysOnceAndMovesOn) {
    BossRushManager* rush = BossRushManager::instance();
    rush->init();
    const int rung = rush->getLevelNum();
    PowerTrialPanel* panel = open();
    for (int i = 1; i <= PowerTrialPanel::PILLARS; ++i) {
        eng::Node* pillar = run.app().findNode("PowerTrialPanel/ImgZhuzi" + std::to_string(i));
        ASSERT_NE(pillar, nullptr);
        // On rung 3, pillars 1 and 2 show and the later ones stay hidden.
        EXPECT_EQ(pillar->isVisible(), i < rung) << i;
    }
    panel->removeFromParent();

    // The reward and the score are read before the victory panel exists, because its entry pays
    // and moves the rung on.
    const int crystals = rush->getCyrsNum();
    const int score = GameContext::globalInfo->getMagicWeaponScore();
    auto* win = zib::PowerTrialWinPanel::create("");
    ASSERT_NE(win, nullptr);
    GameContext::getPanelUILayer(false)->addChild(win);
    EXPECT_EQ(win->crystals(), crystals);
    EXPECT_EQ(GameContext::globalInfo->getMagicWeaponScore(), score + crystals);
    EXPECT_EQ(rush->getLevelNum(), rung + 1);
    // Two more frames give a repeated payment the chance to show.
    run.app().step(2);
    EXPECT_EQ(GameContext::globalInfo->getMagicWeaponScore(), score + crystals) << "paid once";
}

}  // namespace
