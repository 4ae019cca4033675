// Tutorial guides: chains that start, step, mark guides done, save and end;
// the off switch, the done and skip-plot checks, a start deferred by a plot,
// the triggers and the first-battle gift; the managers emptied at close.
#include <gtest/gtest.h>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "engine/base/ref_containers.h"
#include "host/analytics/analytics_recorder.h"
#include "items/bag_mgr.h"
#include "meta/fishing_manager.h"
#include "meta/guide_manager.h"
#include "meta_tables.h"
#include "save/save_fixture.h"
#include "world/battle_scene.h"

namespace {

using zib::GameContext;
using zib::GuideManager;

// Builds one guide row. A nextId of -1 ends the chain, and the saveGuideId list names, divided by
// bars, the guides to mark done when this step starts.
eng::Value step(int id, int type, int nextId, const char* save = "", int isDelay = 0,
                const char* content2 = "", const char* content1 = "") {
    return eng::Value(eng::ValueMap{{"id", id},
                                    {"type", type},
                                    {"nextId", nextId},
                                    {"saveGuideId", save},
                                    {"isDelay", isDelay},
                                    {"content1", content1},
                                    {"content2", content2}});
}

// Builds one trigger row. The level and rebirth requirements are -1 by default, which stands for
// no requirement.
eng::Value trigger(int id, int type, const char* var, int guide, int level = -1, int six = -1) {
    return eng::Value(eng::ValueMap{{"id", id},
                                    {"type", type},
                                    {"var", var},
                                    {"guideID", guide},
                                    {"levelRequire", level},
                                    {"sixRequire", six}});
}

// The store keeps the first table of a name: these are the only guide tables
// of this program.
//   600 -> 601 -> 602: a battle hand with a picture, a picture, a menu hand
//        that marks 600 and 601 done; 600 pays 2600 gold.
//   700 (waits, "isDelay" 1) -> 701; 800 a plot step of chapter 3.
//   900 and 901 one step each, for the triggers.
void installGuides() {
    // Installed once per process, so tests share these rows and must not change them.
    static bool installed = false;
    if (installed) return;
    installed = true;
    eng::ValueMap guides{
        {"600", step(600, 0, 601, "", 0, "guide/hand.png|0.5")},
        {"601", step(601, 1, 602, "", 0, "guide/map.png")},
        {"602", step(602, 2, -1, "600|601")},
        {"700", step(700, 1, 701, "", 1)},
        {"701", step(701, 1, -1)},
        {"800", step(800, 3, -1, "800", 0, "", "3")},
        {"900", step(900, 1, -1, "900")},
        {"901", step(901, 1, -1, "901")},
    };
    zib::ResourceManager::instance().loadTempData("GuideData.plist", std::move(guides));
    eng::ValueMap triggers{
        {"1", trigger(1, 4, "12|", 900)},
        {"2", trigger(2, 4, "12|", 901)},
        {"3", trigger(3, 2, "1004", 900, 1005)},
        {"4", trigger(4, 5, "7", 901, -1, 2)},
    };
    zib::ResourceManager::instance().loadTempData("GuideTriggerData.plist", std::move(triggers));
    // Both load calls turn the raw tables into what the guide manager reads, so they come after
    // the tables are in the store.
    zib::ResourceManager::instance().loadGuideData();
    zib::ResourceManager::instance().loadGuideTriggerData();
}

// Guides depend on process-wide switches besides the archive. They are set before each test and
// put back after it, so that a test which turns guides off or starts a plot does not affect the
// next.
class GuideTest : public save_test::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        installGuides();
        save_test::installMetaItems();
        zib::option::hasGuide = 1;
        GameContext::isPloting = false;
        tdga::Recorder::instance().reset();
        ASSERT_TRUE(openArchive());
        zib::BagMgr::instance()->init();
        newAccount();
        gm()->init();
    }
    void TearDown() override {
        GameContext::shutdown();
        zib::option::hasGuide = 1;
        GameContext::isPloting = false;
        tdga::Recorder::instance().reset();
        SaveTest::TearDown();
    }

    GuideManager* gm() { return GuideManager::instance(); }
    void newAccount() {
        if (GameContext::globalInfo) GameContext::globalInfo->release();
        GameContext::globalInfo = zib::GlobalInfo::create();
        GameContext::globalInfo->retain();
    }
    // Picks the guide entries out of the analytics log. The tests use their number to count the
    // steps that really started.
    std::vector<std::string> guideEvents() {
        std::vector<std::string> out;
        for (const auto& e : tdga::Recorder::instance().log().entries(tdga::Recorder::kChannel))
            if (e.args.find("GUIDE_") != std::string::npos) out.push_back(e.args);
        return out;
    }
};

