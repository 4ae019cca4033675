// The six-paths tower and its sweep inside the game over the demo content,
// archive 1 open on the menu.
//
// Demo content: "SixTransData" floors 1-25 and 59-62 ("Path N", opened by a
// record of level 1001, "chapter" (N - 1) / 10 + 1); "SaoDangData" steps
// 1-3 (exp 100/150/200, gold 200/300/400, souls 2/3/4, four pieces in step
// 1, five in step 2, four in step 3, every draw certain).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/ui/lookup.h"
#include "engine/ui/node_inspect.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/alert_panel.h"
#include "gui/support/gui_fixture.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "items/bagua_mgr.h"
#include "items/slot_list.h"
#include "platform/net_time.h"
#include "save/data_center.h"
#include "screens/hero/hero_spriter.h"
#include "screens/meta/lun_hui_panel.h"

namespace {

using zib::DataCenter;
using zib::GameContext;
using zib::LunHuiPanel;

// 2026-01-01 00:00:00 UTC and its server day.
constexpr int64_t kNewYear = 1767225600;
// The shift of 28800 seconds puts the day change at 16:00 UTC. New Year is day 20454 since 1970
// exactly at its midnight, so with the shift it lies eight hours into server day 20454, and an
// hour later is still the same day.
constexpr int kNewYearDay = static_cast<int>((kNewYear + 28800) / 86400);

// Reads a number from the stored tower document rather than from the panel, so a check on it
// proves that the value was saved. A missing document, a missing member and a value that is not a
// number all give -1; fractions are cut off.
int member(const char* name) {
    const zib::SaveDoc* doc = DataCenter::instance()->getCharCacheDoc(DataCenter::CHAR_LUNHUI);
    if (!doc) return -1;
    auto it = doc->FindMember(name);
    return it != doc->MemberEnd() && it->value.IsNumber() ? static_cast<int>(it->value.GetDouble())
                                                          : -1;
}

std::string textOf(eng::Node* root, const std::string& name) {
    return eng::ui::textOf(eng::ui::findByName(root, name));
}

bool visible(eng::Node* root, const std::string& name) {
    eng::Node* n = eng::ui::findByName(root, name);
    return n && n->isVisible();
}

// The text of a tip with a background on the running scene, "" for none.
std::string tipText() {
    // The search starts at the running scene, not at the panel, so a tip is found wherever it
    // hangs. The first label among its direct children supplies the text.
    eng::Node* tip = eng::ui::findByName(eng::Engine::get().runningScene(), "tipsWithBg");
    if (!tip) return "";
    for (eng::Node* c : tip->children())
        if (auto* label = dynamic_cast<eng::Label*>(c)) return label->string();
    return "";
}

int tickets() {
    return zib::BagMgr::instance()->bag(zib::BAG_ITEM)->getItemNum(200131);
}

class Tower : public ::testing::Test {
protected:
    // A failed ASSERT here ends the set-up and gtest skips the test body, so no test runs without
    // the menu and its archive.
    void SetUp() override {
        ASSERT_TRUE(run.toMenu());
        // A known day, so the panel neither asks the server nor waits.
        GameContext::charInfo->setNetTimeOfDay(kNewYearDay);
    }
    // Stores a record for level 1001, the one that opens the demo floors. Tests that need a floor
    // to be challengeable call it first; the others leave the level without a record.
    void openFloorOne() { GameContext::globalInfo->updateLevelRecord(1001, 3, 100, 1, 10.0f); }
    // The server clock is static and outlives the fixture. Without this, a time set by one test
    // would decide the day in the next.
    void TearDown() override { zib::NetTime::forget(); }

