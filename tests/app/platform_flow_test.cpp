// The Java side's callbacks in the running game: registered at launch before
// the first call, answered into the title scene, and reload and quit acting
// on the scenes and the open archive.
#include <gtest/gtest.h>

#include <string>

#include "app/app_fixture.h"
#include "platform/platform_interface.h"
#include "save/save_fixture.h"
#include "sdk/java_names.h"

namespace {

namespace n = host::java;
using app_test::AppRun;
using zib::GameContext;
using zib::PlatformInterface;

TEST(PlatformFlow, LaunchAsksForTheSimKindAndKeepsTheUnaskedDeviceId) {
    AppRun run;
    run.java().settings().simType = "3";
    ASSERT_TRUE(run.toTitle());
    EXPECT_EQ(run.javaCalls(n::kGetSimType), 1u);
    EXPECT_EQ(GameContext::IMSI, 3000);
    // Sent unasked by the side two frames after it was connected.
    EXPECT_EQ(PlatformInterface::getDeviceId(), "sim-device-0001");
    EXPECT_EQ(run.app().countLog("has no handler"), 0u);
}

TEST(PlatformFlow, TheTitleHearsTheLoginAndEveryRealNameAnswer) {
    AppRun run;
    run.java().settings().accountId = "title_7";
    run.java().settings().verifiedAge = 17;
    ASSERT_TRUE(run.toTitle());
    GameContext::checkVerfied = 1;
    PlatformInterface::tryLogin(0);
    EXPECT_EQ(GameContext::checkVerfiedInfo(), 0);
    run.app().step(2);
    EXPECT_EQ(GameContext::accountId, "title_7");
    EXPECT_EQ(run.app().countLog("login answer: logged in"), 1u);
    EXPECT_EQ(GameContext::verifiedLevel, 1);
    EXPECT_EQ(run.app().countLog("real-name answer: age class 1"), 1u);
    // Known now: the title is told again without asking the Java side.
    EXPECT_EQ(GameContext::checkVerfiedInfo(), 0);
    EXPECT_EQ(run.javaCalls(n::kCheckVerfied), 1u);
    EXPECT_EQ(run.app().countLog("real-name answer"), 2u);
}

TEST(PlatformFlow, ReloadFromTheMenuDropsThePendingPurchaseAndReturnsToTheTitle) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    PlatformInterface::currPayItemId_ = 50004;
    run.java().fire(n::kReloadInfo, {std::string()});
    EXPECT_TRUE(run.runUntilScene("WelcomeScene"));
    EXPECT_EQ(PlatformInterface::currPayItemId_, -1);
}

TEST(PlatformFlow, QuitFromTheMenuSavesTheArchiveAndEndsTheLoop) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    zib::DataCenter* dc = zib::DataCenter::instance();
    dc->setGlobalBase("quitMark", eng::Value(3));
    PlatformInterface::quitRequest();
    run.app().step(2);
    EXPECT_TRUE(run.engine().hasEnded());
    EXPECT_TRUE(dc->getDirtyMap().empty());
    save_test::RawArchive raw(zib::DataCenter::getWritableDBPath() + zib::DataCenter::getDBName(1));
    EXPECT_NE(raw.rows()["G_Base"].find("\"quitMark\":3"), std::string::npos);
}

}  // namespace