TEST_F(GuideTest, AChainRunsToItsEndMarksItsGuidesDoneAndKeepsThemSaved) {
    // The steps' pictures go over the battle; its scene forgets itself.
    eng::RefPtr<zib::BattleScene> battle(zib::BattleScene::create(9001));
    ASSERT_NE(battle, nullptr);
    GameContext::battleScene = battle.get();
    int ended = 0;
    int money = GameContext::globalInfo->getMoney();
    // The callback belongs to the whole chain and not to its first step, so it must not run before
    // 602 has ended.
    gm()->guideStart(600, [&] { ++ended; });
    EXPECT_EQ(gm()->getCurGuide(), 600);
    EXPECT_EQ(gm()->getNextGuide(), 601);
    EXPECT_TRUE(gm()->isRunning());
    EXPECT_EQ(GameContext::globalInfo->getMoney(), money + 2600);
    // The second part of the step's content is the 0.5 in the log. Step 601 gives only a picture,
    // and -1 is logged in its place.
    EXPECT_EQ(app_->countLog("guideImg guide/hand.png 0.5"), 1u);

    gm()->guideEndCallBack(true);
    EXPECT_EQ(gm()->getCurGuide(), 601);
    EXPECT_EQ(app_->countLog("guideImg guide/map.png -1"), 1u);
    // Ending a step does not mark it done. 600 and 601 are marked together when 602 starts,
    // because its list is "600|601"; a player who stops earlier sees the chain again from the
    // start.
    EXPECT_FALSE(gm()->isGuided(600));
    gm()->guideEndCallBack(true);
    EXPECT_EQ(gm()->getCurGuide(), 602);
    EXPECT_TRUE(gm()->isGuided(600));
    EXPECT_TRUE(gm()->isGuided(601));
    EXPECT_FALSE(gm()->isGuided(602)) << "602 is not in its own list";
    EXPECT_EQ(ended, 0);
    gm()->guideEndCallBack(true);
    EXPECT_FALSE(gm()->isRunning());
    EXPECT_EQ(ended, 1);
    // The chain is over, so this call must find neither a step nor a callback.
    gm()->guideNext();
    EXPECT_EQ(ended, 1) << "the callback runs once";
    EXPECT_EQ(guideEvents().size(), 3u);

    // Flushed as it was marked: on disk before the archive closes, the gold
    // with its paid mark.
    auto rows = save_test::RawArchive(archivePath()).rows();
    EXPECT_NE(rows["G_Base"].find("\"money\":\"" + std::to_string(money + 2600) + "\""),
              std::string::npos)
        << rows["G_Base"];
    EXPECT_NE(rows["Simples"].find(R"("guideGoldRecords":{"600":1})"), std::string::npos)
        << rows["Simples"];
    EXPECT_NE(rows["G_Guide"].find(R"({"id":600,"value":1,"param":0})"), std::string::npos)
        << rows["G_Guide"];
    EXPECT_NE(rows["G_Guide"].find(R"({"id":601,"value":1,"param":0})"), std::string::npos);

    GameContext::shutdown();
    dc_ = zib::DataCenter::instance();
    ASSERT_TRUE(openArchive());
    newAccount();
    // The fresh archive is open, but the done marks are loaded by init(), so until then the
    // manager knows of none.
    EXPECT_FALSE(gm()->isGuided(600)) << "cleared with the archive";
    gm()->init();
    EXPECT_TRUE(gm()->isGuided(600));
    EXPECT_TRUE(gm()->isGuided(601));
    money = GameContext::globalInfo->getMoney();
    gm()->guideStart(600, true);
    EXPECT_EQ(gm()->getCurGuide(), -1) << "a done guide does not start with check";
    // Playing again is allowed without the check, but the payment has its own record in
    // "guideGoldRecords". That keeps the 2600 gold from being paid a second time.
    gm()->guideStart(600, false);
    EXPECT_EQ(gm()->getCurGuide(), 600) << "without check it plays";
    EXPECT_EQ(GameContext::globalInfo->getMoney(), money) << "its gold was paid once already";
}

