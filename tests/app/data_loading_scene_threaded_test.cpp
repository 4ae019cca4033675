// The start-up loading scene: the worker thread behind the splash, notice and
// logo, the poll that moves on to the title exactly once, and a start-up that
// goes on past missing pictures.
#include "app/data_loading_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/app_fixture.h"

namespace {

using app_test::AppRun;
using app_test::ContentDir;
using zib::DataLoadingScene;

// The tests declare the ContentDir before the AppRun, so it is destroyed after the run that reads
// from it.
eng_testing::HeadlessOptions withContent(const ContentDir& content) {
    eng_testing::HeadlessOptions options;
    options.content = content.path();
    return options;
}

// Runs frames until the game time since launch reaches `seconds`.
void runTo(AppRun& run, double seconds) {
    while (run.engine().totalTime() < seconds - 1e-6) run.app().step();
}

TEST(DataLoadingScene, WithTheSplashEachPictureShowsForTwoAndAHalfSeconds) {
    ContentDir content;
    content.writeGameConfig({{"needSplash", "1"}});
    content.copyFromDemo("ui/splash.png");
    content.copyFromDemo("ui/notice.png");
    AppRun run(withContent(content));
    run.launch();

    // runTo takes the time since launch and not a further wait, so 1.0, 2.0, 2.7 and 5.2 are
    // points on one timeline. The splash has 0 to 2.5 s and the notice 2.5 to 5 s; the checks at
    // 2.7 and 5.2 fall just after each change.
    runTo(run, 1.0);
    EXPECT_NE(run.app().find("splash.png"), nullptr);
    EXPECT_EQ(run.app().find("notice.png"), nullptr);
    runTo(run, 2.0);
    ASSERT_NE(run.app().find("splash.png"), nullptr);
    EXPECT_EQ(run.app().find("splash.png")->opacity(), 255) << "the fade starts after 2 s";
    runTo(run, 2.7);
    EXPECT_EQ(run.app().find("splash.png"), nullptr);
    EXPECT_NE(run.app().find("notice.png"), nullptr);
    EXPECT_EQ(run.app().find("logoPanel"), nullptr);
    runTo(run, 5.2);
    EXPECT_EQ(run.app().find("notice.png"), nullptr);
    EXPECT_TRUE(run.runUntilScene("WelcomeScene", 60));
}

TEST(DataLoadingScene, WithoutTheSplashTheNoticeComesFirstAndTheSplashIsNeverMade) {
    ContentDir content;
    content.writeGameConfig({{"needSplash", "0"}});
    // The splash picture is there to be loaded, so its absence below comes from needSplash "0" and
    // not from a missing file.
    content.copyFromDemo("ui/splash.png");
    content.copyFromDemo("ui/notice.png");
    AppRun run(withContent(content));
    run.launch();
    bool splash = false;
    runTo(run, 1.0);
    EXPECT_NE(run.app().find("notice.png"), nullptr);
    for (int i = 0; i < 400 && !run.inPlace("WelcomeScene"); ++i) {
        // The flag stays true once set, so a splash shown for a single frame of this loop is still
        // caught after it has gone.
        splash = splash || run.app().find("splash.png") != nullptr;
        run.app().step();
    }
    EXPECT_TRUE(run.inPlace("WelcomeScene"));
    EXPECT_FALSE(splash);
    EXPECT_GE(run.engine().totalTime(), 2.5) << "the notice had its time";
}

TEST(DataLoadingScene, MissingPicturesAndLogoDoNotHangStartUp) {
    ContentDir content;
    content.writeGameConfig({{"needSplash", "1"}});
    AppRun run(withContent(content));
    ASSERT_TRUE(run.toTitle());
    // With needSplash "1" all three steps are tried and each reports its loss once. Reaching the
    // title shows that a missing step counts as finished.
    EXPECT_EQ(run.app().countLog("\"splash.png\" is missing"), 1u);
    EXPECT_EQ(run.app().countLog("\"notice.png\" is missing"), 1u);
    EXPECT_EQ(run.app().countLog("the logo animation is missing"), 1u);
}

// Without the template or the layout package the game would run with empty
// tables: start-up stops instead, says why once, and ends the run; the host
// prints that line and exits with status 2.
TEST(DataLoadingScene, AMissingOrUnreadableStartPackageStopsStartUp) {
    struct Case {
        const char* label;
        std::vector<std::string> packages;  // written empty
        std::vector<std::string> junk;      // written as bytes that are no package
        const char* why;
    };
    // When both packages are absent, "temp.zib" is the one named, so it is checked first. The last
    // case has a good layout package beside an unreadable "temp.zib", so the reason must tell
    // "cannot be read" from "missing".
    const Case cases[] = {
        {"neither", {}, {}, "the content package \"temp.zib\" is missing"},
        {"no layouts", {"temp/temp.zib"}, {}, "the content package \"uicfg.zib\" is missing"},
        {"unreadable tables",
         {"uicfg/uicfg.zib"},
         {"temp/temp.zib"},
         "the content package \"temp.zib\" cannot be read as a package"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ContentDir content;
        for (const std::string& name : c.junk) content.write(name, "not a package at all");
        if (!c.packages.empty()) {
            app_test::addStartPackages(content.path());
            for (const char* name : {"temp/temp.zib", "uicfg/uicfg.zib"}) {
                // A package that neither list names is removed again. In "no layouts" that is
                // uicfg.zib; in "unreadable tables" both are named and both stay.
                if (std::find(c.packages.begin(), c.packages.end(), name) == c.packages.end() &&
                    std::find(c.junk.begin(), c.junk.end(), name) == c.junk.end())
                    std::filesystem::remove(std::filesystem::path(content.path()) / name);
            }
        }
        AppRun run(withContent(content), false);
        run.launch();
        ASSERT_TRUE(run.app().runUntil([&] { return run.engine().hasEnded(); }, 60));
        EXPECT_EQ(GameApplication::startFailure(), std::string("start-up stopped: ") + c.why);
        EXPECT_EQ(run.app().countLog(std::string("start-up stopped: ") + c.why), 1u);
        EXPECT_EQ(run.app().countLog("content loaded"), 0u) << "nothing was loaded";
        // The stop must be final: three more seconds of frames after the end still bring no title.
        run.app().advance(3.0);
        EXPECT_FALSE(run.inPlace("WelcomeScene"));
        EXPECT_EQ(run.app().countLog("-> WelcomeScene"), 0u);
    }
}

TEST(DataLoadingScene, TheTitleWaitsForBothTheWorkerAndTheLogoAndComesOnce) {
    AppRun run;
    run.launch();  // the worker has finished: its count is in
    // The loading scene is still pending here because no frame has run since launch. The pointer
    // is kept to ask the scene itself whether it has switched.
    auto* scene = dynamic_cast<DataLoadingScene*>(run.engine().pendingScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(DataLoadingScene::updateState_.load(), 2) << "worker and (missing) logo";
    // As if the logo were still playing.
    DataLoadingScene::updateState_ = 1;
    run.app().advance(1.0);
    EXPECT_TRUE(run.inPlace("DataLoadingScene"));
    EXPECT_FALSE(scene->hasSwitched());

    // This stands for the logo's end and brings the count to the 2 that the poll waits for.
    DataLoadingScene::updateState_ += 1;
    ASSERT_TRUE(run.runUntilScene("WelcomeScene", 30));
    run.app().advance(2.0);
    // The count stays at 2 over many frames, so a poll without its own mark of having switched
    // would start the title again on each of them.
    EXPECT_EQ(run.app().countLog("scene: DataLoadingScene -> LoadingLayer"), 1u);
    EXPECT_EQ(run.app().countLog("scene: LoadingLayer -> WelcomeScene"), 1u);
}

// The app is launched directly here, as AppRun::launch() returns only once the worker has finished
// and would leave nothing to race.
TEST(DataLoadingScene, FramesRacingTheWorkerStillReachTheTitleOnce) {
    AppRun run;
    // Frames run while the worker loads, as on a device.
    ASSERT_TRUE(run.app().launch(createGameApplication()));
    bool there = run.app().runUntil(
        [&] {
            // The stepped clock gives the worker thread no real time, so each check sleeps 200
            // microseconds to let it run between frames.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            return run.inPlace("WelcomeScene");
        },
        20000);
    ASSERT_TRUE(there);
    run.app().advance(1.0);
    EXPECT_EQ(run.app().countLog("scene: LoadingLayer -> WelcomeScene"), 1u);
}

}  // namespace
