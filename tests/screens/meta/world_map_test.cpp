// The world map of the menu scene, its entrances and its announcements,
// inside the game over the demo content with archive 1 open. The demo's map
// is 1600 x 960 on an 800 x 480 layer; "ChapterData" sends chapter 1 to
// level 1000 (its camp), 2 to 6001 and 3 to 6002. The tests add chapters 2 and 3 of
// one level each (2001 after 1003, 3001 after 2001) and the hard level
// 11001 after them, so progress can reach them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "account/global_info.h"
#include "app/game_context.h"
#include "app/menu_scene.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/nodes/label.h"
#include "gui/action_caster.h"
#include "gui/support/gui_fixture.h"
#include "platform/net_time.h"
#include "save/data_center.h"
#include "screens/hero/pet_discovery_panel.h"
#include "screens/meta/world_map_entrance.h"
#include "screens/meta/world_map_open_ui.h"
#include "screens/meta/world_map_panel.h"
#include "skeleton/skeleton_node.h"
#include "unit/pet_mgr.h"
#include "world/level_manager.h"

namespace {

using zib::GameContext;
using zib::WorldMapEntrance;
using zib::WorldMapOpenUI;
using zib::WorldMapPanel;

// Half of the 1600 x 960 map. The map layer's position is that of its middle, so these are also
// the largest x and y it may have.
constexpr float kMapHalfWidth = 800, kMapHalfHeight = 480;

// Adds one level to the game's level table. previous is the level that comes before it and is how
// the added levels join the demo's chain; 0 names none. The record is moved into the table, so it
// cannot be used here afterwards.
void describe(int id, int chapter, int previous, const char* name) {
    auto desc = zib::makeRecord<zib::LevelDescData>();
    desc->id = id;
    desc->type = 1;
    desc->chapter = chapter;
    desc->levelArg3 = previous;
    desc->name = name;
    zib::ResourceManager::instance().addLevelDescData(id, chapter, 1, std::move(desc));
}

void describeChapters() {
    // The level table belongs to the process and outlives each test's game, so the levels are
    // added just once, by the first test that gets here.
    static bool described = false;
    if (described) return;
    described = true;
    describe(2001, 2, 1003, "Misty Gate");
    describe(3001, 3, 2001, "Glutton's Hall");
    describe(11001, 0, 0, "Edge of the Forest (hard)");
}

class WorldMap : public ::testing::Test {
protected:
    // The order matters: the game has to reach its title before an archive can be opened, and the
    // added levels are in the table before the archive is read. A server time of 0 stands for "not
    // known", which is how each test begins.
    void SetUp() override {
        run_ = std::make_unique<gui_test::DemoRun>();
        // The content store is the process's: whatever skeleton the levels
        // entered here loaded goes with the engine.
        app().onTeardown(gui_test::releaseContentSkeletons);
        ASSERT_TRUE(run_->toTitle());
        describeChapters();
        ASSERT_TRUE(GameContext::initDataBase(1));
        zib::NetTime::serverTime = 0;
    }
    // The time is static and is cleared for the next test; resetting run_ then takes the whole
    // game down.
    void TearDown() override {
        zib::NetTime::serverTime = 0;
        run_.reset();
    }

    eng_testing::HeadlessApp& app() { return run_->app(); }
    zib::GlobalInfo* account() const { return GameContext::globalInfo; }
    zib::DataCenter* store() const { return zib::DataCenter::instance(); }