TEST_F(GuideTest, NothingStartsWhileGuidesAreOffOrPlotsAreSkipped) {
    zib::option::hasGuide = 0;
    gm()->guideStart(600, false);
    gm()->guideStart(601, true);
    // A lambda without captures can also become a function pointer and then a bool, which
    // guideStart() accepts too. Naming std::function selects the form with the callback.
    gm()->guideStart(700, std::function<void()>([] {}));
    EXPECT_TRUE(gm()->checkTrigger(4, "12|")) << "a match, but nothing starts";
    EXPECT_EQ(gm()->getCurGuide(), -1);
    EXPECT_TRUE(guideEvents().empty());

    zib::option::hasGuide = 1;
    // The choice is written to the archive at once, which is what the later init() reads back. It
    // stops only starts with the check; 900 still plays without it.
    gm()->updateSkipPlotGuide(1);
    EXPECT_EQ(dc_->getSimpleRecord("PlotSimpleRecord", "isPlot"), 1);
    gm()->guideStart(900, true);
    EXPECT_EQ(gm()->getCurGuide(), -1);
    gm()->guideStart(900, false);
    EXPECT_EQ(gm()->getCurGuide(), 900);
    gm()->init();
    EXPECT_TRUE(gm()->isSkipPlot()) << "the choice is kept in the archive";
}

TEST_F(GuideTest, AStartDuringAPlotWaitsForItsEnd) {
    GameContext::isPloting = true;
    // The guide is remembered and not dropped. guideCall() starts it after the plot and clears the
    // memory to -1, so the second call below starts nothing and one event is logged.
    gm()->guideStart(900, true);
    EXPECT_EQ(gm()->getCurGuide(), -1);
    EXPECT_EQ(gm()->getDeferredGuide(), 900);
    GameContext::isPloting = false;
    gm()->guideCall();
    EXPECT_EQ(gm()->getCurGuide(), 900);
    EXPECT_EQ(gm()->getDeferredGuide(), -1);
    gm()->guideCall();
    EXPECT_EQ(guideEvents().size(), 1u);
}

TEST_F(GuideTest, AWaitingStepAndAPlotStep) {
    // Row 700 has "isDelay" 1. Its end stops the chain with 700 still current, and 701 begins only
    // when guideNext() is called from outside.
    gm()->guideStart(700, false);
    gm()->guideEndCallBack(true);
    EXPECT_EQ(gm()->getCurGuide(), 700) << "a waiting step does not go on by itself";
    EXPECT_FALSE(gm()->isRunning());
    gm()->guideNext();
    EXPECT_EQ(gm()->getCurGuide(), 701);

    // The chapter comes from the row's first content, "3". The step lists itself in saveGuideId,
    // so it is done as soon as it starts.
    gm()->guideStart(800, true);
    EXPECT_EQ(app_->countLog("plot 3 starts"), 1u);
    EXPECT_TRUE(gm()->isGuided(800));
}

