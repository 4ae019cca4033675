// The game context: the scene switches through the loading view, the save on
// a switch, opening archives, the shared overlays, the control layout, the
// version check and the clock; and the back key of the title and the menu.
#include "app/game_context.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "account/global_info.h"
#include "app/app_fixture.h"
#include "app/menu_scene.h"
#include "app/welcome_scene.h"
#include "data/game_options.h"
#include "data/package_loader.h"
#include "engine/base/ref_containers.h"
#include "engine/base/ref_value.h"
#include "engine/core/scene.h"
#include "engine/net/curl_transport.h"
#include "engine/net/http_client.h"
#include "gui/action_caster.h"
#include "gui/button.h"
#include "gui/cast_layer.h"
#include "gui/input_layer.h"
#include "gui/joystick_pad.h"
#include "gui/pop_ui_layer.h"
#include "gui/shield_layer.h"
#include "gui/tips_ui_layer.h"
#include "platform/net_call.h"
#include "platform/server_config.h"
#include "save/failing_vfs.h"
#include "save/local_storage.h"
#include "save/save_fixture.h"
#include "save/user_key.h"
#include "screens/meta/save_panel.h"
#include "screens/meta/welcome_layer.h"
#include "screens/meta/world_map_panel.h"
#include "world/game_scene.h"
#include "world/plot_manager.h"