    // Records for every level up to and with this one (1001-1003, 2001,
    // 3001 in order); the progress follows the chapter levels. With
    // announced, the chapters this opens count as announced already.
    void clearUpTo(int last, bool announced = false) {
        if (announced) {
            // Marks both chapters, whatever last is. After clearUpTo(1003, true) chapter 3 counts
            // as announced although only chapter 2 is open.
            for (int chapter = 2; chapter <= 3; ++chapter) account()->setOpenChapter(chapter);
        }
        for (int level : {1001, 1002, 1003, 2001, 3001}) {
            account()->updateLevelRecord(level, 0, 100, 1, 30);
            // Checked after the record is written, so last itself is included: clearUpTo(1003)
            // writes 1001, 1002 and 1003. A level that is not in the list would get all five
            // recorded.
            if (level == last) break;
        }
    }
    // A new menu scene with its map, settled past its cover.
    WorldMapPanel* enterMenu() {
        // Each call builds a new scene and a new map, so a panel taken from an earlier call must
        // not be used after it. Gives null if the scene is not reached, which the tests assert on
        // first.
        GameContext::switchToMenuScene(1);
        if (!run_->runUntilScene("MenuScene")) return nullptr;
        app().step(2);
        return map();
    }
    WorldMapPanel* map() const {
        zib::MenuScene* menu = GameContext::getMenuScene();
        return menu ? menu->getWorldMapPanel() : nullptr;
    }
    void tapNode(const std::string& path) {
        // A failed assertion here leaves this helper only; the failure is recorded and the calling
        // test goes on. The step after the tap lets the map handle it.
        ASSERT_TRUE(app().tapNode(path)) << path;
        app().step();
    }
    // Moves a finger by the given offset, half of it at a time with a step after each event, so
    // the map sees a real drag and not one jump at the end.
    void drag(eng::Vec2 from, eng::Vec2 by) {
        app().touchBegin(0, from.x, from.y);
        app().step();
        app().touchMove(0, from.x + by.x / 2, from.y + by.y / 2);
        app().step();
        app().touchMove(0, from.x + by.x, from.y + by.y);
        app().step();
        app().touchEnd(0, from.x + by.x, from.y + by.y);
        app().step();
    }
    // The server time is kept with the clock reading at which it was taken, so the two are set
    // together.
    void setServerTime(int64_t t) {
        zib::NetTime::serverTime = t;
        zib::NetTime::startClock = app().engine().clock().monotonicMillis();
    }
    // The group's "GrpRole" in map coordinates.
    static eng::Vec2 role(eng::Node* group) {
        // The group's position is that of its anchor point. Taking the anchor's offset away gives
        // the group's lower left corner, from which the child is placed. With a group at (300,
        // 200), an anchor offset of (50, 40) and the child at (60, 10), the place is (310, 170).
        eng::Node* r = group->getChildByName("GrpRole");
        return group->position() - group->anchorPointInPoints() + r->position();
    }
    // A node's place on the panel (the screen, as the panel covers it).
    eng::Vec2 onScreen(eng::Node* node) const {
        // A node's position is in its parent's coordinates, so the parent converts it. Going
        // through world space takes in where the map layer has been scrolled to.
        return map()->convertToNodeSpace(node->parent()->convertToWorldSpace(node->position()));
    }
    size_t prompts(const std::string& text) const {
        size_t n = 0;
        for (const std::string& p : zib::ActionCaster::instance()->promptLog())
            if (p == text) ++n;
        return n;
    }
    // Looks the pop-up up anew on each call, since a touch removes it and a kept pointer would
    // then be stale. Null when there is no map, no pop-up, or a child of another type under that
    // name.
    WorldMapOpenUI* popUp() const {
        return map() ? dynamic_cast<WorldMapOpenUI*>(map()->getChildByName(WorldMapOpenUI::kName))
                     : nullptr;
    }

    // Held by pointer so that SetUp and TearDown decide when the game starts and ends.
    std::unique_ptr<gui_test::DemoRun> run_;
};

// ---- The map ----------------------------------------------------------------------

TEST_F(WorldMap, IsBuiltOnTheProgressChapterWithEveryEntranceHidden) {
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->mapLayer(), nullptr);
    EXPECT_EQ(m->currentChapter(), 1);
    EXPECT_FALSE(m->isEffectRunning());
    // Only chapter 1 is open in a new archive.
    EXPECT_TRUE(m->chapterGroup(1)->isVisible());
    // The groups of closed chapters exist all the same; they are just hidden. That is why the loop
    // after this one can ask all eight for their entrances and marks.
    for (int n = 2; n <= 8; ++n) EXPECT_FALSE(m->chapterGroup(n)->isVisible()) << n;
    for (int n = 1; n <= 8; ++n) {
        ASSERT_NE(m->entrance(n), nullptr) << n;
        EXPECT_FALSE(m->entrance(n)->isVisible()) << n;
        EXPECT_NE(m->chapterGroup(n)->getChildByTag(WorldMapPanel::TAG_EXPLORE), nullptr);
        EXPECT_NE(m->chapterGroup(n)->getChildByTag(WorldMapPanel::TAG_DONE_MARK), nullptr);
    }
    EXPECT_FALSE(m->trialGroup()->isVisible());
    EXPECT_TRUE(m->fishGroup()->isVisible());
    // The marker stands on chapter 1, which the map centres on (clamped at
    // the map's left edge).
    EXPECT_EQ(m->marker()->position(), role(m->chapterGroup(1)));
    EXPECT_FLOAT_EQ(m->mapLayer()->position().x, kMapHalfWidth);
    // 240 is the middle of the 480 high layer. Only x meets the map's edge here; y is centred
    // freely.
    EXPECT_NEAR(onScreen(m->chapterGroup(1)).y, 240, 0.5);
    EXPECT_EQ(m->marker()->localZOrder(), 3);
}