TEST_F(GuideTest, TriggersStartTheirGuidesInRowOrder) {
    // The text has to match in full: "12|x" only begins like the rows' "12|" and finds nothing.
    EXPECT_FALSE(gm()->checkTrigger(4, "12|x"));
    EXPECT_FALSE(gm()->checkTrigger(1, ""));
    EXPECT_TRUE(gm()->checkTrigger(4, "12|"));
    // Both rows matched; the later start replaced the current guide.
    EXPECT_EQ(gm()->getCurGuide(), 901);
    EXPECT_EQ(guideEvents().size(), 2u);
    EXPECT_TRUE(gm()->isGuided(900));
    EXPECT_TRUE(gm()->isGuided(901));
    EXPECT_FALSE(gm()->checkTrigger(4, "12|")) << "done guides are skipped";

    // Forgets the done marks from above, since 901 would otherwise be skipped as already done in
    // the checks that follow.
    gm()->clear();
    gm()->reset();
    // Type and text fit the third row, but it asks for level 1005, which a new account has not
    // reached.
    EXPECT_FALSE(gm()->checkTrigger(2, "1004")) << "below the level progress required";
    // A new hero stands on the tower's first floor ("recorder" 1).
    EXPECT_FALSE(gm()->checkTrigger(5, "7")) << "below the rebirth required";
    // Raises the recorder from 1 to 2, the value the fourth row asks for. The same call that
    // failed before now succeeds, so the requirement alone made the difference.
    dc_->updateLunHuiRecorder();
    EXPECT_TRUE(gm()->checkTrigger(5, "7")) << "the hero's \"LunHui\" recorder is 2";
    EXPECT_EQ(gm()->getCurGuide(), 901);
}

TEST_F(GuideTest, TheFirstBattleOfLevel1004FillsTheMagicBarOnce) {
    auto* bag = zib::BagMgr::instance();
    // In the bar, or still in the magic bag.
    auto owned = [&](int id) {
        zib::MagicSlot* cell = bag->getMatchMagicSlot(id, false);
        return (cell ? cell->getNum() : 0) + bag->getItemNum(id);
    };
    // Neither another level nor another first argument may give anything; only 0 together with
    // 1004 does.
    gm()->guideHandlerOthers(0, 1003);
    gm()->guideHandlerOthers(1, 1004);
    EXPECT_EQ(owned(400001), 0);
    gm()->guideHandlerOthers(0, 1004);
    for (int id : {400001, 400101, 400105}) {
        EXPECT_EQ(owned(id), 5) << id;
        EXPECT_NE(bag->getMatchMagicSlot(id, false), nullptr) << id << " is in the bar";
    }
    // The gift depends on whether the level was entered before. Once the entry is recorded, the
    // same call adds nothing and the count stays at 5.
    GameContext::globalInfo->recordLevelEnter(1004);
    gm()->guideHandlerOthers(0, 1004);
    EXPECT_EQ(owned(400001), 5);
}

// What the managers held of an archive goes with it: a closed archive leaves
// no guide done and no fishing gear behind, and opening it brings them back.
TEST_F(GuideTest, ClosingTheArchiveEmptiesTheGuideAndFishingManagers) {
    save_test::installFishingTables();
    zib::FishingMananger* fishing = zib::FishingMananger::instance();
    fishing->init();
    fishing->genBait(1001);
    gm()->setIsGuided(900);
    ASSERT_TRUE(gm()->isGuided(900));
    ASSERT_FALSE(fishing->rods().empty());

    // Closing must also write what was only marked as changed, because the bait made above is
    // there again after the archive is reopened. The managers are emptied at the same time, so
    // data of one archive cannot reach another.
    dc_->closeDB();
    EXPECT_FALSE(gm()->isGuided(900));
    EXPECT_EQ(gm()->getCurGuide(), -1);
    EXPECT_TRUE(fishing->rods().empty());
    EXPECT_TRUE(fishing->baits().empty());

    ASSERT_TRUE(openArchive());
    // Opening the archive does not fill the managers; each needs its own init() to read its part
    // back.
    gm()->init();
    fishing->init();
    EXPECT_TRUE(gm()->isGuided(900));
    EXPECT_EQ(fishing->getBaitNum(), 1);
}

}  // namespace