namespace {

using app_test::AppRun;
using zib::GameContext;

// Drops the frame numbers, so that the order of the percentages can be compared as one list.
std::vector<int> values(const std::vector<AppRun::Progress>& progress) {
    std::vector<int> out;
    for (const auto& p : progress) out.push_back(p.value);
    return out;
}

void touchArchive() {
    zib::DataCenter::instance()->setGlobalBase("testMark", eng::Value(1));
}

// Only a true mark counts, so an entry left in the map with a false mark reads as saved.
bool archiveDirty() {
    for (const auto& [key, mark] : zib::DataCenter::instance()->getDirtyMap())
        if (mark) return true;
    return false;
}

TEST(SceneSwitch, EverySwitchRunsThreeStepsAFrameApartThenFadesIn) {
    struct Case {
        const char* target;
        int loadType;
        float fade;
    };
    const Case cases[] = {
        {"WelcomeScene", GameContext::LOAD_WELCOME, 0.1f},
        {"MenuScene", GameContext::LOAD_MENU, 0.1f},
        {"BattleScene", GameContext::LOAD_BATTLE, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        AppRun run;
        ASSERT_TRUE(run.toMenu());
        if (c.loadType == GameContext::LOAD_WELCOME)
            GameContext::switchToWelcomeScene(false);
        else if (c.loadType == GameContext::LOAD_MENU)
            GameContext::switchToMenuScene(1);
        else
            GameContext::switchToBattleScene(101, true, false, 0, false);
        // The flag is up as soon as the switch call returns, before any frame has run.
        EXPECT_TRUE(GameContext::isLoadingView);
        AppRun::Switch trace = run.traceSwitch(c.target);
        // The size is asserted next because the loop below reads entries by index.
        EXPECT_EQ(values(trace.progress), (std::vector<int>{1, 10, 50, 85, 100}));
        ASSERT_EQ(trace.progress.size(), 5u);
        // Each step waits its 0.01 s, so a frame is drawn between steps.
        for (size_t i = 2; i < 4; ++i)
            EXPECT_GT(trace.progress[i].frame, trace.progress[i - 1].frame);
        EXPECT_EQ(trace.fadeTo, c.target);
        EXPECT_FLOAT_EQ(trace.fade, c.fade);
        EXPECT_TRUE(run.inPlace(c.target));
        // The flag, the view's pointer and the current scene are checked together: once the target
        // is in place, nothing of the loading view may be left for the next switch to find.
        EXPECT_FALSE(GameContext::isLoadingView);
        EXPECT_EQ(GameContext::loadingView_, nullptr);
        EXPECT_EQ(GameContext::curScene, run.engine().runningScene());
    }
}

TEST(SceneSwitch, ABattleViewWithItsPanelWaitsForThePackageLoader) {
    for (bool panel : {true, false}) {
        SCOPED_TRACE(panel ? "with the loading panel" : "without it");
        AppRun run;
        ASSERT_TRUE(run.toMenu());
        // The second argument asks for the loading panel. With it, 100 comes in a later frame than
        // 85, when the loader calls endLoadingView. Without it, both come in the same frame.
        GameContext::switchToBattleScene(101, panel, false, 0, false);
        std::vector<AppRun::Progress> p = run.recordProgressUntil("BattleScene");
        ASSERT_EQ(values(p), (std::vector<int>{1, 10, 50, 85, 100}));
        if (panel)
            EXPECT_GT(p[4].frame, p[3].frame) << "the view waits for endLoadingView";
        else
            EXPECT_EQ(p[4].frame, p[3].frame) << "the view ends with its last step";
    }
}

TEST(SceneSwitch, EndLoadingViewWithoutAViewIsHarmless) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    // No switch is under way, so the call has no view to end and must leave the flag down.
    GameContext::endLoadingView();
    EXPECT_FALSE(GameContext::isLoadingView);
    // A battle load leaves the loader's finish handler set: the next menu
    // load calls it after its own view has ended.
    ASSERT_TRUE(run.toBattle(101));
    GameContext::switchToMenuScene(1);
    ASSERT_TRUE(run.runUntilScene("MenuScene"));
    // Extra frames give a late call of the old finish handler time to show itself.
    run.app().step(5);
    EXPECT_TRUE(run.inPlace("MenuScene"));
    // One switch is the way to the first menu and one is the switch above. A third would mean that
    // the old handler had started the menu again.
    EXPECT_EQ(run.app().countLog("scene: LoadingLayer -> MenuScene"), 2u);
}

// Lambdas without captures convert to plain function pointers, so each row of the table can carry
// its own switch.
TEST(SceneSwitch, TheFirstTitleNeitherTidiesNorSavesAndLaterSwitchesSave) {
    struct Case {
        const char* what;
        void (*switchScene)();
        bool saves;
    };
    const Case cases[] = {
        {"first start", [] { GameContext::switchToWelcomeScene(true); }, false},
        {"back to the title", [] { GameContext::switchToWelcomeScene(false); }, true},
        {"the menu again", [] { GameContext::switchToMenuScene(1); }, true},
        {"a battle", [] { GameContext::switchToBattleScene(101, false, false, 0, false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppRun run;
        ASSERT_TRUE(run.toMenu());
        touchArchive();
        c.switchScene();
        // This is read before any frame has run, so the save must happen inside the switch call
        // itself and not in one of the loading steps.
        EXPECT_EQ(!archiveDirty(), c.saves);
        EXPECT_EQ(GameContext::menuScene_, c.saves ? nullptr : GameContext::menuScene_);
        // The switch has only begun; these frames let it go on before the run is destroyed.
        run.app().step(30);
    }
}

TEST(Archive, ASecondArchiveBuildsAfreshButKeepsTheGameScheduler) {
    AppRun run;
    ASSERT_TRUE(run.toMenu(1));
    eng::Scheduler* game = GameContext::gameScheduler;
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(run.engine().scheduler().isUpdateScheduled(game));
    // The count is read as a starting point because earlier openings have already raised it; only
    // the one further init is checked.
    const int inits = zib::PlotManager::instance()->initCount();
    // A chapter picked in the first archive must not carry over to the second, where -1 stands for
    // none picked.
    zib::WorldMapPanel::selectedChapter = 4;

    ASSERT_TRUE(GameContext::initDataBase(2));
    EXPECT_EQ(GameContext::curSave_, 2);
    EXPECT_TRUE(GameContext::isInitSaveData_);
    // The same scheduler object must stay, since objects hold pointers to it and the root
    // scheduler steps it. The story manager and the chosen chapter, by contrast, start again.
    EXPECT_EQ(GameContext::gameScheduler, game);
    EXPECT_EQ(GameContext::rootScheduler, &run.engine().scheduler());
    EXPECT_EQ(zib::PlotManager::instance()->initCount(), inits + 1);
    EXPECT_EQ(zib::WorldMapPanel::selectedChapter, -1);

    // Still stepped by the root, once per frame.
    auto* node = eng::Node::create();
    node->setScheduler(game);
    int calls = 0;
    game->schedule([&calls](float) { ++calls; }, node, 0, false, "count");
    run.app().step(2);
    // Two frames pass before the count is taken, then three more must give exactly three calls. A
    // game scheduler entered twice at the root would give six, and one that was dropped would give
    // none.
    const int before = calls;
    run.app().step(3);
    EXPECT_EQ(calls - before, 3);
    // The callback writes to a local of this test through a reference, so it is taken off before
    // the local goes.
    game->unscheduleAll(node);
}

// The stories an archive has played are its own, read when it opens: a
// record of value 1 is played, any other value or none is not.
TEST(Archive, ThePlayedStoriesAreThoseOfTheOpenArchive) {
    AppRun run;
    ASSERT_TRUE(run.toTitle());
    zib::PlotManager* plots = zib::PlotManager::instance();
    ASSERT_TRUE(GameContext::initDataBase(1));
    // Story 3 gets the value 1 and story 4 the value 0, while story 5 gets no record. Only story 3
    // may count as played once the archive is read again.
    zib::DataCenter::instance()->setPlot(3, 1, 0);
    zib::DataCenter::instance()->setPlot(4, 0, 0);
    // The records must be in the file before the switch to the second archive, as the later
    // reopening reads them from there.
    ASSERT_TRUE(zib::DataCenter::instance()->flush(false));
    EXPECT_FALSE(plots->isPloted(3)) << "read when the archive opens";

    // Archive 2 has no record of story 3, so the played list must be replaced on opening and not
    // added to.
    ASSERT_TRUE(GameContext::initDataBase(2));
    EXPECT_FALSE(plots->isPloted(3));
    ASSERT_TRUE(GameContext::initDataBase(1));
    EXPECT_TRUE(plots->isPloted(3));
    EXPECT_FALSE(plots->isPloted(4));
    EXPECT_FALSE(plots->isPloted(5));
    // Closing empties the list as well, so a question asked between two archives gets no answer
    // from the last one.
    ASSERT_TRUE(zib::DataCenter::instance()->closeDB());
    EXPECT_FALSE(plots->isPloted(3)) << "nothing of a closed archive";
}

// Nothing one game leaves in the context reaches the next game of the
// process: its account, archive, flags, configuration and the Java side's
// answers are back at their starting values once its engine has ended.
TEST(Archive, TheSecondGameOfAProcessStartsFromAFreshContext) {
    {
        AppRun first;
        ASSERT_TRUE(first.toMenu(2));
        // Each field gets a value other than its starting one, so that a field the reset passes
        // over shows. verifiedLevel, for example, starts at -1 and is set to 2.
        GameContext::multyAccount = 1;
        GameContext::accountId = "player_7";
        GameContext::IMSI = 3;
        GameContext::verifiedLevel = 2;
        GameContext::checkVerfied = 1;
        GameContext::versionDes = "v2.0";
        GameContext::deviceVersion = "phone";
        GameContext::curLevel_ = 101;
        for (bool* flag :
             {&GameContext::isPloting, &GameContext::isLockCamera, &GameContext::isStopMobMove,
              &GameContext::isDelayCreateMob, &GameContext::isHideSkillBtns_,
              &GameContext::isDieGuide, &GameContext::giftFlag, &GameContext::isDoubleMoney,
              &GameContext::isIphoneX_, &GameContext::isWaitingFlush_})
            *flag = true;
        // These checks prove that there was something to reset: an archive was open and its
        // managers existed.
        EXPECT_EQ(GameContext::curSave_, 2);
        EXPECT_TRUE(GameContext::isInitSaveData_);
        EXPECT_NE(GameContext::globalInfo, nullptr);
        EXPECT_NE(GameContext::bagMgr, nullptr);
    }

    EXPECT_EQ(GameContext::curSave_, 0);
    EXPECT_EQ(GameContext::multyAccount, 0);
    EXPECT_EQ(GameContext::accountId, "");
    EXPECT_EQ(GameContext::IMSI, 0);
    EXPECT_EQ(GameContext::verifiedLevel, -1);
    EXPECT_EQ(GameContext::checkVerfied, 0);
    EXPECT_EQ(GameContext::versionDes, "");
    EXPECT_EQ(GameContext::deviceVersion, "");
    EXPECT_EQ(GameContext::curLevel_, 0);
    for (bool flag :
         {GameContext::isPloting, GameContext::isLockCamera, GameContext::isStopMobMove,
          GameContext::isDelayCreateMob, GameContext::isHideSkillBtns_, GameContext::isDieGuide,
          GameContext::giftFlag, GameContext::isDoubleMoney, GameContext::isIphoneX_,
          GameContext::isWaitingFlush_, GameContext::isInitSaveData_, GameContext::isLoadingView})
        EXPECT_FALSE(flag);
    EXPECT_EQ(GameContext::globalInfo, nullptr);
    EXPECT_EQ(GameContext::charInfo, nullptr);
    EXPECT_EQ(GameContext::bagMgr, nullptr);
    EXPECT_EQ(GameContext::petMgr, nullptr);
    EXPECT_EQ(GameContext::curScene, nullptr);
    EXPECT_EQ(GameContext::gameScheduler, nullptr);
    // This one pointer is meant to stay, unlike the others above, which must be null.
    EXPECT_NE(GameContext::dataCenter, nullptr) << "the save database lives for the process";

    // The second game's archive 1 is a file of no account.
    AppRun second;
    ASSERT_TRUE(second.toMenu(1));
    // Both names hold only the archive's number. The first game had set multyAccount and
    // accountId, and neither may leave a trace here, or the second game would look for its archive
    // and its keys under the wrong names.
    EXPECT_EQ(zib::DataCenter::getDBName(1), "ZibFight1.db");
    EXPECT_EQ(zib::wrapUserkey("Gold", true, true), "Gold1");
}

TEST(Archive, AnArchiveThatCannotBeOpenedIsNotEnteredAndTheTitleShowsAnAlert) {
    AppRun run;
    ASSERT_TRUE(run.toTitle());
    // A folder where the archive's file should be: the store cannot open it.
    std::filesystem::create_directories(zib::DataCenter::getWritableDBPath() +
                                        zib::DataCenter::getDBName(1));
    // First the context itself is asked, then the same archive is chosen on the save panel, as a
    // player would do it. The first shows the refusal, the second that the title stays and tells
    // the player.
    EXPECT_FALSE(GameContext::initDataBase(1));
    EXPECT_FALSE(GameContext::isInitSaveData_);

    auto* scene = dynamic_cast<zib::WelcomeScene*>(run.engine().runningScene());
    ASSERT_NE(scene, nullptr);
    scene->getWelcomeLayer()->getSavePanel()->selectArchive(1, false);
    run.app().step(30);
    EXPECT_TRUE(run.inPlace("WelcomeScene"));
    EXPECT_NE(run.app().find("SimpleAlertPanel"), nullptr);
}

TEST(Archive, AnArchiveThatCannotStoreItsChangesStaysTheOpenOneUntilItCan) {
    AppRun run;
    ASSERT_TRUE(run.toMenu(1));
    // addMoney takes a difference, so the present balance is subtracted to reach exactly 777
    // whatever the archive started with.
    ASSERT_TRUE(
        GameContext::globalInfo->addMoney(777 - GameContext::globalInfo->getMoney(), 0, false));
    const std::string path = zib::DataCenter::getWritableDBPath() + zib::DataCenter::getDBName(1);
    {
        // A second connection to the same file holds SQLite's exclusive lock, so the game cannot
        // write archive 1. Opening archive 2 has to save archive 1 first and therefore fails.
        save_test::RawArchive locker(path);
        ASSERT_TRUE(locker.exec("BEGIN EXCLUSIVE;"));
        EXPECT_FALSE(GameContext::initDataBase(2));
        // Had the number already moved to 2, the keys of the archive still open would be built for
        // the wrong one.
        EXPECT_EQ(GameContext::curSave_, 1) << "its keys stay its own";
        EXPECT_TRUE(GameContext::isInitSaveData_);
        EXPECT_TRUE(zib::DataCenter::instance()->isArchiveOpen());
        // The rollback gives up the lock and changes nothing in the file.
        ASSERT_TRUE(locker.exec("ROLLBACK;"));
    }
    ASSERT_TRUE(GameContext::initDataBase(1));
    // The 777 was never stored while the lock was held, so finding it after the reopening shows
    // that the refused switch kept the change and the next one saved it.
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 777);
}

// The alerts of the feedback caster now on screen.
size_t alertsShown() {
    // Adds one for each child with the alert's name. Without a cast layer the count is 0.
    size_t n = 0;
    if (eng::Node* layer = GameContext::getCastLayer())
        for (eng::Node* child : layer->children()) n += child->name() == "SimpleAlertPanel";
    return n;
}

// A content root with the shell's language texts (the save alert's among them).
app_test::ContentDir& savingContent() {
    // Both statics are set up on the first call only, so the language texts are written once and
    // the folder is shared by the tests that ask for it.
    static app_test::ContentDir content;
    static const bool written = (content.writeLanguage(app_test::shellTexts()), true);
    (void)written;
    return content;
}

// A file the game can read but not write (read-only, as SQLite opens a file
// the system does not let it write) once opened as usual: every later save
// of the session was lost. Now the opening tries a write.
TEST(Archive, AReadOnlyArchiveIsNotEnteredAndTheTitleShowsAnAlert) {
    // The storage is declared before the run, so it is destroyed after it and is still there when
    // the run closes its store.
    save_test::FailingVfs storage;
    AppRun run({.content = savingContent().path()});
    ASSERT_TRUE(run.toTitle());
    // Opening and closing the archive once creates a valid file, so the later refusal comes from
    // the read-only storage and not from a missing archive. Its rows are kept to compare with at
    // the end.
    ASSERT_TRUE(GameContext::initDataBase(1));
    ASSERT_TRUE(zib::DataCenter::instance()->closeDB());
    const std::string path = zib::DataCenter::getWritableDBPath() + zib::DataCenter::getDBName(1);
    const auto stored = save_test::RawArchive(path).rows();

    storage.setReadOnly(true);
    auto* scene = dynamic_cast<zib::WelcomeScene*>(run.engine().runningScene());
    ASSERT_NE(scene, nullptr);
    scene->getWelcomeLayer()->getSavePanel()->selectArchive(1, false);
    run.app().step(30);
    EXPECT_TRUE(run.inPlace("WelcomeScene"));
    EXPECT_FALSE(zib::DataCenter::instance()->isArchiveOpen());
    // The archive must be refused when it is chosen, with one alert, and not later at the first
    // save that fails.
    EXPECT_EQ(alertsShown(), 1u);
    EXPECT_EQ(run.app().textOf(run.app().findNode("SimpleAlertPanel/Txt1")),
              "存档无法打开（" + std::to_string(zib::DataCenter::WRITE_FAILED) + "）")
        << "why it did not open";
    storage.setReadOnly(false);
    // The trial write must leave nothing behind: the rows are the same as before the attempt.
    EXPECT_EQ(save_test::RawArchive(path).rows(), stored);
}

// A disk that fills during play: the player is told once, the stored
// documents stay whole, and the changes are saved once there is room.
TEST(Archive, AFullDiskInPlayShowsOneAlertAndTheChangesAreSavedWhenRoomReturns) {
    save_test::FailingVfs storage;
    AppRun run({.content = savingContent().path()});
    ASSERT_TRUE(run.toMenu(1));
    const std::string path = zib::DataCenter::getWritableDBPath() + zib::DataCenter::getDBName(1);
    // Taken before the disk fills, these rows are what the file must still hold after both failed
    // saves.
    const auto stored = save_test::RawArchive(path).rows();
    zib::DataCenter* dc = zib::DataCenter::instance();

    storage.setFull(true);
    ASSERT_TRUE(
        GameContext::globalInfo->addMoney(4321 - GameContext::globalInfo->getMoney(), 0, false));
    dc->updateData(0);
    // A failed flush returns false and keeps the changes marked, which is what lets a later flush
    // write them.
    EXPECT_FALSE(dc->flush(false));
    run.app().step(2);
    EXPECT_EQ(alertsShown(), 1u);
    EXPECT_EQ(run.app().countLog("alert: " + app_test::shellTexts().at(900)), 1u);
    // A second change and a second failed save follow while the disk is still full. The alert
    // count must stay at 1, so the player is not told at each attempt.
    dc->setGlobalBase("nick", eng::Value("Kept"));
    EXPECT_FALSE(dc->flush(false));
    run.app().step(2);
    EXPECT_EQ(alertsShown(), 1u) << "told once";
    EXPECT_EQ(save_test::RawArchive(path).rows(), stored) << "the old documents are whole";

    storage.setFull(false);
    // One flush after room returns must write both changes: the money from before the first
    // failure and the name from before the second.
    ASSERT_TRUE(dc->flush(false));
    const std::string base = save_test::RawArchive(path).rows()["G_Base"];
    // The money is stored as a text inside the document, so the number is looked for between
    // quotation marks.
    EXPECT_NE(base.find("\"money\":\"4321\""), std::string::npos) << base;
    EXPECT_NE(base.find("\"nick\":\"Kept\""), std::string::npos) << base;
}

// The host's exit: the store is closed even when the last save fails, and
// no alert is shown to a player who has left.
TEST(Archive, ShutdownClosesTheStoreWhenTheLastSaveFails) {
    save_test::FailingVfs storage;
    AppRun run({.content = savingContent().path()});
    ASSERT_TRUE(run.toMenu(1));
    // The disk fills before the change is made, so the save inside shutdown() is certain to have
    // something to write and to fail.
    storage.setFull(true);
    zib::DataCenter::instance()->setGlobalBase("nick", eng::Value("Lost"));
    // The log is emptied so that the counts below cover the shutdown alone.
    run.app().clearLog();
    GameContext::shutdown();
    // Both the low-level store and the data center must report the archive closed; one of them
    // left open would keep the file in use after the host has gone.
    EXPECT_EQ(zib::localStorageState(), zib::kStoreClosed);
    EXPECT_FALSE(zib::DataCenter::instance()->isArchiveOpen());
    EXPECT_EQ(run.app().countLog("alert:"), 0u);
    EXPECT_EQ(run.app().countLog("leaving with"), 1u);
}

TEST(Overlays, SharedLayersAreMadeOnceAndMoveEmptiedIntoTheNewScene) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    eng::Node* panels = GameContext::getPanelUILayer(false);
    zib::PopUILayer* pops = GameContext::getPopUILayer();
    zib::TipsUILayer* tips = GameContext::getTipsUILayer();
    zib::CastLayer* cast = GameContext::getCastLayer();
    eng::Scene* menu = run.engine().runningScene();
    // The numbers set who covers whom: panels lie lowest at 20, pop-ups above them at 30, tips at
    // 50, and the feedback at 55 on top.
    for (auto [layer, z] :
         {std::pair<eng::Node*, int>{panels, 20}, {pops, 30}, {tips, 50}, {cast, 55}}) {
        EXPECT_EQ(layer->parent(), menu);
        EXPECT_EQ(layer->localZOrder(), z);
    }
    // One panel and one plain node are put in, so that the two layers have something to lose at
    // the switch.
    ASSERT_NE(GameContext::openPanel(15, "", -1, nullptr, true), nullptr);
    pops->addChild(eng::Node::create());
    EXPECT_EQ(panels->childCount(), 1u);

    ASSERT_TRUE(run.toBattle(101));
    // The pointers are compared with those taken in the menu. They must be the same objects under
    // a new parent, so the layers have to outlive the scene they were first added to.
    EXPECT_EQ(GameContext::getPanelUILayer(false), panels);
    EXPECT_EQ(GameContext::getPopUILayer(), pops);
    EXPECT_EQ(panels->parent(), GameContext::battleScene);
    EXPECT_EQ(pops->parent(), GameContext::battleScene);
    EXPECT_EQ(panels->childCount(), 0u) << "panels never survive a scene switch";
    EXPECT_EQ(pops->childCount(), 0u);
}

// A target of the game scheduler that counts its frames, as the battle
// world's objects would.
struct GameTicker {
    GameTicker() {
        target = eng::RefValue::create(eng::Value(0));
        // The ticker holds its own reference to the target, which the destructor gives back;
        // without it the object could go while the scheduler still knows it as a target.
        target->retain();
        // The interval 0 calls the lambda on every frame the target is not paused. The lambda
        // holds this ticker's address, so a ticker must stay where it was made.
        GameContext::gameScheduler->schedule([this](float) { ++ticks; }, target, 0, false, "t");
    }
    // The callback is removed before the target is released, as it would otherwise write to a
    // ticker that no longer exists. The scheduler pointer is tested because it is null once a game
    // has ended.
    ~GameTicker() {
        if (GameContext::gameScheduler) GameContext::gameScheduler->unscheduleAll(target);
        target->release();
    }
    bool paused() const { return GameContext::gameScheduler->isTargetPaused(target); }
    eng::RefValue* target = nullptr;
    int ticks = 0;
};

TEST(BattlePause, AlwaysPausesTheFlagOnlyAddsTheBackgroundAndResumeUndoesTheLatestSet) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    ASSERT_TRUE(run.toBattle(101));
    zib::BattleScene* battle = GameContext::battleScene;
    GameTicker unit;
    run.app().step(2);
    ASSERT_GT(unit.ticks, 0);

    // With false the battle and the scheduler's targets stop, but no background is laid over the
    // scene.
    battle->battlePause(false);
    EXPECT_TRUE(battle->isPaused());
    EXPECT_TRUE(unit.paused());
    EXPECT_EQ(battle->getChildByName("pauseBack"), nullptr);
    // The hero's death, then the pause panel: both with the background.
    battle->battlePause(true);
    battle->battlePause(true);
    auto* back = dynamic_cast<eng::ColorLayer*>(battle->getChildByName("pauseBack"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->localZOrder(), 11);
    EXPECT_EQ(back->color(), (eng::Color3B{255, 255, 255}));
    // An opacity of 100 out of 255 leaves the battle visible through the white layer.
    EXPECT_EQ(back->opacity(), 100);
    size_t backs = 0;
    for (eng::Node* c : battle->children()) backs += c->name() == "pauseBack";
    // Two pauses asked for the background, and still only one may be there, or a single resume
    // would leave the other on the screen.
    EXPECT_EQ(backs, 1u);
    const int frozen = unit.ticks;
    run.app().step(5);
    EXPECT_EQ(unit.ticks, frozen);

    // One resume ends all three pauses: they are not counted, so a caller must not expect the
    // battle to stay stopped on account of an earlier pause.
    battle->battleResume();
    EXPECT_FALSE(battle->isPaused());
    EXPECT_FALSE(unit.paused());
    EXPECT_EQ(battle->getChildByName("pauseBack"), nullptr);
    run.app().step(2);
    // The ticks go on from where they froze. Two frames give two ticks, and the five missed while
    // paused are not made up.
    EXPECT_EQ(unit.ticks, frozen + 2);
}

TEST(BattlePause, LeavingAPausedBattleResumesTheGameScheduler) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    ASSERT_TRUE(run.toBattle(101));
    GameTicker unit;
    GameContext::gameScene->battlePause(true);
    ASSERT_TRUE(unit.paused());
    GameContext::switchToMenuScene(1);
    // This is read right after the switch call, so the resume happens there and not when the
    // battle scene is destroyed. The game scheduler is shared, and a pause left in force would
    // reach targets outside the battle.
    EXPECT_FALSE(unit.paused());
    ASSERT_TRUE(run.runUntilScene("MenuScene"));
}

TEST(BattlePause, ASalesOfferInABattlePausesItAndItsCloseResumesIt) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    ASSERT_TRUE(run.toBattle(101));
    GameTicker unit;
    // This offer lays a shadow layer over the battle and pauses it. There is no "pauseBack" node,
    // since the offer brings its own cover.
    GameContext::payRequest(7, 0);
    ASSERT_NE(GameContext::salesShadowLayer_, nullptr);
    EXPECT_TRUE(GameContext::battleScene->isPaused());
    EXPECT_TRUE(unit.paused());
    EXPECT_EQ(GameContext::battleScene->getChildByName("pauseBack"), nullptr);
    GameContext::payClose(false, -1);
    EXPECT_FALSE(GameContext::battleScene->isPaused());
    EXPECT_FALSE(unit.paused());
    // A revive offer shows no overlay and pauses nothing.
    GameContext::payRequest(4, 0);
    EXPECT_FALSE(unit.paused());
}