TEST_F(WorldMap, DragsPastEveryEdgeStayClamped) {
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    struct Case {
        eng::Vec2 by;
        float x, y;  // the map's place after the drag
    };
    // From chapter 1's place (800, 460): the map's middle may go from the
    // layer's size minus half the map (0, 0) to half the map (800, 480).
    const Case cases[] = {
        {{3000, 0}, 800, 460},   {{-3000, 0}, 0, 460},    {{0, 3000}, 800, 480},
        {{0, -3000}, 800, 0},    {{-3000, -3000}, 0, 0},  {{-300, 3000}, 500, 480},
        {{-120, -60}, 680, 400}, {{-1500, -100}, 0, 360},
    };
    for (const Case& c : cases) {
        // Puts the map back to (800, 460), so each case starts from the same place and not from
        // where the last drag ended.
        m->focusMap(1);
        drag({700, 430}, c.by);
        const eng::Vec2 at = m->mapLayer()->position();
        EXPECT_NEAR(at.x, c.x, 0.5) << c.by.x << ", " << c.by.y;
        EXPECT_NEAR(at.y, c.y, 0.5) << c.by.x << ", " << c.by.y;
        // The limits worked out from the sizes: 800 - 800 = 0 up to 800 for x, and 480 - 480 = 0
        // up to 480 for y.
        EXPECT_GE(at.x, 800 - kMapHalfWidth);
        EXPECT_LE(at.x, kMapHalfWidth);
        EXPECT_GE(at.y, 480 - kMapHalfHeight);
        EXPECT_LE(at.y, kMapHalfHeight);
    }
    // A drag never shows an entrance.
    EXPECT_FALSE(m->entrance(1)->isVisible());
}

TEST_F(WorldMap, ATapOnTheMarkersChapterTogglesItsEntrance) {
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    // Counted before the taps, so the check below sees just the two clicks that the taps add.
    const size_t clicks = gui_test::effectsPlayed(app(), "BtnClick");
    tapNode("WorldMapPanel/Grp1/Btn1");
    EXPECT_TRUE(m->entrance(1)->isVisible());
    EXPECT_FALSE(m->isFollowing()) << "no walk: the marker stands there";
    tapNode("WorldMapPanel/Grp1/Btn1");
    EXPECT_FALSE(m->entrance(1)->isVisible());
    EXPECT_EQ(gui_test::effectsPlayed(app(), "BtnClick"), clicks + 2);
    // The tower's touch area is its upper part: a tap at its foot misses.
    eng::Node* button = app().findNode("WorldMapPanel/Grp1/Btn1");
    ASSERT_NE(button, nullptr);
    const eng::Vec2 foot = button->convertToWorldSpace({20, 10});
    app().tap(foot.x, foot.y);
    app().step();
    EXPECT_FALSE(m->entrance(1)->isVisible());
}

TEST_F(WorldMap, AnotherChapterIsWalkedToAtItsPaceThenOnlyItsEntranceShows) {
    // Chapter 2 is marked as announced, so no announcement holds the map while the test taps on
    // it.
    clearUpTo(1003, true);
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->chapterGroup(2)->isVisible());
    ASSERT_EQ(m->currentChapter(), 2) << "the progress chapter";
    tapNode("WorldMapPanel/Grp2/Btn1");
    ASSERT_TRUE(m->entrance(2)->isVisible());

    const eng::Vec2 from = m->marker()->position(), to = role(m->chapterGroup(1));
    // The walk's length in seconds: the distance between the two places divided by the speed. The
    // checks below look just before and just after this moment.
    const float walk = (to - from).length() / WorldMapPanel::WALK_SPEED;
    tapNode("WorldMapPanel/Grp1/Btn1");
    EXPECT_FALSE(m->entrance(2)->isVisible()) << "every entrance hides as the walk starts";
    EXPECT_TRUE(m->isFollowing());
    EXPECT_EQ(m->openingChapter(), 1);
    // The girl is drawn facing right. A walk to the left mirrors her with a scale of -1, and the
    // end of the walk sets it back to 1.
    EXPECT_FLOAT_EQ(m->marker()->scaleX(), -1.0f) << "facing left";
    auto* girl = dynamic_cast<skel::SkeletonNode*>(m->marker());
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->currentAnimationName(), "fly");

    // Stops 0.1 s short of the arrival; the 0.15 s after that pass it by about 0.05 s. The
    // entrance may show only once the marker has arrived.
    app().advance(walk - 0.1);
    EXPECT_TRUE(m->isFollowing());
    EXPECT_FALSE(m->entrance(1)->isVisible());
    app().advance(0.15);
    EXPECT_FALSE(m->isFollowing());
    EXPECT_EQ(m->marker()->position(), to);
    EXPECT_FLOAT_EQ(m->marker()->scaleX(), 1.0f);
    EXPECT_EQ(girl->currentAnimationName(), "idle");
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(m->entrance(n)->isVisible(), n == 1) << n;
    // The map followed the walk to its left edge.
    EXPECT_FLOAT_EQ(m->mapLayer()->position().x, kMapHalfWidth);

    // Back to chapter 2, facing right: the map follows until chapter 2
    // comes to the screen's middle.
    tapNode("WorldMapPanel/Grp2/Btn1");
    EXPECT_FLOAT_EQ(m->marker()->scaleX(), 1.0f);
    EXPECT_FALSE(m->entrance(1)->isVisible());
    // The way back is as long as the way there, so the same time serves for both.
    app().advance(walk + 0.1);
    EXPECT_TRUE(m->entrance(2)->isVisible());
    EXPECT_LT(m->mapLayer()->position().x, kMapHalfWidth);
    EXPECT_NEAR(onScreen(m->chapterGroup(2)).x, 400, 6);
}

