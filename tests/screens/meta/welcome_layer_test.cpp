// The start screen: its parts, the login and logout buttons, the real-name
// gate with the minors' play hours on the server's clock, answers that never
// come, the tutorial road of a first player, the archive screen's fades, the
// quit button and the sync-state request.
#include "screens/meta/welcome_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/visible_rect.h"
#include "engine/net/curl_transport.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http_client.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/button.h"
#include "platform/net_call.h"
#include "platform/server_config.h"
#include "platform/support/dev_server.h"
#include "save/failing_vfs.h"
#include "screens/meta/title_fixture.h"
#include "sdk/java_names.h"
#include "skeleton/skeleton_node.h"

namespace {

namespace n = host::java;
using title_test::Config;
using title_test::TitleRun;
using zib::GameContext;
using zib::WelcomeLayer;

// The arguments of every call of the Java side's method, in order.
std::vector<std::string> javaArgs(TitleRun& run, const std::string& method) {
    // Matches on a dot before and a space after the name, so a method whose name merely contains
    // the asked one is not counted. The result keeps the log's order, so back() is the latest
    // call.
    std::vector<std::string> out;
    for (const auto& e : run.java().log().entries("javaside", "invoke"))
        if (e.args.find("." + method + " ") != std::string::npos) out.push_back(e.args);
    return out;
}

// Counts the actions running on the node itself. The archive test uses it to show that a repeated
// show or hide starts no second fade.
size_t runningActions(eng::Node* node) {
    return node->actionManager()->runningActionCount(node);
}

// Reads the cover's tag, not what is visible. There is no cover before the first show; a show sets
// the tag to 1 at once and a hide sets it back to 0, both ahead of the fades. The answer therefore
// holds right after a tap, while the archive panel itself may still be hidden.
bool archivesShown(WelcomeLayer* title) {
    return title->getSaveCover() && title->getSaveCover()->tag() == 1;
}

// With a default Config nothing has to be asked before the start, so the title is READY on entry
// and has no login or logout button at all.
TEST(StartScreen, WithoutALoginItIsReadyOnEntryWithItsTitleAndVersion) {
    TitleRun run;
    ASSERT_TRUE(run.toTitleWith(Config{}));
    WelcomeLayer* title = run.title();
    EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_READY);
    ASSERT_NE(title->getStartArea(), nullptr);
    EXPECT_TRUE(title->getStartArea()->isVisible());
    EXPECT_NE(run.app().findNode("startArea/begin"), nullptr);
    EXPECT_EQ(title->getLogoutButton(), nullptr);
    EXPECT_TRUE(title->getLoginButtons().empty());
    EXPECT_EQ(run.app().textOf(run.app().findNode("TxtVersion")), GameContext::versionDes);
    EXPECT_NE(run.app().findNode("WelcomeLayerParticle"), nullptr);
    EXPECT_FALSE(title->getSavePanel()->isVisible());

    auto* logo = run.app().find<skel::SkeletonNode>("gameLogin");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->currentAnimationName(), "flyin");
    // 90 steps are 1.5 s at 60 steps a second, enough for "flyin" to end and hand over to the
    // loop.
    run.app().step(90);
    EXPECT_EQ(logo->currentAnimationName(), "loopplay") << "the title loops once it flew in";
}

// A 16:9 screen shows more than the 800 x 480 design: the version stays by
// the screen's corner, and the archives in its middle.
TEST(StartScreen, OnAWideScreenItKeepsToTheScreensCornersAndMiddle) {
    // On a layer 480 high, 1280 x 720 comes to 480 * 16 / 9 = 853.3 wide. That is why the width
    // has to exceed 840 below: at 800 the corner and middle checks would prove nothing.
    TitleRun run(1280, 720);
    ASSERT_TRUE(run.toTitleWith(Config{}));
    const float width = VisibleRect::getLayerSize().width;
    ASSERT_GT(width, 840.0f);
    eng::Node* version = run.app().findNode("TxtVersion");
    ASSERT_NE(version, nullptr);
    // The label's anchor point is taken to world space, so the check holds whatever the label
    // hangs on. It has to lie 30 left of the visible right edge.
    EXPECT_FLOAT_EQ(version->convertToWorldSpace(version->anchorPointInPoints()).x,
                    VisibleRect::getLayerOrigin().x + width - 30);
    ASSERT_TRUE(run.tap("startArea"));
    run.app().step(20);
    eng::Node* center = run.app().findNode("GrpCenter");
    ASSERT_NE(center, nullptr);
    const eng::Size size = center->contentSize();
    // Compares the middle of the group's width with the middle of the visible layer. The height
    // plays no part, so y is just 0.
    EXPECT_NEAR(center->convertToWorldSpace({size.width / 2, 0}).x,
                VisibleRect::getLayerOrigin().x + width / 2, 0.5f);
}