TEST(Overlays, TheShieldAndTheDebugPanelComeAndGo) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    // The arguments are the z order, whether to take the shield away, and the opacity. The first
    // call therefore makes a shield at 1500 with opacity 120, and the next, with true, removes it.
    GameContext::enterShield(1500, false, 120);
    ASSERT_NE(GameContext::shieldLayer_, nullptr);
    EXPECT_EQ(GameContext::shieldLayer_->localZOrder(), 1500);
    EXPECT_EQ(GameContext::shieldLayer_->opacity(), 120);
    GameContext::enterShield(1500, true, 0);
    // The pointer is checked as well as the scene tree, because a pointer left set would make a
    // later call work on a layer that has gone.
    EXPECT_EQ(GameContext::shieldLayer_, nullptr);
    EXPECT_EQ(run.app().find("ShieldLayer"), nullptr);

    GameContext::openDebugPanel(true);
    ASSERT_NE(run.app().find("DebugPanel"), nullptr);
    EXPECT_EQ(GameContext::debugPanel_->localZOrder(), GameContext::Z_DEBUG);
    GameContext::openDebugPanel(false);
    EXPECT_EQ(run.app().find("DebugPanel"), nullptr);
}

TEST(InputConfig, OnlyAWholeLayoutIsStoredAndAMalformedOneIsRewritten) {
    // Each map entry goes from a slot, 1 to 4, to the digit it should hold. The layout is a text
    // of four digits, one for each slot.
    struct Case {
        const char* stored;  // nullptr: nothing stored
        std::map<int, int> slots;
        const char* after;  // stored afterwards; nullptr: still nothing
        const char* layout;
    };
    // From "1234", the entry {4, 5} changes the last digit and gives "1235"; {1, 3} with {3, 1}
    // swaps two digits and gives "3214". The first three slots must hold 1, 2 and 3 once each, and
    // the fourth 4 or 5. A change that breaks this is refused as a whole and the old layout stays.
    // "abcd" with {4, 5} shows the order: the default replaces the malformed text first, then the
    // change is applied.
    const Case cases[] = {
        {nullptr, {}, nullptr, "1234"},      // an empty map never writes
        {"1234", {{1, 0}}, "1234", "1234"},  // 0 keeps the slot
        {"1234", {{4, 5}}, "1235", "1235"},
        {"1234", {{1, 3}, {3, 1}}, "3214", "3214"},
        {nullptr, {{1, 3}, {2, 1}, {3, 2}, {4, 5}}, "3125", "3125"},
        {"1234", {{1, 2}}, "1234", "1234"},   // jump twice, attack nowhere: refused
        {"1234", {{4, 6}}, "1234", "1234"},   // no joystick kind 6
        {"1234", {{2, 12}}, "1234", "1234"},  // two digits would shift the slots
        {"1234", {{1, -3}, {5, 2}}, "1234", "1234"},
        // Malformed stored layouts are read, and stored again, as the default.
        {"12", {}, "1234", "1234"},
        {"1114", {}, "1234", "1234"},
        {"abcd", {{4, 5}}, "1235", "1235"},
        {"123456", {}, "1234", "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.stored ? c.stored : "(none)") << ", " << c.slots.size() << " slots");
        AppRun run;
        eng::Preferences& prefs = run.engine().preferences();
        if (c.stored) prefs.setString("JPCfg", c.stored);
        GameContext::updateInputUIConfig(c.slots, true);
        // Having nothing stored is different from having the default stored, so a null here asks
        // that the key is still absent.
        if (c.after)
            EXPECT_EQ(prefs.getString("JPCfg", "(none)"), c.after);
        else
            EXPECT_FALSE(prefs.contains("JPCfg"));
        // The layout read back is a full one in every case, also when nothing is stored and the
        // default has to be given.
        EXPECT_EQ(GameContext::getInputUIConfig(), c.layout);
    }
}

TEST(InputConfig, AChangedLayoutRebuildsTheBattleControlsWhenAskedTo) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    ASSERT_TRUE(run.toBattle(101));
    zib::InputLayer* controls = GameContext::battleScene->getInputLayer();
    ASSERT_NE(controls, nullptr);
    ASSERT_NE(controls->dashButton(), nullptr);
    const auto& slots = zib::InputLayer::slotPositions();
    // The layout becomes "3214", which puts the dash button, digit 3, in the first slot and the
    // attack button, digit 1, in the third. The positions are indexed from 0, hence slots[0] and
    // slots[2].
    GameContext::updateInputUIConfig({{1, 3}, {3, 1}}, true);
    EXPECT_EQ(controls->dashButton()->position(), slots[0]);
    EXPECT_EQ(controls->attackButton()->position(), slots[2]);
    GameContext::updateInputUIConfig({{4, 5}}, false);  // stored, not laid out
    EXPECT_FALSE(controls->pad()->isFloating());
    // The stored layout already ends in 5 while the pad on screen has not changed: with false the
    // new layout is kept for later and the present controls stay as they are.
    EXPECT_EQ(GameContext::getInputUIConfig(), "3215");
}