TEST_F(WorldMap, TheTownButtonEntersTheHomeTown) {
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    tapNode("WorldMapPanel/BtnTown");
    ASSERT_TRUE(app().runUntil([&] { return run_->inPlace("BattleScene"); }, 900));
    EXPECT_EQ(zib::LevelManager::instance()->getCurrentLevelID(), 999);
}

TEST_F(WorldMap, OnBrindoTheQuitButtonAndTheBackKeyLeadToTheTitle) {
    WorldMapPanel* plain = enterMenu();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getChildByName("BtnQuit"), nullptr);
    // Set before the next menu is entered, because the map decides on its quit button when it is
    // built. The map entered before this has none.
    GameContext::channelDes = "brindo";
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->getChildByName("BtnQuit"), nullptr);
    app().keyPress(eng::Key::Back);
    app().keyRelease(eng::Key::Back);
    EXPECT_TRUE(run_->runUntilScene("WelcomeScene"));
    // The archive is opened again after the stay on the title, as SetUp did, before a menu is
    // entered.
    ASSERT_TRUE(GameContext::initDataBase(1));
    ASSERT_NE(enterMenu(), nullptr);
    tapNode("WorldMapPanel/BtnQuit");
    EXPECT_TRUE(run_->runUntilScene("WelcomeScene"));
    // The channel name is static and would give the next test's map a quit button too.
    GameContext::channelDes.clear();
}

// ---- Entrances ----------------------------------------------------------------------

TEST_F(WorldMap, EnterOfChapterTwoEntersItsMapLevelAndTheNextMapCentresOnIt) {
    clearUpTo(1003, true);
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    tapNode("WorldMapPanel/Grp2/Btn1");
    ASSERT_TRUE(m->entrance(2)->isVisible());
    tapNode("WorldMapPanel/Grp2/BtnEnter");
    // 6001 is what "ChapterData" gives for chapter 2, not the added level 2001: the entrance leads
    // to the chapter's map level, and its fights are a matter of their own.
    EXPECT_EQ(app().countLog("chapter 2 enters its map level 6001"), 1u);
    EXPECT_EQ(WorldMapPanel::selectedChapter, 2);
    ASSERT_TRUE(app().runUntil([&] { return run_->inPlace("BattleScene"); }, 900));
    EXPECT_EQ(zib::LevelManager::instance()->getCurrentLevelID(), 6001);

    WorldMapPanel* next = enterMenu();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->currentChapter(), 2);
    EXPECT_EQ(next->marker()->position(), role(next->chapterGroup(2)));
    // 400 is the middle of the 800 wide layer. Unlike chapter 1, this chapter lies far enough from
    // the map's edge to be centred across.
    EXPECT_NEAR(onScreen(next->chapterGroup(2)).x, 400, 0.5);
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(next->entrance(n)->isVisible()) << n;
}