    // Writes straight to the archive: "recorder" is the floor the hero stands on, "historytop" the
    // best one reached. It is called before the panel is opened, because these tests expect the
    // panel to start from the stored values.
    void setFloor(int recorder, int historytop) {
        DataCenter::instance()->updateCharLunHui("recorder", recorder);
        DataCenter::instance()->updateCharLunHui("historytop", historytop);
    }
    // Runs one frame after opening, so callers see a panel that has been through an update. The
    // result is null when the registry gives back no panel or one of another type.
    LunHuiPanel* open() {
        auto* panel = dynamic_cast<LunHuiPanel*>(
            GameContext::openPanel(LunHuiPanel::kPanelId, "", -1, nullptr, true));
        run.app().step(1);
        return panel;
    }
    // Wins the current floor the way the scene switch hands it back: the
    // battle marks the win, the registry reopens the tower with the result.
    LunHuiPanel* winFloor() {
        // The mark has to be set before the panel opens, as it would be on the way back from a
        // fight. The argument 1 then reports the win; 0 would report a loss.
        DataCenter::instance()->updateLunHuiCacheFlag(true);
        LunHuiPanel* panel = open();
        panel->backFromBattleScene(1);
        return panel;
    }
    eng::Vec2 heroAt(LunHuiPanel* panel) { return panel->hero()->position(); }
    const std::vector<std::string>& prompts() { return zib::ActionCaster::instance()->promptLog(); }
    // Looks only at the panel's direct children. Null means that no question is open, which the
    // tests use to prove that an action was refused without asking.
    zib::AlertPanel* alert(LunHuiPanel* panel) {
        for (eng::Node* c : panel->children())
            if (auto* a = dynamic_cast<zib::AlertPanel*>(c)) return a;
        return nullptr;
    }

    // gtest builds a new fixture for each test, so each one gets its own run. It is destroyed
    // after TearDown().
    gui_test::DemoRun run;
};

TEST_F(Tower, ANewHeroStandsOnTheFirstPlatformAndCannotReset) {
    LunHuiPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->root(), nullptr);
    ASSERT_NE(panel->hero(), nullptr);
    EXPECT_EQ(heroAt(panel), eng::Vec2(74, 13));
    EXPECT_EQ(panel->hero()->scaleX(), 1.0f);
    EXPECT_EQ(panel->tower()->position().y, 0.0f);
    eng::Node* root = panel->root();
    EXPECT_EQ(textOf(root, "Text6"), "Path 1");
    EXPECT_EQ(eng::ui::textOf(eng::ui::findByTag(root, 101)), "Exp 100");
    EXPECT_EQ(eng::ui::textOf(eng::ui::findByTag(root, 103)), "Bagua pieces");
    EXPECT_TRUE(visible(root, "BtnPk"));
    EXPECT_FALSE(visible(root, "TextOver"));
    EXPECT_TRUE(visible(root, "GrpFuMoLing"));
    // A new day for a new hero: the allowances are refilled and stored.
    EXPECT_EQ(member("refreshday"), kNewYearDay);
    EXPECT_EQ(textOf(root, "TextNum"), "1/1");
    // The allowance is still 1/1 at this point, so it is the best floor and not a used-up reset
    // that keeps the group hidden.
    panel->reset();
    EXPECT_FALSE(visible(root, "GrpRefresh")) << "best floor 1: nothing to reset to";
}

// Floor 10 is the last of its group of ten, so the win leads to a landing above the platforms and
// then to floor 11, drawn on the first platform of a tower scrolled back to 0.
TEST_F(Tower, WinningFloorTenWalksToTheLandingAndFadesIntoTheNextGroup) {
    setFloor(10, 10);
    LunHuiPanel* panel = winFloor();
    EXPECT_EQ(panel->tower()->position().y, -300.0f);
    run.app().advance(0.25);
    EXPECT_TRUE(panel->busy());
    // The floor is in the archive and the pending mark gone before the walk.
    EXPECT_EQ(member("recorder"), 11);
    EXPECT_EQ(member("historytop"), 11);
    EXPECT_FALSE(DataCenter::instance()->getLunHuiCacheFlag());
    // Together with the 0.25 above this makes 1.75 seconds, just past the 0.2 second wait and the
    // 1.5 second walk. The hero is on the landing and the fade has not yet swapped the floors.
    run.app().advance(1.5);
    EXPECT_FALSE(panel->busy());
    EXPECT_EQ(heroAt(panel), eng::Vec2(74, 613));
    run.app().advance(0.6);
    EXPECT_EQ(textOf(panel->root(), "Text6"), "Path 11");
    EXPECT_EQ(heroAt(panel), eng::Vec2(74, 13));
    EXPECT_EQ(panel->tower()->position().y, 0.0f);
    EXPECT_EQ(panel->hero()->scaleX(), 1.0f);
    run.app().advance(0.5);
    // Closed and opened again: the climb is where it was.
    panel->removeFromParent();
    LunHuiPanel* again = open();
    EXPECT_EQ(again->recorder(), 11);
    EXPECT_EQ(textOf(again->root(), "Text6"), "Path 11");
}