TEST(StartScreen, TheQuitButtonQuitsAtOnceOrAsksFirst) {
    for (const char* needQuit : {"1", "0"}) {
        SCOPED_TRACE(std::string("needQuit ") + needQuit);
        TitleRun run;
        run.java().settings().quitFlag = "0";  // the Java side answers, the game stays
        ASSERT_TRUE(run.toTitleWith(Config{}));
        // Set once the title stands: the button goes by the value at the tap, not by the one at
        // entry.
        GameContext::needQuit = needQuit;
        ASSERT_TRUE(run.tap("BtnQuit"));
        run.app().step(2);
        if (std::string(needQuit) == "1") {
            EXPECT_EQ(javaArgs(run, n::kQuitGame).size(), 1u);
            EXPECT_EQ(run.alerts(), 0u);
            continue;
        }
        // No quit may have gone to the Java side before the player agrees. The single call counted
        // at the end is then the one made by the alert's OK button.
        EXPECT_EQ(javaArgs(run, n::kQuitGame).size(), 0u);
        ASSERT_EQ(run.alerts(), 1u);
        EXPECT_EQ(run.app().textOf(run.app().findNode("AlertPanel/Txt1")), zib::languageText(580));
        ASSERT_TRUE(run.tap("AlertPanel/BtnOk"));
        run.app().step(2);
        EXPECT_EQ(javaArgs(run, n::kQuitGame).size(), 1u);
    }
}

// Only the pictures "login1.png" and "login2.png" are in the content.
TEST(StartScreen, ALoginAnswerWithoutAnAccountBringsTheLoginButtonsAndALoginHidesThem) {
    // The answer is held back for 30 steps so that the BUSY state between the request and the
    // answer can be looked at. The empty account makes that first answer one that logs nobody in.
    TitleRun run;
    run.java().settings().accountId = "";
    run.java().settings().answerFrames = 30;  // after the title's fade
    // Offers the variant that takes a login type, since the checks below read that type from the
    // logged arguments.
    run.java().offer(n::kActivityClass, n::kTryLogin, {n::kSigTryLoginWithType});
    Config config;
    config.checkLogin = 1;
    config.needLogout = 1;
    config.multyAccount = 1;
    ASSERT_TRUE(run.toTitleWith(config));
    WelcomeLayer* title = run.title();
    // On entry without an account the login starts at once, with no buttons.
    EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_BUSY);
    EXPECT_TRUE(title->getLoginButtons().empty());
    EXPECT_EQ(title->getStartArea(), nullptr);
    ASSERT_EQ(javaArgs(run, n::kTryLogin).size(), 1u);
    // Called directly, as there is no button to tap yet. While the state is BUSY neither call may
    // send a second request, so the count stays at 1.
    title->startLogin(nullptr, 0);
    title->reStartLogin(nullptr);
    EXPECT_EQ(javaArgs(run, n::kTryLogin).size(), 1u) << "taps wait for the answer";

    run.app().step(30);
    EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_LOGGED_OUT);
    const auto& buttons = title->getLoginButtons();
    ASSERT_EQ(buttons.size(), 2u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The tag is the login type that a button sends: the second button has tag 2, and its tap
        // is logged as "(I)V (2)".
        EXPECT_EQ(buttons[i]->tag(), static_cast<int>(i + 1));
        EXPECT_TRUE(buttons[i]->isVisible());
    }
    EXPECT_EQ(title->getStartArea(), nullptr);
    EXPECT_EQ(title->getLogoutButton(), nullptr);

    // Changed before the tap, so the answer to this login is the first to carry an account.
    run.java().settings().accountId = "acct_2";
    ASSERT_TRUE(run.tap("BtnLogin2"));
    EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_BUSY);
    EXPECT_NE(javaArgs(run, n::kTryLogin).back().find("(I)V (2)"), std::string::npos);
    // One step past the 30 that the answer takes.
    run.app().step(31);
    EXPECT_EQ(GameContext::accountId, "acct_2");
    EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_READY);
    for (eng::ui::Button* b : buttons) EXPECT_FALSE(b->isVisible());
    ASSERT_NE(title->getStartArea(), nullptr);
    EXPECT_TRUE(title->getStartArea()->isVisible());
    // The logout button appears only now: the config asks for it from the start, but it was still
    // null while nobody was logged in.
    ASSERT_NE(title->getLogoutButton(), nullptr);
    EXPECT_TRUE(title->getLogoutButton()->isVisible());

    // The logout button asks for a fresh login.
    ASSERT_TRUE(run.tap("BtnLogout"));
    // Logout goes through the same request as a login, with type -1 in place of a button's tag.
    // The Java side still has acct_2, so its answer leads back to READY and not to the login
    // buttons.
    EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_BUSY);
    EXPECT_NE(javaArgs(run, n::kTryLogin).back().find("(I)V (-1)"), std::string::npos);
    run.app().step(31);
    EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_READY);
}