TEST_F(WorldMap, AChapterWithoutAMapLevelStaysAndAClosedLevelPrompts) {
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    // No "ChapterData" row 4: logged, nothing entered, nothing remembered.
    m->entrance(4)->enter();
    EXPECT_EQ(app().countLog("chapter 4 has no map level in ChapterData: nothing is entered"), 1u);
    EXPECT_EQ(WorldMapPanel::selectedChapter, -1);
    app().step(5);
    EXPECT_TRUE(run_->inPlace("MenuScene"));
    // The trial entrance goes into the trial hub, and the trial is
    // remembered.
    const size_t before = zib::ActionCaster::instance()->promptLog().size();
    m->trialEntrance()->enter();
    EXPECT_TRUE(GameContext::isEnterTrial);
    EXPECT_EQ(zib::ActionCaster::instance()->promptLog().size(), before) << "no refusal";
    EXPECT_TRUE(GameContext::isLoadingView) << "the switch is under way";
}

TEST_F(WorldMap, TheTrialEntranceIsRememberedAcrossAnArchiveReopen) {
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    m->trialEntrance()->enter();
    ASSERT_TRUE(GameContext::isEnterTrial);
    // The map that goes writes the record; the next one reads it.
    WorldMapPanel* next = enterMenu();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->marker()->position(), role(next->trialGroup()));
    EXPECT_EQ(store()->getSimpleRecord("OpenChapter", "isEnterTrial"), 1);

    // Back to the title and the archive opened again: the flag comes back
    // from the save data.
    GameContext::switchToWelcomeScene(false);
    ASSERT_TRUE(run_->runUntilScene("WelcomeScene"));
    ASSERT_TRUE(GameContext::initDataBase(1));
    // The static flag is cleared when an archive opens, so that one archive's trial does not reach
    // into another. The map that is built next sets it again from the record.
    EXPECT_FALSE(GameContext::isEnterTrial) << "an archive opens without it";
    WorldMapPanel* reopened = enterMenu();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(GameContext::isEnterTrial);
    EXPECT_EQ(reopened->marker()->position(), role(reopened->trialGroup()));

    // A chapter tap forgets it.
    reopened->focusMap(1);
    tapNode("WorldMapPanel/Grp1/Btn1");
    EXPECT_FALSE(GameContext::isEnterTrial);
    // Leaves the marker ample time for its walk to chapter 1 before the map is replaced.
    app().advance(5);
    WorldMapPanel* last = enterMenu();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->marker()->position(), role(last->chapterGroup(1)));
}

TEST_F(WorldMap, TheExpeditionOfChapterThreeOpensOnceItsLastLevelIsOpen) {
    clearUpTo(1003, true);
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    const std::string closed = zib::ResourceManager::instance().getLangData(75);
    // The prompt is counted by its exact text, so there has to be one.
    ASSERT_FALSE(closed.empty());
    m->entrance(3)->openDiscover();
    EXPECT_EQ(prompts(closed), 1u);
    EXPECT_EQ(m->getChildByTag(WorldMapEntrance::PANEL_DISCOVER), nullptr);

    // Level 2001 is what 3001 waits for, and 3001 is the only and so the last level of chapter 3.
    // This one record therefore opens the expedition.
    account()->updateLevelRecord(2001, 0, 100, 1, 30);
    m->entrance(3)->openDiscover();
    auto* panel =
        dynamic_cast<zib::PetDiscoveryPanel*>(m->getChildByTag(WorldMapEntrance::PANEL_DISCOVER));
    ASSERT_NE(panel, nullptr) << "opened over the map";
    EXPECT_EQ(panel->getData(), 3);
    // Still the one prompt from the first try: the second call opened the panel and refused
    // nothing.
    EXPECT_EQ(prompts(closed), 1u);
}

TEST_F(WorldMap, TheEntrancesShowTheirButtonsByKind) {
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    for (int n = 1; n <= 8; ++n) {
        WorldMapEntrance* e = m->entrance(n);
        ASSERT_NE(e->discoverButton(), nullptr);
        // Chapters 1 to 7 have an expedition button; chapter 8 does not, nor do the fishing and
        // trial entrances below.
        EXPECT_EQ(e->discoverButton()->isVisible(), n != 8) << n;
        EXPECT_TRUE(e->enterButton()->isVisible());
    }
    zib::FishEntrance* fish = m->fishEntrance();
    zib::TrialEntrance* trial = m->trialEntrance();
    ASSERT_NE(fish, nullptr);
    ASSERT_NE(trial, nullptr);
    EXPECT_FALSE(fish->discoverButton()->isVisible());
    EXPECT_FALSE(trial->discoverButton()->isVisible());
    EXPECT_FALSE(fish->doneMark()->isVisible());
    // The trial's enter button sits 55 to the right of the fishing one and 40 above it.
    EXPECT_EQ(trial->enterButton()->position() - fish->enterButton()->position(),
              eng::Vec2(55, 40));
    // The fishing group's boat walks the marker there and toggles its
    // entrance.
    tapNode("WorldMapPanel/GrpFish/Btn1");
    EXPECT_TRUE(m->isFollowing());
    // Time enough for the walk to end. The entrance opens on arrival, so the second tap finds the
    // marker in place and closes it.
    app().advance(3);
    EXPECT_TRUE(fish->isVisible());
    tapNode("WorldMapPanel/GrpFish/Btn1");
    EXPECT_FALSE(fish->isVisible());
}