TEST_F(Tower, ALowStepWalksOnePlatformUpAndTheTowerScrolls) {
    setFloor(3, 3);
    LunHuiPanel* panel = winFloor();
    // The tower moves down 60 for each platform on these low steps: (3 - 1) * 60 = 120 before the
    // walk and (4 - 1) * 60 = 180 after it.
    EXPECT_EQ(panel->tower()->position().y, -120.0f);
    run.app().advance(1.7);
    // Step 3 (odd) to the fourth platform (283, 180), facing back.
    EXPECT_EQ(heroAt(panel), eng::Vec2(290, 193));
    EXPECT_EQ(panel->hero()->scaleX(), -1.0f);
    // Compared with a tolerance because this position is reached by a movement over time, unlike
    // the starting one.
    EXPECT_NEAR(panel->tower()->position().y, -180.0f, 0.01);
    EXPECT_EQ(textOf(panel->root(), "Text6"), "Path 4");
}

TEST_F(Tower, TheEndOfABandShowsItsTipAndTheTopFloorEndsTheClimb) {
    struct Case {
        int floor;
        int text;
    };
    // A band is 60 floors, so floors 60 and 120 close the first and second. Each win must show its
    // own text and still move the hero one floor on, to 61 and 121.
    for (const Case& c :
         {Case{60, LunHuiPanel::TEXT_BAND2_DONE}, Case{120, LunHuiPanel::TEXT_BAND3_DONE}}) {
        setFloor(c.floor, c.floor);
        LunHuiPanel* panel = winFloor();
        // The wait, the walk and then enough of the fade for the tip to appear.
        run.app().advance(0.2 + 1.5 + 0.55);
        EXPECT_EQ(tipText(), zib::languageText(c.text)) << c.floor;
        EXPECT_EQ(panel->recorder(), c.floor + 1);
        // Leaves time for the tip to go before the next round, since tipText() searches the scene
        // by name and could pick up an old one.
        run.app().advance(1.5);
        panel->removeFromParent();
    }
    setFloor(180, 180);
    LunHuiPanel* panel = winFloor();
    const eng::Vec2 before = heroAt(panel);
    // This is past the 0.2 second wait, when a walk would already be under way, so busy() being
    // false really means that none was started. The stored floor 181 stands for a finished climb,
    // one past the last floor.
    run.app().advance(0.3);
    EXPECT_EQ(member("recorder"), 181);
    EXPECT_FALSE(panel->busy()) << "no walk past the top";
    EXPECT_FALSE(visible(panel->root(), "BtnPk"));
    EXPECT_TRUE(visible(panel->root(), "TextOver"));
    run.app().advance(1.5);
    EXPECT_EQ(heroAt(panel), before);
}

TEST_F(Tower, ALostBattleChangesNothing) {
    setFloor(5, 7);
    LunHuiPanel* panel = open();
    // The argument 0 reports a loss. The two seconds that follow are longer than the wait and walk
    // of a win, so a late change would show.
    panel->backFromBattleScene(0);
    run.app().advance(2.0);
    EXPECT_EQ(member("recorder"), 5);
    EXPECT_EQ(panel->recorder(), 5);
}

TEST_F(Tower, AnyOtherServerDayRefillsTheAllowances) {
    // SetUp() stored a known day. Both the cached day and the live clock must be gone before the
    // panel has to ask for the time.
    GameContext::charInfo->setNetTimeOfDay(0);
    zib::NetTime::forget();
    struct Case {
        int refreshday;
        int64_t time;
        bool refills;
    };
    const int64_t day = kNewYearDay;
    // A stored day ahead of the server's refills as well as one behind it, so the rule is
    // "different", not "older". The third case is one hour into the same server day and must leave
    // the used allowances at 0.
    for (const Case& c :
         {Case{kNewYearDay - 1, kNewYear, true}, Case{kNewYearDay + 3, kNewYear, true},
          Case{kNewYearDay, kNewYear + 3600, false}}) {
        DataCenter* dc = DataCenter::instance();
        dc->updateCharLunHui("refreshday", c.refreshday);
        dc->updateCharLunHui("reset", 0);
        dc->updateCharLunHui("saodang", 0);
        // The previous round's reply gave the day a value, so it is cleared again for the panel to
        // start without one.
        GameContext::charInfo->setNetTimeOfDay(0);
        LunHuiPanel* panel = open();
        EXPECT_EQ(panel->serverDay(), 0) << "asked the server";
        // Hands the reply to the panel directly, with status 0 for success, so no network is
        // involved.
        panel->onGetTime(0, "{\"time\": " + std::to_string(c.time) + "}");
        EXPECT_FALSE(panel->getChildByName("WaitLabel")->isVisible());
        EXPECT_EQ(panel->serverDay(), day);
        EXPECT_EQ(member("refreshday"), c.refills ? day : c.refreshday) << c.refreshday;
        EXPECT_EQ(member("reset"), c.refills ? 1 : 0) << c.refreshday;
        EXPECT_EQ(member("saodang"), c.refills ? 1 : 0) << c.refreshday;
        EXPECT_EQ(textOf(panel->root(), "TextNum"), c.refills ? "1/1" : "0/1");
        EXPECT_EQ(visible(panel->root(), "TextSaoDang"), !c.refills);
        panel->removeFromParent();
    }
}

