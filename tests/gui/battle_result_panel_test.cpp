// The end of a battle: each result's view and
// analytics report, the time-over banner before the offer, the levels that
// show no offer, and the revive offer's money rules (one charge for one
// potion, nothing charged without the cash), its leave button
// and the time a timed level gets back.
#include <gtest/gtest.h>

#include <string>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/ui/widget.h"
#include "gui/battle_result_panel.h"
#include "gui/power_trial_fail_panel.h"
#include "gui/revive_panel.h"
#include "host/analytics/analytics_recorder.h"
#include "items/bag_mgr.h"
#include "items/slot.h"
#include "support/gui_fixture.h"
#include "unit/unit.h"
#include "util/cooldown.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace {

using zib::BattleResultPanel;
using zib::GameContext;
using zib::RevivePanel;

// An account-free level of each kind the result branches on: a boss rush
// (description type 6) and a plain one with a time limit (levelType 1).
constexpr int kBossRushLevel = 7701;
constexpr int kTimedLevel = 7702;

// The records go into the ResourceManager singleton, and the static flag lets each SetUp call this
// while the levels are added once per process.
void describeResultLevels() {
    static bool described = false;
    if (described) return;
    described = true;
    auto rush = zib::makeRecord<zib::LevelDescData>();
    rush->id = kBossRushLevel;
    rush->type = 6;
    // The move hands the record over, so rush must not be used after this line.
    zib::ResourceManager::instance().addLevelDescData(kBossRushLevel, 0, 1, std::move(rush));
    auto timed = zib::makeRecord<zib::LevelDescData>();
    timed->id = kTimedLevel;
    timed->type = 1;
    timed->levelType = 1;
    // The seconds a revive adds once the time has run out: the last test sees a limit of 60 become
    // 90.
    timed->levelArg1 = 30;
    zib::ResourceManager::instance().addLevelDescData(kTimedLevel, 0, 1, std::move(timed));
    // Two trial levels (kind 9): one inside the trial, and its last.
    for (int id : {95, 100}) {
        auto trial = zib::makeRecord<zib::LevelDescData>();
        trial->id = id;
        trial->type = 1;
        trial->levelType = 9;
        zib::ResourceManager::instance().addLevelDescData(id, 0, 1, std::move(trial));
    }
}

// Counts the recorded calls whose arguments contain the text anywhere, so one report can be
// checked twice, once for its reason and once for its level id.
size_t analytics(const std::string& call, const std::string& args) {
    size_t n = 0;
    for (const auto& e : tdga::Recorder::instance().log().entries("analytics", call))
        if (e.args.find(args) != std::string::npos) ++n;
    return n;
}

class Result : public ::testing::Test {
protected:
    void SetUp() override {
        // The levels must be described before a test asks the level manager to create one of them.
        describeResultLevels();
        ASSERT_TRUE(run.toMenu());
        ASSERT_TRUE(run.toBattle(101));
        // Entering the battle doesn't promise a hero yet, and the tests use heroUnit() without
        // further waiting.
        ASSERT_TRUE(run.app().runUntil(
            [] { return GameContext::gameScene && GameContext::gameScene->heroUnit(); }));
        // Drops whatever was reported on the way into the battle, so the counts start at zero.
        tdga::Recorder::instance().reset();
    }