TEST(StartScreen, TheRealNameAnswerStartsAnAdultAndRefusesAFailedCheck) {
    struct Case {
        int age;
        bool starts;
    };
    // Age 18 passes and starts; -1 stands for a check that failed.
    for (const Case& c : {Case{18, true}, Case{-1, false}}) {
        SCOPED_TRACE("age " + std::to_string(c.age));
        TitleRun run;
        run.java().settings().verifiedAge = c.age;
        Config config;
        config.checkVerfied = 1;
        ASSERT_TRUE(run.toTitleWith(config));
        WelcomeLayer* title = run.title();
        ASSERT_TRUE(run.tap("startArea"));
        EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_BUSY);
        run.app().step(3);
        // Both cases end in READY, so the state alone does not tell them apart. The archive screen
        // and the prompt do, and exactly one of the two may appear.
        EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_READY);
        EXPECT_EQ(archivesShown(title), c.starts);
        EXPECT_EQ(TitleRun::prompted(WelcomeLayer::REAL_NAME_FAILED), !c.starts);
        EXPECT_EQ(javaArgs(run, n::kCheckVerfied).size(), 1u);
    }
}

// The peer's clock at 21:59 and 22:00 of a day in UTC+8 (13:59 and 14:00 UTC).
TEST(StartScreen, AMinorStartsOnlyWithinThePlayHoursOfTheServersClock) {
    TitleRun run;
    // At 16 the check succeeds but does not settle the start: the server's time has to be asked as
    // well.
    run.java().settings().verifiedAge = 16;
    // Real HTTP replaces the run's own transport, as the time comes from a peer on this machine.
    // loopbackOnly keeps the requests on it.
    eng::net::CurlTransport::Settings settings;
    settings.loopbackOnly = true;
    ASSERT_TRUE(
        run.engine().http().setTransport(std::make_shared<eng::net::CurlTransport>(settings)));
    Config config;
    config.checkVerfied = 1;
    ASSERT_TRUE(run.toTitleWith(config));
    WelcomeLayer* title = run.title();
    const int64_t day = 1767571200;  // 2026-01-05 00:00 UTC
    struct Case {
        const char* name;
        int64_t serverTime;
        bool starts;
    };
    // The cases lie 60 s apart, at 50340 s and 50400 s into the UTC day. With the 8 hours added
    // they sit on either side of the closing time, and 22:00 itself already counts as outside.
    const Case cases[] = {
        {"21:59 in UTC+8", day + 13 * 3600 + 59 * 60, true},
        {"22:00 in UTC+8", day + 14 * 3600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 21:59 round leaves the archive screen open. It is hidden and its fade played out, so
        // archivesShown() tells about this round's tap.
        title->hideSavePanel(nullptr);  // an archive screen shown before
        run.app().step(30);
        // Each round has its own peer with a fixed time, and it goes at the end of the round. The
        // host therefore has to be set anew each time.
        platform_test::DevServer::Options o;
        o.time = std::to_string(c.serverTime);
        platform_test::DevServer peer(o);
        ASSERT_TRUE(peer.ok());
        zib::ServerConfig::current().host = peer.url();
        const size_t asked = peer.logLines().size();
        ASSERT_TRUE(run.tap("startArea"));
        EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_BUSY);
        // The answer travels through a real socket, so the number of steps it takes is not known.
        // The loop waits for the state to leave BUSY instead.
        ASSERT_TRUE(platform_test::stepUntil(
            run.app(), [&] { return title->getLoginState() != WelcomeLayer::STATE_BUSY; }));
        EXPECT_GT(peer.logLines().size(), asked) << "the time is asked each time";
        EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_READY);
        EXPECT_EQ(archivesShown(title), c.starts);
        EXPECT_EQ(TitleRun::prompted(WelcomeLayer::OUT_OF_HOURS), !c.starts);
    }

    // The peer down: the clock's failure tip, and the screen takes taps again.
    const int deadPort = platform_test::unusedLoopbackPort();
    ASSERT_GT(deadPort, 0);
    zib::ServerConfig::current().host = "http://127.0.0.1:" + std::to_string(deadPort);
    title->hideSavePanel(nullptr);
    run.app().step(30);
    ASSERT_TRUE(run.tap("startArea"));
    ASSERT_TRUE(platform_test::stepUntil(
        run.app(), [&] { return title->getLoginState() != WelcomeLayer::STATE_BUSY; }));
    EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_READY);
    EXPECT_FALSE(archivesShown(title));
    EXPECT_TRUE(TitleRun::prompted(zib::languageText(563)));
    // The server config is shared by the whole process; it is put back so later tests do not start
    // with this host.
    zib::ServerConfig::current() = {};
}