TEST_F(Tower, AServerTimeReplyWithoutAPlausibleTimeIsRefused) {
    GameContext::charInfo->setNetTimeOfDay(0);
    zib::NetTime::forget();
    DataCenter::instance()->updateCharLunHui("refreshday", 5);
    LunHuiPanel* panel = open();
    // Three ways a successful reply can be unusable: a time that is text, a number far too small
    // to be a present date, and a body that is not JSON.
    for (const char* body : {"{\"time\": \"soon\"}", "{\"time\": 12}", "not json"}) {
        panel->onGetTime(0, body);
        EXPECT_EQ(prompts().back(), zib::languageText(LunHuiPanel::TEXT_NO_TIME)) << body;
    }
    // A status other than 0 is a failed request; it must leave the day unknown and the stored day
    // untouched.
    panel->onGetTime(1, "");
    EXPECT_EQ(panel->serverDay(), 0);
    EXPECT_EQ(member("refreshday"), 5);
    // Reset and sweep only ask again.
    panel->saodang();
    panel->reset();
    EXPECT_EQ(member("refreshday"), 5);
}

TEST_F(Tower, TheLiveServerClockIsPreferredToTheCachedDay) {
    // The clock is set to one day after New Year and tied to the engine's present monotonic time,
    // while the cached day still says New Year. A result of kNewYearDay + 1 can therefore come
    // only from the clock.
    zib::NetTime::serverTime = kNewYear + 86400;
    zib::NetTime::startClock = run.engine().clock().monotonicMillis();
    GameContext::charInfo->setNetTimeOfDay(kNewYearDay);
    DataCenter::instance()->updateCharLunHui("refreshday", kNewYearDay);
    DataCenter::instance()->updateCharLunHui("saodang", 0);
    LunHuiPanel* panel = open();
    EXPECT_EQ(panel->serverDay(), kNewYearDay + 1);
    EXPECT_EQ(member("saodang"), 1) << "play past midnight refills";
}

TEST_F(Tower, TheBandsFollowTheBestFloorAndTheOwnBandKeepsTheReset) {
    setFloor(61, 62);
    LunHuiPanel* panel = open();
    panel->reset();
    eng::Node* root = panel->root();
    ASSERT_TRUE(visible(root, "GrpRefresh"));
    // The best floor 62 lies in the second band, since (62 - 1) / 60 + 1 = 2. Band 3 stays locked,
    // and choosing it leaves the selection on band 1.
    EXPECT_EQ(panel->unlockedBands(), 2);
    EXPECT_FALSE(visible(root, "TxtLock"));
    EXPECT_TRUE(visible(root, "TxtLock1"));
    panel->selectResetLv(3);
    EXPECT_EQ(prompts().back(), zib::languageText(LunHuiPanel::TEXT_BAND_LOCKED, {{"name", ""}}));
    EXPECT_EQ(panel->selectedBand(), 1);
    // The hero stands on floor 61, which is where band 2 begins. Resetting there would gain
    // nothing, so it is refused before any question and the allowance stays at 1.
    panel->selectResetLv(2);
    panel->grpRestHandle(true);
    EXPECT_EQ(prompts().back(),
              zib::languageText(LunHuiPanel::TEXT_SAME_BAND, {{"name", "Path 61"}}));
    EXPECT_EQ(member("reset"), 1);
    EXPECT_EQ(alert(panel), nullptr);
    panel->selectResetLv(1);
    panel->grpRestHandle(true);
    run.app().step(1);
    ASSERT_NE(alert(panel), nullptr) << "text 94 asks first";
    // Called directly in place of the alert's confirm button. The reset spends the allowance and
    // moves the hero to floor 1, but the best floor stays 62, so no band is lost.
    panel->doReset();
    EXPECT_EQ(member("reset"), 0);
    EXPECT_EQ(member("recorder"), 1);
    EXPECT_EQ(member("historytop"), 62);
    EXPECT_FALSE(visible(root, "GrpRefresh"));
    run.app().advance(0.6);
    EXPECT_EQ(textOf(root, "Text6"), "Path 1");
    panel->reset();
    EXPECT_EQ(prompts().back(), zib::languageText(LunHuiPanel::TEXT_NO_RESET));
}