TEST_F(WorldMap, ExpeditionMarksFollowThePetManager) {
    const int64_t start = 1800000000;
    // Zone 1's expedition takes five seconds.
    setServerTime(start + 1);
    zib::PetDiscover* trip = zib::PetMgr::instance()->getPetDiscover(1);
    // Set before the menu is entered, because the map reads the expeditions when it is built.
    trip->isDiscovering = true;
    trip->discoverTime = start;
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    eng::Node* group = m->chapterGroup(1);
    eng::Node* explore = group->getChildByTag(WorldMapPanel::TAG_EXPLORE);
    eng::Node* mark = group->getChildByTag(WorldMapPanel::TAG_DONE_MARK);
    EXPECT_TRUE(explore->isVisible());
    EXPECT_FALSE(mark->isVisible());
    EXPECT_FALSE(m->entrance(1)->doneMark()->isVisible());
    EXPECT_FALSE(m->chapterGroup(2)->getChildByTag(WorldMapPanel::TAG_EXPLORE)->isVisible());

    // Its time has passed: the entrance's mark on "Update_World_Map", the
    // group's on the next reset.
    setServerTime(start + 5);
    eng::Engine::get().eventHub().dispatchCustom("Update_World_Map");
    EXPECT_TRUE(m->entrance(1)->doneMark()->isVisible());
    m->reset();
    EXPECT_TRUE(mark->isVisible());
    EXPECT_FALSE(explore->isVisible());
    // A shown entrance hides both.
    tapNode("WorldMapPanel/Grp1/Btn1");
    EXPECT_FALSE(mark->isVisible());
    EXPECT_FALSE(explore->isVisible());
    // Without a server time nothing is done.
    zib::NetTime::serverTime = 0;
    eng::Engine::get().eventHub().dispatchCustom("Update_World_Map");
    EXPECT_FALSE(m->entrance(1)->doneMark()->isVisible());
}

// ---- Announcements ----------------------------------------------------------------

TEST_F(WorldMap, ProgressJustIntoChapterThreeIsAnnouncedOnce) {
    // Called without announced, so chapter 3 is open by progress but not yet announced. That
    // difference is what starts the announcement.
    clearUpTo(2001);
    ASSERT_EQ(account()->getLevelProgress(), 2001);
    ASSERT_EQ(account()->getProgressChapterId(), 3);
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    // Recorded as the announcement starts, not when it ends.
    EXPECT_TRUE(account()->hasOpenChapter(3));
    EXPECT_TRUE(m->isEffectRunning());
    // The group stays hidden through the glide and the name animation, although the progress has
    // already opened it.
    EXPECT_FALSE(m->chapterGroup(3)->isVisible());
    EXPECT_EQ(m->marker()->position(), role(m->chapterGroup(2))) << "from chapter 2";
    EXPECT_TRUE(m->isFollowing());

    // Taps on the map, the chapters and the town do nothing meanwhile.
    tapNode("WorldMapPanel/Grp2/Btn1");
    EXPECT_FALSE(m->entrance(2)->isVisible());
    tapNode("WorldMapPanel/BtnTown");
    app().step(3);
    EXPECT_TRUE(run_->inPlace("MenuScene"));
    // The map's place early in the glide, to be compared with its place after it.
    const eng::Vec2 placed = m->mapLayer()->position();
    drag({700, 100}, {-200, 0});

    // The 1.2 s glide, then the name animation.
    app().advance(1.0);
    EXPECT_TRUE(m->isFollowing());
    EXPECT_FALSE(m->nameEffect()->isVisible());
    app().advance(0.25);
    EXPECT_FALSE(m->isFollowing());
    EXPECT_NE(m->mapLayer()->position(), placed) << "the map followed the glide";
    auto* name = dynamic_cast<skel::SkeletonNode*>(m->nameEffect());
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->currentAnimationName(), "chapter3");
    EXPECT_EQ(popUp(), nullptr);

    // Its end: the group, the new mark and the pop-up, grown in 0.3 s.
    app().advance(1.3);
    EXPECT_FALSE(name->isVisible());
    EXPECT_TRUE(m->chapterGroup(3)->isVisible());
    EXPECT_TRUE(m->newMark()->isVisible());
    EXPECT_EQ(m->newMark()->position(), m->chapterGroup(3)->position() + eng::Vec2(20, 60));
    WorldMapOpenUI* pop = popUp();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->chapter(), 3);
    ASSERT_NE(pop->firstLabel(), nullptr);
    ASSERT_NE(pop->redLabel(), nullptr);
    EXPECT_EQ(pop->firstLabel()->string(), zib::ResourceManager::instance().getLangData(516));
    // The chapter's own name from the content, not "Glutton's Hall", the name of the level added
    // above.
    EXPECT_EQ(pop->redLabel()->string(), "Glutton's Temple");
    app().advance(0.35);
    EXPECT_FLOAT_EQ(pop->scaleX(), 1.0f);
    // The pop-up being fully grown does not release the map. It stays held until the touch that
    // closes it.
    EXPECT_TRUE(m->isEffectRunning());

    // The first touch closes it and goes no further.
    tapNode("WorldMapPanel/Grp2/Btn1");
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_FALSE(m->isEffectRunning());
    EXPECT_FALSE(m->entrance(2)->isVisible());
    EXPECT_FALSE(m->isFollowing());
    tapNode("WorldMapPanel/Grp2/Btn1");
    EXPECT_TRUE(m->entrance(2)->isVisible()) << "taps reach the map again";

    // The next entry plays nothing.
    WorldMapPanel* next = enterMenu();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isEffectRunning());
    EXPECT_TRUE(next->chapterGroup(3)->isVisible());
    app().advance(3);
    EXPECT_EQ(popUp(), nullptr);
}