TEST(VersionCheck, SendsTheChannelAndTheVersionFromOneCharacterBeforeItsFirstDot) {
    struct Case {
        const char* ver;
        const char* sent;
    };
    // In "v1.2.3" the first dot is at index 2, so the text sent starts at index 1 and loses the
    // "v". The same rule turns "10.2.1" into "0.2.1", so a major version of two digits loses its
    // first. With no dot, or with a dot at the very start, the whole text is sent.
    const Case cases[] = {
        {"1.2.3", "quvo|1.2.3"}, {"v1.2.3", "quvo|1.2.3"}, {"10.2.1", "quvo|0.2.1"},
        {"100", "quvo|100"},     {".5", "quvo|.5"},        {"", "quvo|"},
    };
    for (const Case& c : cases) {
        GameContext::channelDes = "quvo";
        GameContext::versionDes = c.ver;
        EXPECT_EQ(GameContext::versionCheckArgs(), c.sent) << c.ver;
    }
    // The channel and the version are static, so they are reset for the tests that follow.
    app_test::resetConfiguration();
}

TEST(VersionCheck, ReplySetsTheStateOnlyWhenItHoldsAnIntegerState) {
    struct Case {
        int code;
        const char* reply;
        int state;
    };
    // No reply in the table carries 7, so finding it afterwards means the state was left alone and
    // not set to the same value by chance.
    const int before = 7;
    // Any code other than success gives -1 without reading the reply. With code 0 only an integer
    // "state" in a JSON object counts: the text "1", the fraction 1.5, an array or a missing key
    // leave the state as it was.
    const Case cases[] = {
        {1, "", -1},
        {0, R"({"state":1})", 1},
        {0, R"({"state":-1,"msg":"old"})", -1},
        {0, R"({"state":3})", 3},
        {0, "not json", before},
        {0, "[1,2]", before},
        {0, R"({"msg":"no state"})", before},
        {0, R"({"state":"1"})", before},
        {0, R"({"state":1.5})", before},
    };
    for (const Case& c : cases) {
        GameContext::versionCheckState = before;
        GameContext::onVersionCheck(c.code, c.reply);
        EXPECT_EQ(GameContext::versionCheckState, c.state) << c.code << " " << c.reply;
    }
    // Without "versionCheck" "1" nothing is asked and the check has passed.
    GameContext::versionCheckFlag = "0";
    GameContext::versionCheckState = 0;
    // The state starts at 0, so the 1 must come from this call, which passes the check at once
    // without a request.
    GameContext::versionCheck();
    EXPECT_EQ(GameContext::versionCheckState, 1);
    app_test::resetConfiguration();
}