TEST_F(Tower, ARefusedChallengeKeepsTheTowerAndLeavesNoMemento) {
    // Clears any memento left from before, so that the null check at the end speaks only for this
    // challenge.
    GameContext::charInfo->deleteMemento();
    openFloorOne();
    setFloor(62, 62);
    // Floor 62 is open (level 1001 has a record) but its level 31062 has no
    // description: the switch refuses it.
    ASSERT_FALSE(GameContext::globalInfo->isLevelOpen(31062, -1));
    LunHuiPanel* panel = open();
    panel->challenge();
    run.app().step(3);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(GameContext::charInfo->getMemento(), nullptr);
}

TEST_F(Tower, AFloorWhoseOpeningLevelHasNoRecordOrNoRowIsNotFought) {
    GameContext::charInfo->deleteMemento();
    ASSERT_FALSE(GameContext::globalInfo->hasLevel(1001));
    LunHuiPanel* panel = open();
    panel->challenge();
    EXPECT_NE(prompts().back().find("first"), std::string::npos) << prompts().back();
    run.app().step(3);
    EXPECT_EQ(GameContext::charInfo->getMemento(), nullptr);
    panel->removeFromParent();
    openFloorOne();
    // Floor 40 lies between the demo rows 25 and 59 and so has none. This refusal is silent, which
    // is why the length of the prompt log is compared instead of its last entry.
    setFloor(40, 40);
    panel = open();
    const size_t before = prompts().size();
    panel->challenge();
    run.app().step(3);
    EXPECT_EQ(prompts().size(), before);
    EXPECT_EQ(GameContext::charInfo->getMemento(), nullptr);
    EXPECT_TRUE(panel->isVisible());
}

// ---- The sweep ---------------------------------------------------------------------

class Sweep : public Tower {
protected:
    void giveTicket() { zib::BagMgr::instance()->bag(zib::BAG_ITEM)->addItem(200131, 1); }
    // Counts the pieces in the bag by collecting them into a list. Tests compare the count before
    // and after, so pieces already owned do not matter.
    size_t pieces() {
        std::vector<zib::Slot*> all;
        zib::BaguaMgr::instance()->getBagPieceAll(all, 0);
        return all.size();
    }
};

TEST_F(Sweep, PaysEveryStepAtItsStartAndShowsAStepPerHalfSecond) {
    srand48(7);
    // The best floor 25 decides the sweep, not the current floor 12: (25 - 1) / 10 + 1 = 3 steps.
    // They pay 200 + 300 + 400 = 900 gold, 2 + 3 + 4 = 9 souls and 4 + 5 + 4 = 13 pieces.
    setFloor(12, 25);
    giveTicket();
    const int ticketsBefore = tickets();
    const int money = GameContext::globalInfo->getMoney();
    const size_t piecesBefore = pieces();
    LunHuiPanel* panel = open();
    panel->saodang();
    run.app().step(1);
    ASSERT_NE(alert(panel), nullptr) << "text 95 asks first";
    ASSERT_TRUE(panel->doSaoDang());
    // Everything is granted and stored at once.
    EXPECT_EQ(tickets(), ticketsBefore - 1);
    EXPECT_EQ(member("recorder"), 25);
    EXPECT_EQ(member("saodang"), 0);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), money + 900);
    EXPECT_EQ(pieces(), piecesBefore + 13);
    EXPECT_EQ(panel->sweepSteps(), 3);
    eng::Node* view = panel->sweepView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(visible(view, "BtnOk"));
    // The money is already in the archive, but the view counts up from 0 on its own. What it shows
    // is a display of the payment and not the payment itself.
    EXPECT_EQ(textOf(view, "TxtGold"), "0");
    // Slightly over half a second, so that the first step has surely been shown. sweepStep() names
    // the step due next: 2 after the first, and 4 once all three are done.
    run.app().advance(0.52);
    EXPECT_EQ(panel->sweepStep(), 2);
    EXPECT_EQ(textOf(view, "TxtGold"), "200");
    EXPECT_EQ(prompts().back(),
              zib::languageText(LunHuiPanel::TEXT_SWEEP_STEP, {{"name", "Path 1"}}));
    run.app().advance(0.5);
    EXPECT_EQ(panel->sweepStep(), 3);
    // Four pieces from step 1 and five from step 2 are on show; the four of step 3 have still to
    // come.
    EXPECT_EQ(panel->sweepCells(), 9u);
    auto* list = eng::ui::findByName<eng::ui::ScrollView>(view, "RewardList_0");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->innerContainer()->children().size(), 9u);
    EXPECT_GE(list->innerContainerSize().height, 210.0f);
    EXPECT_EQ(prompts().back(),
              zib::languageText(LunHuiPanel::TEXT_SWEEP_STEP, {{"name", "Path 11"}}));
    run.app().advance(0.5);
    EXPECT_EQ(panel->sweepStep(), 4);
    EXPECT_TRUE(visible(view, "BtnOk"));
    EXPECT_EQ(textOf(view, "TxtGhost"), "9");
    run.app().advance(1.0);
    EXPECT_EQ(panel->sweepStep(), 4) << "the steps stop after the last";
    panel->closeSaoDang();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(textOf(view, "TxtGold"), "0");
    // Used for today.
    panel->saodang();
    EXPECT_EQ(prompts().back(), zib::languageText(LunHuiPanel::TEXT_NO_SWEEP));
}

