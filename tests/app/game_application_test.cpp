// The application: its launch sequence, the screen policy, and what going to
// the background and coming back do in each kind of scene.
#include "app/game_application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/audio.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "gui/game_pause_layer.h"
#include "platform/server_config.h"
#include "save/data_center.h"
#include "world/game_scene.h"

namespace {

using app_test::AppRun;
using zib::GameContext;

// Keeps the texts of the log lines tagged "launch" in the order they were written. The test
// compares the whole list, so an added, missing or moved step fails it.
std::vector<std::string> launchSteps(const eng_testing::HeadlessApp& app) {
    std::vector<std::string> steps;
    for (const auto& line : app.logLines())
        if (line.tag == "launch") steps.push_back(line.text);
    return steps;
}

TEST(GameApplication, LaunchRunsItsStepsInOrderAndEndsOnTheLoadingScene) {
    // Both folders hold a "same.txt" whose text names the folder. "ui/" is the fourth search path
    // and "config/" the sixth, so the lookup below must read "ui".
    app_test::ContentDir content;
    content.write("config/same.txt", "config");
    content.write("ui/same.txt", "ui");
    eng_testing::HeadlessOptions options;
    options.content = content.path();
    AppRun run(options);
    run.launch();
    // Options before the observer, the caster and the audio, which read
    // them; the configuration before the version check, which uses it; the
    // loading scene last.
    const std::vector<std::string> expected = {"design resolution",
                                               "random seed",
                                               "visible rect",
                                               "search paths",
                                               "options",
                                               "ui observer",
                                               "feedback caster",
                                               "audio",
                                               "analytics account",
                                               "server clock",
                                               "sim",
                                               "game config",
                                               "version check",
                                               "advert registration",
                                               "loading scene"};
    EXPECT_EQ(launchSteps(run.app()), expected);

    // The file system keeps each path with a closing "/".
    const std::vector<std::string> paths = {
        "map/",   "map/spine/", "map/tile/",     "ui/",           "uicfg/",     "config/",
        "temp/",  "player/",    "effect/",       "shader/",       "mob/",       "frame/",
        "fonts/", "sound/",     "sound/common/", "sound/effect/", "sound/ui/",  "reactor/",
        "spine/", "icon/",      "particles/",    "npc/",          "projectile/"};
    EXPECT_EQ(run.engine().files().searchPaths(), paths);
    // A file under two of them is found under the earlier one.
    EXPECT_EQ(run.engine().files().readText("same.txt").value_or(""), "ui");

    // Launch only hands the loading scene over. It becomes the running scene with the first frame,
    // so here it is still the pending one.
    ASSERT_NE(run.engine().pendingScene(), nullptr);
    EXPECT_EQ(run.engine().pendingScene()->name(), "DataLoadingScene");
    EXPECT_EQ(run.engine().view().glContextAttrs().depth, 24);
    EXPECT_EQ(run.engine().view().glContextAttrs().stencil, 8);
    EXPECT_DOUBLE_EQ(run.engine().animationInterval(), 1.0 / 60.0);
    // The SIM kind is asked of the Java side; its answer comes later.
    EXPECT_EQ(run.javaCalls("getSimType"), 1u);
    // Both tunes are preloaded at launch.
    EXPECT_EQ(run.app().countLog("music/main.mp3"), 1u);
}

TEST(GameApplication, TheGameOptionNamesTheServersDatabaseUnlessServerJsonDoes) {
    app_test::ContentDir content;
    content.copyFromDemo("config/option.json");
    eng_testing::HeadlessOptions options;
    options.content = content.path();
    // The server configuration is one object for the whole process, and this is a reference to it.
    // Each block therefore starts by resetting it, or the first run's "demo" would still be there
    // in the second.
    zib::ServerConfig& server = zib::ServerConfig::current();
    {
        server = zib::ServerConfig{};
        AppRun run(options);
        run.launch();
        EXPECT_EQ(server.db, "demo") << "the demo content's \"option.json\"";
    }
    {
        server = zib::ServerConfig{};
        // The name is in place before launch, so the options step finds the database already named
        // and leaves "own" alone, although "option.json" gives "demo".
        ASSERT_TRUE(server.apply(R"({"db": "own"})", "server.json"));
        AppRun run(options);
        run.launch();
        EXPECT_EQ(server.db, "own");
    }
    // Both the server configuration and the options read from the demo content are process-wide,
    // so they are put back for the tests that follow.
    server = zib::ServerConfig{};
    zib::option::restoreDefaults();
}

TEST(GameApplication, WideFramesKeepTheHeightAndOthersShowAll) {
    struct Case {
        int width, height;
        bool wide;
    };
    // 5:3 itself (800x480, 1280x768) computes exactly the threshold float.
    const Case cases[] = {{1920, 1080, true}, {1024, 600, true},  {800, 480, true},
                          {1280, 768, true},  {1280, 800, false}, {1024, 768, false}};
    // The threshold is 5:3, about 1.667, and belongs to the wide side. 1024x600 gives about 1.707
    // and is wide; 1280x800 gives 1.6 and is not. A comparison that left out equality would move
    // 800x480 and 1280x768 to ShowAll.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        eng_testing::HeadlessOptions options;
        options.width = c.width;
        options.height = c.height;
        AppRun run(options);
        run.launch();
        const eng::View& view = run.engine().view();
        EXPECT_EQ(view.policy(),
                  c.wide ? eng::ResolutionPolicy::FixedHeight : eng::ResolutionPolicy::ShowAll);
        // The design size is 800x480 under both policies; only the way it is fitted to the frame
        // changes.
        EXPECT_EQ(view.designSize().width, 800);
        EXPECT_EQ(view.designSize().height, 480);
        EXPECT_EQ(view.contentScaleFactor(), 1.0f);
        EXPECT_EQ(VisibleRect::isWide(), c.wide);
        // The static function is asked with the same frame size, so that the rule and what the
        // launch made of it cannot drift apart.
        EXPECT_EQ(
            GameApplication::isWideFrame(static_cast<float>(c.width), static_cast<float>(c.height)),
            c.wide);
    }
}