    zib::GameScene* world() const { return GameContext::gameScene; }
    zib::GlobalInfo* account() const { return GameContext::globalInfo; }
    void seconds(double s) {
        // Rounds to the nearest whole frame. At 1/60 s a frame, 1.05 s is 63 frames; without the +
        // 0.5, a quotient of 62.999 would be cut to 62.
        run.app().step(static_cast<int>(s / run.engine().animationInterval() + 0.5));
    }
    void setCash(int cash) {
        // The account is changed by a difference, which may be negative: going from 10 to 9 adds
        // -1. The check after it catches an addCash that refused the change.
        account()->addCash(cash - account()->getCash(), 0, false);
        ASSERT_EQ(account()->getCash(), cash);
    }
    // The result node on the battle scene (as the shadow layer holds it).
    BattleResultPanel* show(int type) {
        BattleResultPanel* panel = BattleResultPanel::create(type);
        GameContext::battleScene->addChild(panel, 12);
        // One frame runs before the panel is handed back, so the callers see it after its first
        // update.
        run.app().step(1);
        return panel;
    }
    int potions() const {
        // Adds the bag's count and the stacks in the magic slots, so a bought potion shows as one
        // more wherever it was put. A slot may be null or hold no item, hence the two tests before
        // the id is read.
        int n = zib::BagMgr::instance()->getItemNum(RevivePanel::ITEM);
        for (zib::MagicSlot* cell : zib::BagMgr::instance()->getMagicSlots())
            if (cell && cell->getItem() && cell->getItem()->getId() == RevivePanel::ITEM)
                n += cell->getNum();
        return n;
    }

    gui_test::DemoRun run;
};