TEST_F(WorldMap, AHardNextLevelShowsItsNoticeOnceAndNoChapterAnnouncement) {
    // All five levels are done, so the next one in line is 11001, the hard level.
    clearUpTo(3001);
    ASSERT_EQ(account()->getLevelProgress(), 3001);
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    WorldMapOpenUI* pop = popUp();
    ASSERT_NE(pop, nullptr);
    ASSERT_NE(pop->firstLabel(), nullptr);
    EXPECT_EQ(pop->firstLabel()->string(), zib::ResourceManager::instance().getLangData(536));
    EXPECT_EQ(pop->redLabel(), nullptr);
    // Written as the notice shows; with this record in the archive the second entry below shows
    // none.
    EXPECT_EQ(store()->getSimpleRecord("OpenChapter", "hardOpen"), 1);
    EXPECT_FALSE(m->isEffectRunning()) << "a notice does not hold the map";
    // Chapter 3 was opened by the same progress, but the hard notice takes the place of the
    // chapter check, so nothing marks it as announced. Its group shows all the same.
    EXPECT_FALSE(account()->hasOpenChapter(3)) << "no chapter check this entry";
    EXPECT_TRUE(m->chapterGroup(3)->isVisible());
    app().advance(0.5);
    tapNode("WorldMapPanel/Grp1/Btn1");
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_FALSE(m->entrance(1)->isVisible()) << "the touch that closes it goes no further";

    WorldMapPanel* next = enterMenu();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_FALSE(next->isEffectRunning());
    EXPECT_FALSE(account()->hasOpenChapter(3)) << "nor on a later one";
}

TEST_F(WorldMap, ChapterSevensPopUpLeadsToTheTrials) {
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->trialGroup()->isVisible());
    // Asked for directly, since the levels here end with chapter 3 and progress cannot reach
    // chapter 7.
    m->popPrompt(7, "", "");
    app().advance(0.4);
    ASSERT_NE(popUp(), nullptr);
    // This touch does two things: it closes the pop-up and, because the pop-up was chapter 7's,
    // starts the announcement of the trials.
    tapNode("WorldMapPanel/Grp1/Btn1");
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_TRUE(m->isFollowing()) << "the glide to the trial group";
    app().advance(1.25);
    EXPECT_FALSE(m->isFollowing());
    auto* name = dynamic_cast<skel::SkeletonNode*>(m->nameEffect());
    ASSERT_NE(name, nullptr);
    // The trials come after the eight chapters, so their name animation is number 9 on the same
    // banner.
    EXPECT_EQ(name->currentAnimationName(), "chapter9");
    EXPECT_EQ(name->position(), m->trialGroup()->position());
    app().advance(1.3);
    EXPECT_TRUE(m->trialGroup()->isVisible());
    WorldMapOpenUI* pop = popUp();
    ASSERT_NE(pop, nullptr);
    ASSERT_NE(pop->redLabel(), nullptr);
    EXPECT_EQ(pop->firstLabel()->string(), zib::ResourceManager::instance().getLangData(596));
    EXPECT_EQ(pop->redLabel()->string(), zib::ResourceManager::instance().getLangData(597));
    // The red text begins where the first one ends. The first starts at -150, so with a width of
    // 200 the red one would be at 50.
    EXPECT_EQ(pop->redLabel()->position().x, -150 + pop->firstLabel()->contentSize().width);
}