TEST(GameApplication, MissingConfigurationKeepsTheBuiltInValuesAndStillReachesTheTitle) {
    AppRun run;  // no content root at all
    // Getting as far as the title shows that neither a missing configuration nor missing start-up
    // pictures stop the launch.
    ASSERT_TRUE(run.toTitle());
    EXPECT_EQ(GameContext::versionDes, "");
    EXPECT_EQ(GameContext::channelDes, "");
    EXPECT_EQ(GameContext::needSplash, "");
    EXPECT_EQ(GameContext::checkLogin, 0);
    // Without "versionCheck" "1" the check has passed.
    EXPECT_EQ(GameContext::versionCheckState, 1);
    EXPECT_EQ(run.app().countLog("\"gameConfig.xml\" is missing"), 1u);
}

TEST(GameApplication, ConfigurationIsReadAsTextsAndIntegers) {
    app_test::ContentDir content;
    content.write("config/gameConfig.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>ver</key><string>2.4.1</string>
<key>channelDes</key><string>quvotesh</string>
<key>needSplash</key><string>0</string>
<key>needQuit</key><string>1</string>
<key>orderCheck</key><string>1</string>
<key>multyAccount</key><integer>0</integer>
<key>needLogout</key><integer>1</integer>
<key>checkLogin</key><integer>0</integer>
<key>checkVerfied</key><integer>1</integer>
</dict></plist>)");
    eng_testing::HeadlessOptions options;
    options.content = content.path();
    AppRun run(options);
    run.launch();
    // Some keys and fields have different names: "ver" fills versionDes and "orderCheck" fills
    // needOrderCheck. Values written as strings stay texts, so "0" and "1" are compared as texts
    // here and as numbers only for the integer elements.
    EXPECT_EQ(GameContext::versionDes, "2.4.1");
    EXPECT_EQ(GameContext::channelDes, "quvotesh");
    EXPECT_EQ(GameContext::needSplash, "0");
    EXPECT_EQ(GameContext::needQuit, "1");
    EXPECT_EQ(GameContext::needOrderCheck, "1");
    EXPECT_EQ(GameContext::needLogout, 1);
    EXPECT_EQ(GameContext::checkVerfied, 1);
    // A key the document leaves out reads as "" or 0.
    EXPECT_EQ(GameContext::versionCheckFlag, "");
    EXPECT_EQ(GameContext::checkLogin, 0);
}

// A change the next save must write.
void touchArchive() {
    zib::DataCenter::instance()->setGlobalBase("testMark", eng::Value(1));
}

// Looks at the marks and not at the size of the map: an entry whose mark is false does not make
// the archive dirty.
bool archiveDirty() {
    for (const auto& [key, mark] : zib::DataCenter::instance()->getDirtyMap())
        if (mark) return true;
    return false;
}

// Counts direct children only; a pause panel deeper in the tree would not be seen.
size_t pausePanelsIn(eng::Node* node) {
    size_t n = 0;
    for (eng::Node* child : node->children())
        if (dynamic_cast<zib::GamePauseLayer*>(child)) ++n;
    return n;
}