// The Java side offers neither method, so neither answer ever comes.
TEST(StartScreen, AnAnswerThatNeverComesGivesTheScreenBackAfterThirtySeconds) {
    struct Case {
        const char* method;
        Config config;
        int after;
    };
    Config login;
    login.checkLogin = 1;
    login.multyAccount = 1;
    Config realName;
    realName.checkVerfied = 1;
    const Case cases[] = {
        {n::kTryLogin, login, WelcomeLayer::STATE_LOGGED_OUT},
        {n::kCheckVerfied, realName, WelcomeLayer::STATE_READY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        TitleRun run;
        // Set before the title is built, because the login request already goes out on entry.
        run.java().offerNone(n::kActivityClass, c.method);
        ASSERT_TRUE(run.toTitleWith(c.config));
        WelcomeLayer* title = run.title();
        // The login case is BUSY from entry on. The real-name case enters READY and needs the tap
        // to send its question.
        if (title->getLoginState() != WelcomeLayer::STATE_BUSY) {
            ASSERT_TRUE(run.tap("startArea"));
        }
        ASSERT_EQ(title->getLoginState(), WelcomeLayer::STATE_BUSY);
        // 29 * 60 steps are 29 s at 60 steps a second, and the 90 after them reach 30.5 s. The 30
        // s limit lies between the two checks.
        run.app().step(29 * 60);
        EXPECT_EQ(title->getLoginState(), WelcomeLayer::STATE_BUSY);
        run.app().step(90);
        EXPECT_EQ(title->getLoginState(), c.after);
        EXPECT_EQ(run.app().countLog("no answer in 30 s"), 1u);
        if (c.after == WelcomeLayer::STATE_LOGGED_OUT) {
            EXPECT_EQ(title->getLoginButtons().size(), 2u) << "to log in again with";
        }
    }
}

TEST(StartScreen, AFirstStartWithTheTutorialMakesArchiveOneAndEntersItsFight) {
    TitleRun run;
    Config config;
    config.hasGuide = 1;
    ASSERT_TRUE(run.toTitleWith(config));
    const std::string guideKey = WelcomeLayer::GUIDE_FIGHT_KEY;
    // 0 means that the tutorial's fight has not been started from this device's preferences yet;
    // the tap below turns it to 1.
    ASSERT_EQ(TitleRun::pref(guideKey), 0);
    ASSERT_TRUE(run.tap("startArea"));
    EXPECT_EQ(TitleRun::summary("Created", 1), 1);
    EXPECT_EQ(TitleRun::summary("Gold", 1), 5000);
    EXPECT_EQ(TitleRun::pref(guideKey), 1);
    const std::vector<std::string> events = TitleRun::events();
    // Gives the place of an event in the log, or events.size() if it is not there. The check of
    // NEW_CHAR against the size thus proves that it was logged, and only then does the comparison
    // with "FEG" say anything about their order.
    const auto at = [&events](const char* id) {
        return std::find(events.begin(), events.end(), id) - events.begin();
    };
    EXPECT_LT(at("FEG"), at("NEW_CHAR"));
    EXPECT_LT(at("NEW_CHAR"), static_cast<long>(events.size()));
    EXPECT_EQ(TitleRun::countEvent("FEG"), 1u);
    ASSERT_TRUE(run.runUntilScene("BattleScene"));
    EXPECT_EQ(GameContext::curLevel_, WelcomeLayer::GUIDE_LEVEL);
    EXPECT_EQ(GameContext::curSave_, 1);

    // The next start meets the archives.
    GameContext::switchToWelcomeScene(false);
    ASSERT_TRUE(run.runUntilScene("WelcomeScene"));
    // The same tap with the same config now finds the key at 1, so it opens the archive screen.
    // "FEG" stays at one entry because no second tutorial starts.
    ASSERT_TRUE(run.tap("startArea"));
    EXPECT_TRUE(archivesShown(run.title()));
    EXPECT_EQ(TitleRun::countEvent("FEG"), 1u);
}

// Archive 1 exists but cannot be written: the tutorial's fight is not
// entered, and the first start is not spent.
TEST(StartScreen, ATutorialArchiveThatCannotBeOpenedIsNotEntered) {
    // Declared before the run, so it is destroyed after it: the game still has its storage while
    // it shuts down.
    save_test::FailingVfs storage;
    TitleRun run;
    ASSERT_TRUE(run.toTitle());
    // Makes archive 1 for real and closes it again, then marks it as created in the preferences.
    // The title then takes it for an existing archive and opens it rather than making one.
    ASSERT_TRUE(GameContext::initDataBase(1));
    ASSERT_TRUE(zib::DataCenter::instance()->closeDB());
    TitleRun::prefs().setInt(zib::SavePanel::summaryKey("Created", 1), 1);
    Config config;
    config.hasGuide = 1;
    ASSERT_TRUE(run.retitle(config));
    // Only from here on, since the archive made above had to be written.
    storage.setReadOnly(true);
    ASSERT_TRUE(run.tap("startArea"));
    run.app().step(30);
    EXPECT_TRUE(run.inPlace("WelcomeScene"));
    EXPECT_EQ(run.alerts(), 1u);
    EXPECT_TRUE(TitleRun::prompted(zib::SavePanel::TAMPERED_TEXT));
    // Still 0, so the next start tries the tutorial again.
    EXPECT_EQ(TitleRun::pref(WelcomeLayer::GUIDE_FIGHT_KEY), 0);
    EXPECT_EQ(TitleRun::countEvent("FEG"), 0u) << "archive 1 is there, not made anew";
    EXPECT_EQ(TitleRun::countEvent("LFE_9001"), 0u);
    EXPECT_EQ(run.title()->getLoginState(), WelcomeLayer::STATE_READY);
    // Lifted before the run goes, so its shutdown can write again.
    storage.setReadOnly(false);
}

TEST(StartScreen, TheArchiveScreenFadesInOnceAndOutOnATapBesideIt) {
    TitleRun run;
    ASSERT_TRUE(run.toTitleWith(Config{}));
    WelcomeLayer* title = run.title();
    // Hidden before it was ever shown: only the screen is hidden.
    title->hideSavePanel(nullptr);
    EXPECT_EQ(title->getSaveCover(), nullptr);
    EXPECT_FALSE(title->getSavePanel()->isVisible());

    title->showSavePanel(nullptr, true);
    eng::Sprite* cover = title->getSaveCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->tag(), 1);
    // The tag is set at once while the opacity starts at 0: the tag tells what was asked for, the
    // opacity how far the fade is.
    EXPECT_EQ(cover->opacity(), 0);
    // The tag is already 1, so this second show adds no fade of its own.
    title->showSavePanel(nullptr, false);
    EXPECT_EQ(runningActions(cover), 1u) << "one fade";
    // 6 steps are 0.1 s, still short of the 0.15 s delay. The 20 after them bring it to about 0.43
    // s, past the end of both fades.
    run.app().step(6);
    EXPECT_FALSE(title->getSavePanel()->isVisible()) << "the screen follows 0.15 s later";
    run.app().step(20);
    EXPECT_TRUE(title->getSavePanel()->isVisible());
    EXPECT_EQ(cover->opacity(), 255);
    EXPECT_EQ(title->getSavePanel()->opacity(), 255);

    run.app().tap(25, 240);  // the screen's own background, beside the archives
    run.app().step();
    // One step after the tap the tag is already 0, while the cover stays visible until its fade
    // ends.
    EXPECT_EQ(cover->tag(), 0);
    run.app().step(25);
    EXPECT_FALSE(cover->isVisible());
    EXPECT_FALSE(title->getSavePanel()->isVisible());
    // Hidden once more: nothing.
    title->hideSavePanel(nullptr);
    EXPECT_EQ(runningActions(cover), 0u);
}