TEST_F(WorldMap, TheTrialGroupShowsOnceChapterSevenIsAnnouncedAndGlidesInOnAnOldArchive) {
    // Marked before the map is built, which then shows the trial group from the start and has
    // nothing to announce.
    account()->setOpenChapter(7);
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->trialGroup()->isVisible()) << "shown at once";
    EXPECT_FALSE(m->isFollowing());

    // An archive from before the trials has no trial times: this load makes
    // them, and the map glides to the trial group.
    zib::SaveDoc* base = store()->getCacheDoc(zib::DataCenter::G_BASE);
    ASSERT_NE(base, nullptr);
    base->RemoveMember("trialTimes");
    store()->setDirty(zib::DataCenter::G_BASE, true);
    ASSERT_TRUE(store()->flush(false));
    GameContext::switchToWelcomeScene(false);
    ASSERT_TRUE(run_->runUntilScene("WelcomeScene"));
    ASSERT_TRUE(GameContext::initDataBase(1));
    // Set because this load had to create the trial times, and it is what makes the next map
    // glide.
    ASSERT_TRUE(account()->wasTrialRecordCreated());
    WorldMapPanel* old = enterMenu();
    ASSERT_NE(old, nullptr);
    // Chapter 7 is still announced, which showed the group at once before. On the load that made
    // the trial times it waits for the end of the glide and the name animation instead.
    EXPECT_FALSE(old->trialGroup()->isVisible());
    EXPECT_TRUE(old->isFollowing());
    // The two stages one after the other: the 1.2 s glide, then the name animation.
    app().advance(1.25 + 1.3);
    EXPECT_TRUE(old->trialGroup()->isVisible());
    ASSERT_NE(popUp(), nullptr);
    EXPECT_EQ(popUp()->firstLabel()->string(), zib::ResourceManager::instance().getLangData(596));
}

TEST_F(WorldMap, ChapterOneIsNeverAnnounced) {
    // 1003 is still to be done, so the progress stays inside chapter 1.
    clearUpTo(1002);
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->isEffectRunning());
    EXPECT_FALSE(account()->hasOpenChapter(1));
    // A glide and a name animation together take less than about 2.55 s, so an announcement would
    // have shown its pop-up by now.
    app().advance(3);
    EXPECT_EQ(popUp(), nullptr);
}

TEST_F(WorldMap, ANameAnimationThatNeverEndsOrIsMissingDoesNotLockTheMap) {
    clearUpTo(2001);
    WorldMapPanel* m = enterMenu();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->isEffectRunning());
    // Frozen: the animation never completes; the cap ends it 5 s in.
    auto* name = dynamic_cast<skel::SkeletonNode*>(m->nameEffect());
    ASSERT_NE(name, nullptr);
    // With a time scale of 0 the animation stands still and never reports its end, so the time
    // limit alone can move the announcement on.
    name->setTimeScale(0);
    // The glide's 1.2 s and the 5 s cap make about 6.2 s. This stops at 6.05 s, before the cap,
    // and the 0.3 s below reach 6.35 s, after it.
    app().advance(1.25 + 4.8);
    EXPECT_EQ(popUp(), nullptr);
    app().advance(0.3);
    ASSERT_NE(popUp(), nullptr);
    EXPECT_FALSE(name->isVisible());
    tapNode("WorldMapPanel/Grp1/Btn1");
    EXPECT_FALSE(m->isEffectRunning());

    // A banner without the chapter's animation: the pop-up comes at once.
    name->setTimeScale(1);
    // Gives the banner a skeleton from another picture, which has no "chapter2" animation to play.
    name->setSkeletonData(zib::ResourceManager::instance().getSkeletonData("explore", -1, 0));
    m->showOpenEffect(2);
    // No time passes between the call and this check: with nothing to play, the pop-up is made
    // within showOpenEffect() itself.
    ASSERT_NE(popUp(), nullptr);
    EXPECT_EQ(popUp()->chapter(), 2);
    EXPECT_EQ(app().countLog("no name animation chapter2: the announcement goes on without it"),
              1u);
}

}  // namespace