TEST_F(Result, EachTypeShowsItsViewAndReportsTheLevel) {
    struct Case {
        int type;
        const char* call;
        const char* args;
        bool offer;
    };
    // Type 7 is the odd row: it must send no report and show no offer, so an unexpected type
    // passes without effect.
    const Case cases[] = {
        {BattleResultPanel::LOSE, "mission.failed", "hero die", true},
        {BattleResultPanel::TIMEOUT, "mission.failed", "time out", true},
        {BattleResultPanel::ACCOUNT, "mission.completed", "101", false},
        {7, "mission.", "101", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Cleared for each case, or the failure report of LOSE would still be counted for TIMEOUT.
        tdga::Recorder::instance().reset();
        BattleResultPanel* panel = show(c.type);
        EXPECT_EQ(analytics(c.call, c.args), c.type == 7 ? 0u : 1u);
        EXPECT_EQ(analytics(c.call, "101"), c.type == 7 ? 0u : 1u) << "the level id as text";
        // Asserted, because the cast below needs an offer when the row promises one.
        ASSERT_EQ(panel->offer() != nullptr, c.offer);
        if (c.offer) {
            EXPECT_NE(dynamic_cast<RevivePanel*>(panel->offer()), nullptr);
        }
        EXPECT_FALSE(panel->exited()) << "only a revive runs the exit";
        panel->removeFromParent();
    }
}

TEST_F(Result, AWinOpensTheVictoryPanelOfTheLevelKindAndReportsIt) {
    BattleResultPanel* panel = show(BattleResultPanel::SUCCESS);
    EXPECT_EQ(analytics("mission.completed", "101"), 1u);
    EXPECT_NE(GameContext::getPanelUILayer(false)->getChildByTag(BattleResultPanel::PANEL_WIN),
              nullptr);
    // The result node is still on the scene at this point; it is removed only after the pause has
    // been checked.
    EXPECT_TRUE(GameContext::battleScene->isPaused()) << "the battle waits under the panel";
    panel->removeFromParent();

    // A trial opens its victory panel, the last trial level its own.
    for (int level : {95, 100}) {
        SCOPED_TRACE(level);
        // Changes the level the manager holds without loading another scene, so the same battle
        // can end as a trial, a last trial or a boss rush.
        zib::LevelManager::instance()->createLevel(level);
        tdga::Recorder::instance().reset();
        // The result node can go at once: the victory panel sits on the panel layer and is looked
        // up there by its tag.
        show(BattleResultPanel::SUCCESS)->removeFromParent();
        EXPECT_EQ(analytics("mission.completed", std::to_string(level)), 1u);
        // Level 95 must give the common trial panel and level 100 the one for the last trial
        // level, although both are of kind 9.
        const int expected =
            level == 100 ? BattleResultPanel::PANEL_TRIAL_LAST : BattleResultPanel::PANEL_TRIAL;
        EXPECT_NE(GameContext::getPanelUILayer(false)->getChildByTag(expected), nullptr);
    }

    // A boss rush opens its own victory panel, and its defeat shows the
    // boss rush's defeat panel in place of the offer.
    zib::LevelManager::instance()->createLevel(kBossRushLevel);
    show(BattleResultPanel::SUCCESS);
    EXPECT_NE(
        GameContext::getPanelUILayer(false)->getChildByTag(BattleResultPanel::PANEL_BOSS_RUSH),
        nullptr);
    // The same level with the other outcome. offer() holds a defeat panel here, so a caller can't
    // take it for a RevivePanel without checking its type.
    BattleResultPanel* lost = show(BattleResultPanel::LOSE);
    EXPECT_NE(dynamic_cast<zib::PowerTrialFailPanel*>(lost->offer()), nullptr);
}

TEST_F(Result, ATimeOutShowsTheOfferThreeSecondsInAfterTheBanner) {
    BattleResultPanel* panel = show(BattleResultPanel::TIMEOUT);
    ASSERT_NE(panel->offer(), nullptr);
    eng::Node* banner = panel->getChildByName("TimeOver");
    ASSERT_NE(banner, nullptr);
    // The design size is 800 by 480, so the banner starts centred in x and 70 points above the top
    // edge, out of sight.
    EXPECT_EQ(banner->position(), (eng::Vec2{400, 550}));
    seconds(1.05);
    EXPECT_NEAR(banner->position().y, 240, 0.5) << "dropped in over 1 s";
    // Brings the total to 1.05 + 1.85 = 2.9 s, just short of the three seconds; the 0.2 s after it
    // makes 3.1 s, just past them.
    seconds(1.85);
    EXPECT_FALSE(panel->offer()->isVisible()) << "2.9 s: the banner still fades";
    seconds(0.2);
    EXPECT_TRUE(panel->offer()->isVisible());
    EXPECT_EQ(banner->opacity(), 0);
}

TEST_F(Result, ADeathInALevelWithoutOfferLeavesTheBattleAsFailed) {
    for (int level : {901, 902, 2501, 2502}) EXPECT_TRUE(BattleResultPanel::isNoOfferLevel(level));
    EXPECT_FALSE(BattleResultPanel::isNoOfferLevel(1001));
    auto desc = zib::makeRecord<zib::LevelDescData>();
    desc->id = 901;
    // Has to come before createLevel, which needs a description for the level it is given.
    zib::ResourceManager::instance().addLevelDescData(901, 0, 1, std::move(desc));
    zib::LevelManager::instance()->createLevel(901);
    run.app().clearLog();
    BattleResultPanel* panel = show(BattleResultPanel::LOSE);
    EXPECT_EQ(panel->offer(), nullptr);
    // The quotes are part of the search, so the id must be sent as a string and a longer number
    // containing 901 doesn't match.
    EXPECT_EQ(analytics("mission.failed", "\"901\""), 1u);
    run.app().step(2);
    EXPECT_EQ(run.app().countLog("level 901 shows no revive offer: the battle is lost"), 1u);
}

// ---- The revive offer ------------------------------------------------------------

TEST_F(Result, TheReviveButtonChargesTenOnceForOnePotionAndReadiesTheSkills) {
    // Exactly the price, so a correct charge leaves 0.
    setCash(10);
    const int before = potions();
    zib::Unit* hero = world()->heroUnit();
    // Started before the death and long enough not to run out within the test, so only the revive
    // can make it ready.
    hero->getCooldowns()->start(10015, 60000, 0);
    // Takes the game's own road to the offer instead of show(), which is why the node is found
    // under ShadowLayer.
    world()->heroDie();
    run.app().step(2);
    ASSERT_NE(run.app().findNode("ShadowLayer/BattleResultPanel/RePanel/BtnRevive"), nullptr);
    run.app().clearLog();
    auto* offer = run.app().find<RevivePanel>("ShadowLayer/BattleResultPanel/RePanel");
    ASSERT_NE(offer, nullptr);
    // Keeps the offer alive after the revive has taken it off the scene, as reviveHandle() is
    // called on it once more below.
    eng::RefPtr<RevivePanel> hold(offer);
    ASSERT_TRUE(run.app().tapNode("ShadowLayer/BattleResultPanel/RePanel/BtnRevive"));
    run.app().step(2);
    EXPECT_EQ(account()->getCash(), 0);
    // A second tap, however it reaches the offer, charges nothing.
    setCash(10);
    // The cash was filled up again first: a second charge would be affordable, so only the offer's
    // own memory of the revive can refuse it.
    EXPECT_FALSE(offer->reviveHandle());
    EXPECT_EQ(account()->getCash(), 10);
    // Still one more than before the death, after both attempts.
    EXPECT_EQ(potions(), before + 1);
    EXPECT_EQ(run.app().countLog("revive bought for 10 cash"), 1u);
    const zib::Cooldown* cool = hero->getCooldowns()->getCooldown(10015);
    ASSERT_NE(cool, nullptr);
    EXPECT_EQ(cool->state, zib::Cooldown::kReady);
    EXPECT_FALSE(GameContext::battleScene->isPaused());
}

TEST_F(Result, WithoutTheCashNothingIsCharged) {
    // 9 cash: the shortfall prompt, nothing more.
    setCash(9);
    const int before = potions();
    // Held by the test and put on the scene by hand, with no death before it, so the refusal
    // depends on the cash alone.
    eng::RefPtr<RevivePanel> offer(RevivePanel::create());
    world()->getBattleScene()->addChild(offer.get(), 12);
    EXPECT_FALSE(offer->reviveHandle());
    EXPECT_EQ(account()->getCash(), 9);
    EXPECT_EQ(potions(), before);

    EXPECT_FALSE(offer->revived());
    // The magic bag has no fixed size, so a potion always finds room there.
    EXPECT_TRUE(zib::BagMgr::instance()->canAddItem(RevivePanel::ITEM, 1));
}

TEST_F(Result, LeavingTheOfferFailsTheBattleAndEarlyChaptersGetTheDeathTutorial) {
    // A static flag, cleared here so that a true below comes from this test, and again at the end
    // for the tests that follow.
    GameContext::isDieGuide = false;
    world()->heroDie();
    run.app().step(2);
    run.app().clearLog();
    ASSERT_TRUE(run.app().tapNode("ShadowLayer/BattleResultPanel/RePanel/BtnBack"));
    run.app().step(1);
    EXPECT_EQ(run.app().findNode("ShadowLayer/BattleResultPanel/RePanel"), nullptr);
    // The precondition of the next check: the demo account has to be in one of the first two
    // chapters for the tutorial to be due.
    EXPECT_LE(account()->getProgressChapterId(), 2);
    EXPECT_TRUE(GameContext::isDieGuide);
    EXPECT_EQ(run.app().countLog("revive bought"), 0u);
    GameContext::isDieGuide = false;
}

TEST_F(Result, ReviveAfterATimedLevelRanOutAddsItsSeconds) {
    zib::LevelManager::instance()->createLevel(kTimedLevel);
    world()->setTimeLitmit(60.0f);
    // The offer is never put on a scene: revive() is called directly, past the button and its
    // price, to look at the time alone.
    eng::RefPtr<RevivePanel> offer(RevivePanel::create());
    // Time left: nothing added.
    offer->revive();
    EXPECT_FLOAT_EQ(world()->getTimeLimit(), 60.0f);
    // No longer: + levelArg1.
    world()->getStatistics().battleTime = 61.0f;
    // The battle has now lasted 61 s against a limit of 60, so the level's 30 s are added: 60 + 30
    // = 90. The first call, made with time left, added nothing.
    offer->revive();
    EXPECT_FLOAT_EQ(world()->getTimeLimit(), 90.0f);
}

}  // namespace