TEST(StartScreen, TheSyncStateAsksAboutTheArchivesHeroesAndReadsOnlyAnIntegerState) {
    TitleRun run;
    ASSERT_TRUE(run.toTitleWith(Config{}));
    WelcomeLayer* title = run.title();
    title->checkSyncButtonState();
    EXPECT_FALSE(NetCall::isPending("Gift", "getSyncState")) << "no hero, no question";

    // The question needs a host and a key to be sent; they are set only after the case without a
    // hero.
    zib::ServerConfig::current().host = "https://game.test";
    zib::ServerConfig::current().key = "test-key-0123456789";
    // The run's own transport is the fake one. The cast gives access to its canned replies and to
    // the requests it has taken.
    auto* fake = dynamic_cast<eng::net::FakeTransport*>(run.engine().http().transport());
    ASSERT_NE(fake, nullptr);
    fake->reply(eng::net::HttpMethod::Post, NetCall::kPath, 200, R"({"state":1})");
    // Archives 1 and 3 get a hero and archive 2 stays without one. The list skips the gap and
    // joins the ids with a comma, "11,33", which is form-encoded as "11%2C33".
    TitleRun::prefs().setInt(zib::SavePanel::summaryKey("CID", 1), 11);
    TitleRun::prefs().setInt(zib::SavePanel::summaryKey("CID", 3), 33);
    title->checkSyncButtonState();
    ASSERT_TRUE(NetCall::isPending("Gift", "getSyncState"));
    const auto sent = fake->requests(eng::net::HttpMethod::Post, NetCall::kPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("argsStr=11%2C33"), std::string::npos) << sent[0].body;
    run.app().step(3);
    EXPECT_EQ(title->getSyncState(), 1);

    // A failed call, text that is no JSON, an array, a state given as a string and an object
    // without a state. The state stays at the 1 read before: a bad answer does not reset it to 0
    // either.
    const std::pair<int, const char*> ignored[] = {
        {1, ""}, {0, "not json"}, {0, "[1]"}, {0, R"({"state":"2"})"}, {0, R"({"other":2})"},
    };
    for (const auto& [code, reply] : ignored) {
        title->onGetSyncState(code, reply);
        EXPECT_EQ(title->getSyncState(), 1) << reply;
    }
    // 0 is a state like any other and replaces the 1; it is not taken for a missing value.
    title->onGetSyncState(0, R"({"state":0})");
    EXPECT_EQ(title->getSyncState(), 0);
    zib::ServerConfig::current() = {};
}

}  // namespace