TEST(GameApplication, BackgroundInABattleOpensThePausePanelOnceAndSavesEachTime) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    ASSERT_TRUE(run.toBattle(101));
    auto* app = static_cast<GameApplication*>(run.app().application());

    // The second round starts with the first round's pause panel still open. It must not add
    // another panel, but it must still save, which is why the archive is changed again in each
    // round.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        touchArchive();
        ASSERT_TRUE(archiveDirty());
        app->enterBackground();
        EXPECT_FALSE(run.engine().isAnimating());
        EXPECT_FALSE(archiveDirty()) << "the archive is saved every time";
        EXPECT_TRUE(zib::Audio::isBackgroundMusicPaused());
        ASSERT_NE(GameContext::pauseLayer, nullptr);
        EXPECT_EQ(GameContext::pauseLayer->parent(), GameContext::battleScene);
        EXPECT_EQ(GameContext::pauseLayer->openParam(), "1");
        // Checking pauseLayer alone would not show a second panel, since the pointer holds just
        // one; the children of the battle are counted as well.
        EXPECT_EQ(pausePanelsIn(GameContext::battleScene), 1u);
        app->enterForeground();
        EXPECT_TRUE(run.engine().isAnimating());
        // The music comes back with the app, although the pause panel is still there in the
        // battle.
        EXPECT_FALSE(zib::Audio::isBackgroundMusicPaused());
        run.app().step();
    }
    // The pause panel was open before each save, so the background asked for
    // no advert of its own: the one advert is the panel's, as it opened.
    EXPECT_EQ(run.javaCalls("showAD"), 1u);
}

TEST(GameApplication, BackgroundInAFinishedBattleSavesAndOpensNoPausePanel) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    ASSERT_TRUE(run.toBattle(101));
    // The state is set by hand in place of playing the battle to its end.
    GameContext::gameScene->battleState = zib::GameScene::COMPLETE;
    touchArchive();
    run.app().background();
    EXPECT_EQ(GameContext::pauseLayer, nullptr);
    EXPECT_FALSE(archiveDirty());
    // With no pause panel opening, the background itself asks for the one advert.
    EXPECT_EQ(run.javaCalls("showAD"), 1u);
    run.app().foreground();
}

TEST(GameApplication, BackgroundInTheMenuSavesAndAsksForAnAdvert) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    touchArchive();
    run.app().background();
    EXPECT_FALSE(archiveDirty());
    // Here too there is no battle to pause, so the background asks for the advert itself.
    EXPECT_EQ(run.javaCalls("showAD"), 1u);
    EXPECT_TRUE(zib::Audio::isBackgroundMusicPaused());
    run.app().foreground();
}

TEST(GameApplication, BackgroundOnTheTitleSavesNothingAndAsksForNoAdvert) {
    AppRun run;
    ASSERT_TRUE(run.toTitle());
    // The archive screen has opened an archive, but the menu is not up yet.
    ASSERT_TRUE(GameContext::initDataBase(1));
    touchArchive();
    run.app().background();
    // An archive is open and has a change to write, yet nothing is saved: an open archive is not
    // enough before the menu has been entered. The music, however, is muted and given back as in
    // the other scenes.
    EXPECT_TRUE(archiveDirty());
    EXPECT_EQ(run.javaCalls("showAD"), 0u);
    EXPECT_TRUE(zib::Audio::isBackgroundMusicPaused());
    run.app().foreground();
    EXPECT_FALSE(zib::Audio::isBackgroundMusicPaused());
    EXPECT_TRUE(run.engine().isAnimating());
}

TEST(GameApplication, ComingBackResetsTheServerClock) {
    AppRun run;
    ASSERT_TRUE(run.toTitle());
    ASSERT_NE(GameContext::netTime, nullptr) << "made at launch";
    int resets = 0;
    // The address of the counter names the listener, and the same address removes it at the end.
    // The callback holds a reference to this local, so it must be gone before the counter is.
    run.engine().eventHub().addCustom(
        "NetTimeReset", [&resets](eng::EventCustom*) { ++resets; }, &resets);
    run.app().background();
    // Going to the background sends no reset; only the return does, once.
    EXPECT_EQ(resets, 0);
    run.app().foreground();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(GameContext::getNetTime(false), 0) << "unknown until the server answers";
    run.engine().eventHub().removeCustom("NetTimeReset", &resets);
}

TEST(GameApplication, DeviceVersionSetsTheNotchFlagForTwoModelsOnly) {
    AppRun run;
    // The flag follows the model name: "iPhone9" leaves it off and "iPhone12" sets it. Both the
    // flag and the name are static, so they are put back at the end.
    GameApplication::setDeviceVersion("iPhone9");
    EXPECT_FALSE(GameContext::isIphoneX_);
    GameApplication::setDeviceVersion("iPhone12");
    EXPECT_TRUE(GameContext::isIphoneX_);
    EXPECT_EQ(GameContext::deviceVersion, "iPhone12");
    GameContext::isIphoneX_ = false;
    GameContext::deviceVersion.clear();
}

}  // namespace