TEST(VersionCheck, AFailedCheckKeepsTheTitleClosedAndIsSentAgainOnATap) {
    app_test::ContentDir content;
    content.writeGameConfig({{"versionCheck", "1"}, {"ver", "1.0.3"}, {"channelDes", "quvo"}});
    content.writeLanguage(app_test::shellTexts());
    eng_testing::HeadlessOptions options;
    options.content = content.path();
    AppRun run(options);
    ASSERT_TRUE(run.toTitle());
    // No game server is configured: the request fails.
    EXPECT_EQ(GameContext::versionCheckState, -1);
    auto* scene = dynamic_cast<zib::WelcomeScene*>(run.engine().runningScene());
    ASSERT_NE(scene, nullptr);
    zib::WelcomeLayer* title = scene->getWelcomeLayer();
    zib::option::hasGuide = 0;
    // The tap on a failed check shows text 577 and must not open the archives.
    title->startLogin(nullptr, 0);
    EXPECT_EQ(zib::ActionCaster::instance()->promptLog().back(), app_test::shellTexts().at(577));
    EXPECT_EQ(title->getSaveCover(), nullptr) << "the archives stay closed";
    // The state is set by hand from here on, so each answer of the title can be checked without a
    // server.
    GameContext::versionCheckState = 0;  // the new request is under way
    // While a request is under way the tap shows text 578, which differs from the text for a
    // failed check.
    title->startLogin(nullptr, 0);
    EXPECT_EQ(zib::ActionCaster::instance()->promptLog().back(), app_test::shellTexts().at(578));
    EXPECT_EQ(title->getSaveCover(), nullptr);
    GameContext::versionCheckState = 1;
    title->startLogin(nullptr, 0);
    // The save panel needs some frames before it is visible.
    run.app().step(30);
    EXPECT_TRUE(title->getSavePanel()->isVisible());
}