TEST_F(Sweep, AClosedSweepLosesNothing) {
    setFloor(25, 25);
    giveTicket();
    const int money = GameContext::globalInfo->getMoney();
    const size_t piecesBefore = pieces();
    LunHuiPanel* panel = open();
    ASSERT_TRUE(panel->doSaoDang());
    // Closes the panel after one of three steps has been shown. The full 900 gold and 13 pieces
    // must still be there, and the sweep must count as used.
    run.app().advance(0.52);
    panel->removeFromParent();
    run.app().advance(2.0);
    LunHuiPanel* again = open();
    EXPECT_EQ(again->sweepsLeft(), 0);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), money + 900);
    EXPECT_EQ(pieces(), piecesBefore + 13);
    EXPECT_FALSE(again->sweepView()->isVisible());
}

TEST_F(Sweep, AClearedTowerSweepsFromTheTopFloorAndShowsTheEnd) {
    // A best floor of 181 means the tower is cleared. The sweep puts the hero at 181 too, so the
    // panel shows the end instead of the fight button.
    setFloor(5, 181);
    giveTicket();
    LunHuiPanel* panel = open();
    ASSERT_TRUE(panel->doSaoDang());
    EXPECT_EQ(member("recorder"), 181);
    EXPECT_TRUE(visible(panel->root(), "TextOver"));
    EXPECT_FALSE(visible(panel->root(), "BtnPk"));
    // Floor 180 has no row here: its "chapter" reads 0, one step is paid.
    EXPECT_EQ(panel->sweepSteps(), 1);
    run.app().advance(0.52);
    EXPECT_TRUE(visible(panel->sweepView(), "BtnOk"));
}

TEST_F(Sweep, NoTicketOrACancelKeepsEverything) {
    setFloor(12, 25);
    // Takes away however many tickets the demo archive holds, so the counts below start from 0.
    zib::BagMgr::instance()->bag(zib::BAG_ITEM)->removeItem(200131, tickets());
    LunHuiPanel* panel = open();
    panel->saodang();
    EXPECT_EQ(prompts().back(), zib::languageText(LunHuiPanel::TEXT_NO_TICKET));
    EXPECT_EQ(alert(panel), nullptr);
    giveTicket();
    // The ticket was added behind the open panel's back, so the shown number has to be refreshed
    // by hand.
    panel->updateNumView();
    EXPECT_EQ(textOf(panel->root(), "Txt5"), "1");
    panel->saodang();
    run.app().step(1);
    zib::AlertPanel* ask = alert(panel);
    ASSERT_NE(ask, nullptr);
    eng::Node* cancel = eng::ui::findByName(ask, "BtnCancel");
    ASSERT_NE(cancel, nullptr);
    // Cancel is pressed with a tap at the button's place on the screen, so the alert's own
    // handling runs. The frames after it give the answer time to take effect before the archive is
    // checked.
    const eng::Vec2 at = eng::ui::tapPoint(*cancel);
    run.app().tap(at.x, at.y);
    run.app().step(30);
    EXPECT_EQ(tickets(), 1);
    EXPECT_EQ(member("saodang"), 1);
    EXPECT_EQ(member("recorder"), 12);
}

}  // namespace