// A game server on 127.0.0.1 for the version check: the first answer is 600
// KB of unclosed arrays (which once overflowed the parser's stack and killed
// the game), every later one a pass.
class HostileVersionServer {
public:
    HostileVersionServer() {
        server_.Post(NetCall::kPath, [this](const httplib::Request&, httplib::Response& res) {
            // The counter is atomic because the server's thread raises it while the test's thread
            // reads it through calls().
            if (calls_++ == 0)
                res.set_content(std::string(600000, '['), "application/json");
            else
                res.set_content("{\"state\":1}", "application/json");
        });
        // The port is bound here, before the thread starts, so url() is right as soon as the
        // constructor returns. Letting the system choose it avoids a clash with a port already in
        // use.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind() blocks until the server is stopped, so it needs a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~HostileVersionServer() {
        // Stopping makes the listening call return, and only then can the join finish. Destroying
        // a std::thread that has not been joined would end the process.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int calls() const { return calls_; }

private:
    httplib::Server server_;
    std::atomic<int> calls_{0};
    int port_ = -1;
    std::thread thread_;
};

// Steps frames, giving the HTTP worker real time, until pred holds.
bool waitFor(AppRun& run, const std::function<bool()>& pred) {
    // Each turn sleeps at least 1 ms of real time, so the wait lasts at least five seconds before
    // it gives up. The condition is read once more at the end, which tells success from running
    // out of turns.
    for (int i = 0; i < 5000 && !pred(); ++i) {
        run.app().step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

TEST(VersionCheck, AHostileReplyFailsTheCheckAndTheMenuIsReachedOnceTheServerAnswers) {
    // The server is declared before the run and so outlives it: it is still listening while the
    // run and its HTTP client are taken down.
    HostileVersionServer server;
    app_test::ContentDir content;
    content.writeGameConfig({{"versionCheck", "1"}, {"ver", "1.0.3"}, {"channelDes", "quvo"}});
    content.writeLanguage(app_test::shellTexts());
    AppRun run({.content = content.path()});
    // The address is set after the run is built but before toTitle() launches the game, as the
    // version check is sent during launch.
    zib::ServerConfig::current().host = server.url();
    zib::ServerConfig::current().key = "test-key-0123456789";
    eng::net::CurlTransport::Settings settings;
    // The transport is limited to loopback addresses, so the test cannot reach any other host. It
    // takes the place of the one the headless engine started with.
    settings.loopbackOnly = true;
    ASSERT_TRUE(
        run.engine().http().setTransport(std::make_shared<eng::net::CurlTransport>(settings)));

    ASSERT_TRUE(run.toTitle());
    // The answer comes from another thread in real time, so the state is waited for and not read
    // straight away.
    ASSERT_TRUE(waitFor(run, [] { return GameContext::versionCheckState == -1; }));
    // The depth limit of 512 is met long before the 600000 brackets end. The parser then gives up
    // with an error, where going one call deeper for each bracket would exhaust the stack.
    EXPECT_EQ(run.app().countLog("GiftversionCheck: the reply is not a JSON object (600000 bytes: "
                                 "nested deeper than 512 levels"),
              1u);
    auto* scene = dynamic_cast<zib::WelcomeScene*>(run.engine().runningScene());
    ASSERT_NE(scene, nullptr);
    // The tap on the title asks again; the second answer passes.
    zib::WelcomeLayer* title = scene->getWelcomeLayer();
    zib::option::hasGuide = 0;
    title->startLogin(nullptr, 0);
    ASSERT_TRUE(waitFor(run, [] { return GameContext::versionCheckState == 1; }));
    // One request came from the launch and one from the tap. More would mean that the title asks
    // again by itself.
    EXPECT_EQ(server.calls(), 2);
    // The tap before this one only asked the server again; now that the check has passed, the same
    // tap opens the archives.
    title->startLogin(nullptr, 0);
    ASSERT_NE(title->getSaveCover(), nullptr) << "the archives are shown";
    // Going on to the menu shows that the game still works in full after the failed reply.
    title->getSavePanel()->selectArchive(1, false);
    EXPECT_TRUE(run.runUntilScene("MenuScene"));
    // The server configuration is process-wide, so later tests must not find this address in it.
    zib::ServerConfig::current() = {};
}

TEST(Clock, DaysAreCountedInUtcPlusEightAndTimesFallBackToLocalTime) {
    AppRun run;
    struct Case {
        int64_t now;
        unsigned day;
    };
    // 16:00 UTC on 1 January 1970 is past midnight in UTC+8.
    const Case cases[] = {{57600, 1}, {57599, 0}, {86400 * 10 - 28800, 10}};
    // UTC+8 adds 28800 s before dividing by 86400. So 57600 becomes 86400, which is day 1; 57599
    // falls one second short and is day 0; and ten days less 28800 s comes to exactly day 10.
    for (const Case& c : cases) {
        run.app().clock().setUnixSeconds(c.now);
        // A first argument of 0 means the present time, and the last call gives the same moment
        // explicitly. With true the server's time is asked for, and without a server clock it
        // falls back to the local one.
        EXPECT_EQ(GameContext::getTimeStampDay(0, false), c.day) << c.now;
        EXPECT_EQ(GameContext::getTimeStampDay(0, true), c.day) << "no server clock";
        EXPECT_EQ(GameContext::getTimeStampDay(static_cast<time_t>(c.now), false), c.day);
    }
    run.app().clock().setUnixSeconds(1000);
    EXPECT_EQ(GameContext::getTime(), 1000);
    EXPECT_EQ(GameContext::getNetTime(false), 0) << "unknown without a server clock";
    // The remaining time is the end less the given start: 1600 - 1500 = 100. A start of 0 stands
    // for now, and with the clock at 1000 that leaves 600.
    EXPECT_EQ(GameContext::getRemainTime(1600, 1500, false), 100);
    EXPECT_EQ(GameContext::getRemainTime(1600, 0, false), 600);
}

TEST(BackKey, TheTitleAndTheMenuQuitOrAskAsTheirEditionSays) {
    struct Case {
        const char* what;
        bool menu;
        const char* channel;
        const char* needQuit;
        eng::Key key;
        bool alert;
        size_t quits;
    };
    // needQuit "1" quits at once and "0" asks first. Backspace acts like Back, and Enter does
    // nothing. The title does this for an empty channel too, while the menu ignores the key for
    // the channel "other", even with needQuit "1".
    const Case cases[] = {
        {"title, quit at once", false, "", "1", eng::Key::Back, false, 1},
        {"title, ask first", false, "", "0", eng::Key::Backspace, true, 0},
        {"title, another key", false, "", "1", eng::Key::Enter, false, 0},
        {"menu of another edition", true, "other", "1", eng::Key::Back, false, 0},
        {"menu of quvo, quit at once", true, "quvo", "1", eng::Key::Back, false, 1},
        {"menu of quvodral, ask first", true, "quvodral", "0", eng::Key::Back, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppRun run;
        // Both are set before the launch. This run has no configuration file, so the launch leaves
        // them as they are.
        GameContext::channelDes = c.channel;
        GameContext::needQuit = c.needQuit;
        ASSERT_TRUE(c.menu ? run.toMenu() : run.toTitle());
        run.app().keyPress(c.key);
        run.app().keyRelease(c.key);
        run.app().step(2);
        // Where an alert is expected this count is still 0: the Java side hears nothing before the
        // player confirms.
        EXPECT_EQ(run.javaCalls("quitGame"), c.quits);
        EXPECT_EQ(run.app().find("AlertPanel") != nullptr, c.alert);
        if (!c.alert) continue;
        // Cancel does nothing; confirm asks the Java side to quit.
        eng::Node* cancel = run.app().find("AlertPanel/BtnCancel");
        ASSERT_NE(cancel, nullptr);
        // The local point {0, 0}, taken from the button's anchor, gives its place on the screen,
        // and the tap goes there. It is worked out anew for each alert, as the first one is gone
        // by the time the second opens.
        eng::Vec2 at = cancel->convertToWorldSpaceAR({0, 0});
        run.app().tap(at.x, at.y);
        run.app().step(2);
        EXPECT_EQ(run.app().find("AlertPanel"), nullptr);
        EXPECT_EQ(run.javaCalls("quitGame"), 0u);
        // Cancelling must leave the key working, so a second press has to open a new alert.
        run.app().keyPress(c.key);
        run.app().keyRelease(c.key);
        run.app().step(2);
        eng::Node* ok = run.app().find("AlertPanel/BtnOk");
        ASSERT_NE(ok, nullptr);
        at = ok->convertToWorldSpaceAR({0, 0});
        run.app().tap(at.x, at.y);
        run.app().step(2);
        EXPECT_EQ(run.javaCalls("quitGame"), 1u);
    }
}

TEST(MenuScene, EachEntryBuildsAFreshWorldMapBehindAFadingCover) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    auto* menu = dynamic_cast<zib::MenuScene*>(run.engine().runningScene());
    ASSERT_NE(menu, nullptr);
    zib::WorldMapPanel* first = menu->getWorldMapPanel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->localZOrder(), 15);
    EXPECT_EQ(first->parent(), menu);
    // The black cover at z 60 fades out in 0.3 s and goes.
    eng::Node* cover = menu->getChildByName("menuCover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->localZOrder(), 60);
    // Slightly more than the 0.3 s of the fade, so the frame that removes the cover has also run.
    run.app().advance(0.35);
    EXPECT_EQ(menu->getChildByName("menuCover"), nullptr);

    // Held, so that a new scene cannot take the old one's address.
    eng::RefPtr<zib::MenuScene> held(menu);
    GameContext::switchToMenuScene(1);
    ASSERT_TRUE(run.runUntilScene("MenuScene"));
    auto* again = dynamic_cast<zib::MenuScene*>(run.engine().runningScene());
    ASSERT_NE(again, nullptr);
    // The new entry is another scene object with a world map panel of its own, so nothing done to
    // the first menu's panel shows up in it.
    EXPECT_NE(again, menu);
    EXPECT_NE(again->getWorldMapPanel(), nullptr);
    // The track's file name is logged 5 times in all: 1 at launch and 2 for each of the 2 menus.
    EXPECT_EQ(run.app().countLog("music/main.mp3"), 1u + 2u * 2u)
        << "preloaded at launch, then preloaded and played by each menu";
}

}  // namespace
