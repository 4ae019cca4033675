// The bridge to the Java side: a session against the simulated side, the
// signature fallbacks, the callbacks' effects and their refusal of bad
// arguments, and the channel read from config.properties.
#include "platform/platform_interface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "platform/real_name.h"
#include "platform/support/bridge_fixture.h"
#include "save/save_fixture.h"

namespace {

namespace n = host::java;
using eng::java::Args;
using zib::GameContext;
using zib::PlatformInterface;

// What the tests send with fire() has taken effect when it returns. The Java side's answers to
// PlatformInterface calls wait for the next app().step().
class Bridge : public platform_test::BridgeFixture {};

// 2026-01-01 00:00:00 UTC.
constexpr int64_t kNewYear = 1767225600;

// Makes t the server time as of this moment. The server time and the monotonic reading it was
// taken at belong together: with an old startClock, the time elapsed since that reading would be
// counted on top of t.
void setServerTime(eng_testing::HeadlessApp& app, int64_t t) {
    zib::NetTime::serverTime = t;
    zib::NetTime::startClock = app.engine().clock().monotonicMillis();
}

// One long session in a fixed order: the settings have to stand before the requests, the requests
// before the frame that answers them, and the verified age before the pay and time checks that
// depend on it.
TEST_F(Bridge, ScriptedSessionLogsInKeepsTheDeviceGatesAMinorAndSavesOnQuit) {
    side->settings().simType = "2";
    side->settings().accountId = "acc_7";
    side->settings().deviceId = "dev-1";
    side->settings().verifiedAge = 15;
    ASSERT_TRUE(openArchive());
    GameContext::checkVerfied = 1;

    // Four requests go out with no frame between them, so a single step has to deliver all their
    // answers.
    PlatformInterface::setSIM();
    PlatformInterface::tryLogin(0);
    PlatformInterface::getDeviceRequest();
    EXPECT_EQ(GameContext::checkVerfiedInfo(), 0);  // asks the Java side
    // -1 is the level before any answer; the age of 15 turns it into 2 after the step.
    EXPECT_EQ(GameContext::verifiedLevel, -1);
    EXPECT_TRUE(GameContext::accountId.empty());  // answers never come inside a call
    app().step();

    EXPECT_EQ(GameContext::IMSI, 2000);
    EXPECT_EQ(GameContext::accountId, "acc_7");
    EXPECT_EQ(app().countLog("platform login with an accepted account id"), 1u);
    EXPECT_EQ(GameContext::verifiedLevel, 2);
    EXPECT_EQ(PlatformInterface::getDeviceId(), "dev-1");

    // The device id and the content's channel are in the bills, on disk.
    {
        // Read while the game still has the archive open: the test never flushes, so the bills
        // must have been written when the device id arrived. The block closes this second reader
        // before the game goes on writing.
        save_test::RawArchive raw(archivePath());
        auto rows = raw.rows();
        ASSERT_EQ(rows.count("Bills"), 1u);
        const std::string& bills = rows["Bills"];
        EXPECT_NE(bills.find("\"uid\":\"dev-1\""), std::string::npos) << bills;
        EXPECT_NE(bills.find("\"channel\":\"demo\""), std::string::npos) << bills;
        EXPECT_NE(bills.find("\"version\":10"), std::string::npos) << bills;
    }

    // Aged 15: 50 yuan at once is the most.
    EXPECT_FALSE(GameContext::checkVerfiedPay(51));
    // The refusal shows its reason as a tip; the accepted 50 below adds none, so the count stays
    // at 1.
    EXPECT_EQ(tips(), std::vector<std::string>{zib::RealName::kTipUnder16});
    EXPECT_TRUE(GameContext::checkVerfiedPay(50));
    EXPECT_EQ(tips().size(), 1u);

    // The last second a minor may start is 21:59:59 in UTC+8.
    setServerTime(app(), kNewYear + 13 * 3600 + 59 * 60 + 59);
    // 13:59:59 UTC is 50399 seconds after the midnight of kNewYear and reads 21:59:59 in UTC+8.
    // One second more makes it 22:00:00, which is refused.
    EXPECT_TRUE(GameContext::checkVerfiedLogin());
    app().clock().advance(1.0);
    EXPECT_FALSE(GameContext::checkVerfiedLogin());

    // The Java side's quit saves what is unsaved and ends the loop.
    dc_->setGlobalBase("quitMark", eng::Value(7));
    // Without an unsaved change here, the empty dirty map after the quit would prove nothing.
    ASSERT_FALSE(dc_->getDirtyMap().empty());
    PlatformInterface::quitRequest();
    // quitRequest() only asks. The loop ends when the answer is handled in the next frame.
    EXPECT_FALSE(app().engine().hasEnded());
    app().step();
    EXPECT_TRUE(app().engine().hasEnded());
    EXPECT_TRUE(dc_->getDirtyMap().empty());
    // Opened after the quit, so the mark found here was written by the quit itself.
    save_test::RawArchive raw(archivePath());
    EXPECT_NE(raw.rows()["G_Base"].find("\"quitMark\":7"), std::string::npos);
}

// The flag has to be a text that holds a whole integer. Spaces around it are accepted, trailing
// letters are not, and a real int32 is refused even when it is not zero.
TEST_F(Bridge, QuitInfoEndsOnlyOnANonZeroIntegerFlag) {
    ASSERT_TRUE(openArchive());
    dc_->setGlobalBase("quitMark", eng::Value(1));
    struct Case {
        Args args;
        // A malformed flag is logged once under the callback's name; a proper zero keeps the game
        // running without a log line.
        bool malformed;
    };
    const Case keepRunning[] = {
        {{std::string("0")}, false},
        {{std::string(" 0 ")}, false},
        {{std::string("abc")}, true},
        {{std::string("")}, true},
        {{std::string("1x")}, true},
        {{int32_t{1}}, true},
        {{}, true},
    };
    for (const Case& c : keepRunning) {
        SCOPED_TRACE(eng::java::describe(c.args));
        // The log is emptied for each case, or the count would include the refusals of the cases
        // before it.
        app().clearLog();
        fire(n::kQuitInfo, c.args);
        EXPECT_FALSE(app().engine().hasEnded());
        EXPECT_EQ(app().countLog("QuitInfo"), c.malformed ? 1u : 0u);
        // Nothing was saved either.
        EXPECT_FALSE(dc_->getDirtyMap().empty());
    }
    // Any integer but zero ends the game, negative ones included. This comes last because the
    // engine has ended afterwards.
    fire(n::kQuitInfo, {std::string("-1")});
    EXPECT_TRUE(app().engine().hasEnded());
    // The quitMark set at the top stayed unsaved through all the refused flags and is saved only
    // now.
    EXPECT_TRUE(dc_->getDirtyMap().empty());
}

TEST_F(Bridge, TryLoginPrefersThePlainFormAndPassesTheTypeOnlyToTheTypedOne) {
    struct Case {
        // The signatures the simulated activity has for the method; an empty list means that it
        // has no such method, and then nothing is called.
        std::vector<std::string> offered;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{n::kSigVoid}, {"ZibActivity.tryLogin ()V ()"}},
        {{n::kSigTryLoginWithType}, {"ZibActivity.tryLogin (I)V (-1)"}},
        {{n::kSigVoid, n::kSigTryLoginWithType}, {"ZibActivity.tryLogin ()V ()"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered.size());
        // Offering replaces the signatures of the case before: the second case has only the typed
        // form left, although the first offered the plain one.
        side->offer(n::kActivityClass, n::kTryLogin, c.offered);
        side->log().clear();
        // Without this, the id from the previous answer would still be there in the last case,
        // which expects none.
        GameContext::accountId.clear();
        PlatformInterface::tryLogin(-1);
        // The -1 shows up only in the typed call. With both forms offered, the plain one wins and
        // the type is dropped.
        EXPECT_EQ(invoked(), c.calls);
        app().step();
        // Either form is answered by the login.
        EXPECT_EQ(GameContext::accountId, c.calls.empty() ? "" : "simplayer_01");
    }
}

// Accepted are 1 to 64 characters out of letters, digits, '-' and '_'. A refused id leaves the
// account that is logged in untouched, while an empty one logs it out.
TEST_F(Bridge, AnAccountIdOutsideTheSafeSetIsRefusedWithoutALogin) {
    const std::string longest(64, 'a');
    // The list has path characters, a length of 65, non-ASCII bytes, a space, a line end, a dot
    // and an embedded zero byte. The last is built with an explicit length of 3, since a plain
    // literal would end after the "a".
    const std::string refused[] = {
        "a/b",  "../../etc", std::string(65, 'a'),   "名字", "two words",
        "id\n", "a.b",       std::string("a\0b", 3),
    };
    // Gives the refused ids something they could wrongly replace or clear.
    fire(n::kLoginInfo, {std::string("first_one")});
    ASSERT_EQ(GameContext::accountId, "first_one");
    for (const std::string& id : refused) {
        SCOPED_TRACE(id);
        app().clearLog();
        fire(n::kLoginInfo, {id});
        EXPECT_EQ(GameContext::accountId, "first_one");
        EXPECT_EQ(app().countLog("login refused"), 1u);
        EXPECT_EQ(app().countLog("platform login with an accepted account id"), 0u);
    }
    // The upper limit itself and every kind of allowed character: 64 letters pass where 65 were
    // refused above.
    for (const std::string& id : {longest, std::string("A-Z_a-z_0-9")}) {
        app().clearLog();
        fire(n::kLoginInfo, {id});
        EXPECT_EQ(GameContext::accountId, id);
        EXPECT_EQ(app().countLog("platform login with an accepted account id"), 1u);
    }
    // Not a text at all.
    fire(n::kLoginInfo, {int32_t{7}});
    EXPECT_EQ(GameContext::accountId, "A-Z_a-z_0-9");
    // An empty id is the answer of a login that found no account: nobody is
    // logged in any more.
    app().clearLog();
    // This differs from a refusal in both effects: the stored id is cleared, and the log speaks of
    // a login without an account.
    fire(n::kLoginInfo, {std::string()});
    EXPECT_EQ(GameContext::accountId, "");
    EXPECT_EQ(app().countLog("login refused"), 0u);
    EXPECT_EQ(app().countLog("platform login without an account"), 1u);
}

// The steps build on each other, because a refused kind is seen only by the value left from the
// step before.
TEST_F(Bridge, SimKindsMapToOperatorKindsAndAnUnknownOneKeepsThePrevious) {
    // "3" sets 3000, and the "9", the empty text and the integer 1 after it all leave 3000
    // standing. After "1" has set 1000, " 2" keeps it: unlike the quit flag, this text may have no
    // space in front. The last step has no argument and keeps the 0.
    const std::pair<Args, int> steps[] = {
        {{std::string("3")}, 3000}, {{std::string("9")}, 3000}, {{std::string("")}, 3000},
        {{int32_t{1}}, 3000},       {{std::string("1")}, 1000}, {{std::string(" 2")}, 1000},
        {{std::string("2")}, 2000}, {{std::string("0")}, 0},    {{}, 0},
    };
    for (const auto& [args, imsi] : steps) {
        fire(n::kSimsInfo, args);
        EXPECT_EQ(GameContext::IMSI, imsi) << eng::java::describe(args);
    }
}

TEST_F(Bridge, SoundInfoSwitchesBothVolumesAndTheirPreferences) {
    eng::Preferences& prefs = app().engine().preferences();
    fire(n::kSoundInfo, {std::string("0")});
    EXPECT_EQ(player().musicVolume(), 0.0f);
    EXPECT_EQ(player().effectsVolume(), 0.0f);
    // The default of -1 tells a preference that was never written from one stored as 0.
    EXPECT_EQ(prefs.getInt("AudioOn", -1), 0);
    EXPECT_EQ(prefs.getInt("MusicOn", -1), 0);
    // A malformed flag changes nothing.
    fire(n::kSoundInfo, {std::string("on")});
    EXPECT_EQ(player().musicVolume(), 0.0f);
    EXPECT_EQ(prefs.getInt("MusicOn", -1), 0);
    // Any integer but zero means on. It is stored as 1, not as the 2 that was sent, and both
    // volumes go to full.
    fire(n::kSoundInfo, {std::string("2")});
    EXPECT_EQ(player().musicVolume(), 1.0f);
    EXPECT_EQ(player().effectsVolume(), 1.0f);
    EXPECT_EQ(prefs.getInt("AudioOn", -1), 1);
    EXPECT_EQ(prefs.getInt("MusicOn", -1), 1);
}

// Every round plays one advert from start to end and checks the music, the tip and the log. The
// second half repeats the callbacks on another channel, where they must leave no trace.
TEST_F(Bridge, AdvertsActOnlyOnTheBrindoChannelByTheirEndCode) {
    struct Case {
        const char* code;
        float musicAfter;  // the music is muted while the advert plays
        int tip;           // language text id, 0: none
        bool giftManager;  // the advert-gift manager hears of it
    };
    // Codes 0 and 1 set the music to full, the others leave it muted, and 7 stands for a code
    // without a text of its own.
    const Case cases[] = {
        {"0", 1.0f, 0, true},    {"1", 1.0f, 703, false}, {"2", 0.0f, 702, false},
        {"3", 0.0f, 704, false}, {"7", 0.0f, 0, false},
    };
    // The tips are compared with texts looked up by id, so the language table has to be loaded
    // first.
    ASSERT_TRUE(platform_test::loadDemoLanguageTexts());
    GameContext::channelDes = "brindo";
    // The advert lasts five frames: one step delivers its start, five more bring its end.
    side->settings().adsFrames = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        side->settings().adsEndCode = c.code;
        // Neither 0 nor 1, so that the muting and the return to 1.0 both show as a change.
        zib::Audio::setBackgroundMusicVolume(0.5f);
        app().clearLog();
        // Drops the tips of the round before, since the list is compared as a whole.
        zib::ActionCaster::instance()->reset();
        PlatformInterface::unityAdStart(10);
        app().step();
        EXPECT_EQ(player().musicVolume(), 0.0f);
        app().step(5);
        EXPECT_EQ(player().musicVolume(), c.musicAfter);
        std::vector<std::string> want;
        if (c.tip) {
            want.push_back(
                zib::TemplateReader::getInstance()->getLanguageById(std::to_string(c.tip)));
            // Guards the comparison: a missing text would come back empty and could match an empty
            // tip.
            ASSERT_FALSE(want.back().empty());
        }
        EXPECT_EQ(tips(), want);
        EXPECT_EQ(app().countLog("advert ended with code 0"), c.giftManager ? 1u : 0u);
    }
    // The call log is not cleared inside the loop, so its front is the call of the first round.
    // The number 10 travels as the text "10".
    EXPECT_EQ(invoked().front(), "ZibActivity.playAds (Ljava/lang/String;)V (\"10\")");

    // Elsewhere no advert is asked for, and the callbacks do nothing at all.
    GameContext::channelDes = "other";
    side->log().clear();
    zib::ActionCaster::instance()->reset();
    zib::Audio::setBackgroundMusicVolume(0.5f);
    PlatformInterface::unityAdStart(10);
    EXPECT_TRUE(invoked().empty());
    app().clearLog();
    fire(n::kSendAdsPlayStart, {});
    EXPECT_EQ(player().musicVolume(), 0.5f);
    // Even the malformed "x" leaves no "ignored" line: on another channel the argument is not
    // complained about.
    for (const char* code : {"0", "1", "2", "x"}) fire(n::kSendAdsPlayEnd, {std::string(code)});
    EXPECT_EQ(player().musicVolume(), 0.5f);
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(app().countLog("advert ended"), 0u);
    EXPECT_EQ(app().countLog("ignored"), 0u);
}

// No purchase is open here, so the test only looks at what is handed over according to the log,
// not at any credit.
TEST_F(Bridge, PaymentResultsReachThePurchaseFlowOnlyWithWellFormedArguments) {
    struct Case {
        const char* callback;
        Args args;
        // The text the purchase flow logs once it has taken the result over.
        const char* handedOver;  // null: ignored
    };
    // A plain result names no product, so it is logged with the pending store id, which is -1
    // because nothing was started. Numbers must be whole: "5000x" is refused, not read as 5000. An
    // empty product id is refused, but an empty order id is allowed.
    const Case cases[] = {
        {n::kSendInfo, {std::string("0")}, "payment result 0 for store id -1"},
        {n::kSendInfo, {std::string("ok")}, nullptr},
        {n::kSendInfo, {}, nullptr},
        {n::kSendLostInfo,
         {std::string("0"), std::string("50004")},
         "restored payment result 0 for store id 50004"},
        {n::kSendLostInfo, {std::string("0"), std::string("5000x")}, nullptr},
        {n::kSendLostInfo, {std::string("0")}, nullptr},
        {n::kSendBrindoPayInfo,
         {std::string("1"), std::string("com.quillorn.tarnoquelu_98")},
         "payment result 1 for product com.quillorn.tarnoquelu_98"},
        {n::kSendBrindoPayInfo, {std::string("0"), std::string("")}, nullptr},
        {n::kSendBrindoPayInfo, {std::string("0")}, nullptr},
        {n::kSendOrderInfo,
         {std::string("0"), std::string("17000000005000442")},
         "payment result 0 for order \"17000000005000442\""},
        // The order being checked.
        {n::kSendOrderInfo, {std::string("1"), std::string("")}, "payment result 1 for order \"\""},
        {n::kSendOrderInfo, {std::string("0"), int32_t{5}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.callback) + eng::java::describe(c.args));
        app().clearLog();
        fire(c.callback, c.args);
        if (c.handedOver) {
            EXPECT_EQ(app().countLog(c.handedOver), 1u);
            EXPECT_EQ(app().countLog("ignored"), 0u);
        } else {
            // The shorter text also matches the restored results, so no kind of hand-over can slip
            // through.
            EXPECT_EQ(app().countLog("payment result"), 0u);
            // The refusal line names the callback followed by its arguments in brackets.
            EXPECT_EQ(app().countLog(std::string(c.callback) + "("), 1u);
        }
    }
}

// Each payment call is made with differing signatures and store rows, then all the calls are
// compared in one ordered list, and one frame delivers the answers.
TEST_F(Bridge, PaymentCallsUseTheShortFormsFirstAndRecordAnOrderBeforeAskingForIt) {
    // The store's own codes: 50002 with a code, 50003 with extra information only.
    eng::ValueMap storeMap;
    // A code in the store map replaces the one the caller passes, so P18 becomes SM18. The row of
    // 50003 has no code, so P68 stays and only the extra information is added.
    storeMap.set("50002", eng::ValueMap({{"id", 50002}, {"code", "SM18"}, {"extInfo", "x=1"}}));
    storeMap.set("50003", eng::ValueMap({{"id", 50003}, {"extInfo", "e"}}));
    zib::ResourceManager::instance().loadTempData("StoreMapData.plist", storeMap);

    side->settings().pellowarnikAnswer = n::kSendBrindoPayInfo;
    side->settings().brindoProductId = "com.quillorn.tarnoquelu_18";
    PlatformInterface::pay(18, "P18", "gems", 50002);  // the short form needs no store code
    // Takes the three-text form away, which leaves the five-argument form as the only choice.
    side->offer(n::kActivityClass, n::kPellowarnik, {n::kSigPellowarnik5});
    PlatformInterface::pay(18, "P18", "gems", 50002);
    PlatformInterface::pay(68, "P68", "more gems", 50003);
    // 50001 has no row in the store map: the caller's P6 is sent and the extra information is
    // empty.
    PlatformInterface::iapOrder("ord-1", "P6", "pack", 6, 50001);
    // An order that could not be recorded is logged but still sent, as the two iapOrder calls
    // below show.
    EXPECT_EQ(app().countLog("order ord-1 of store id 50001 (P6) not recorded"), 1u);
    PlatformInterface::iapOrder("ord-9", "P18", "gems", 18, 50002);
    EXPECT_EQ(app().countLog("order ord-9 of store id 50002 (SM18) not recorded"), 1u);
    const std::string p3 = "ZibActivity.pellowarnik " + std::string(n::kSigPellowarnik3);
    const std::string p5 = "ZibActivity.pellowarnik " + std::string(n::kSigPellowarnik5);
    const std::string iap = "ZibActivity.iapOrder " + std::string(n::kSigIapOrder);
    EXPECT_EQ(invoked(), (std::vector<std::string>{
                             p3 + " (\"P18\", \"gems\", \"18\")",
                             p5 + " (\"SM18\", \"gems\", \"18\", 50002, \"x=1\")",
                             p5 + " (\"P68\", \"more gems\", \"68\", 50003, \"e\")",
                             iap + " (\"ord-1\", \"P6\", \"pack\", \"6\", 50001, \"\")",
                             iap + " (\"ord-9\", \"SM18\", \"gems\", \"18\", 50002, \"x=1\")",
                         }));
    app().step();
    // Three calls of pellowarnik give three answers, all naming the one product id set above.
    EXPECT_EQ(app().countLog("payment result 0 for product com.quillorn.tarnoquelu_18"), 3u);
    EXPECT_EQ(app().countLog("payment result 0 for order \"ord-1\""), 1u);

    // Asking about an order makes its store id the pending purchase; the
    // two-text form is the fallback.
    side->log().clear();
    PlatformInterface::checkIAPOrder("ord-2", "P98", 50004);
    // Set by the call itself, before any answer.
    EXPECT_EQ(PlatformInterface::currPayItemId_, 50004);
    // The shorter form has no place for the store id, so only the order and the product go over.
    side->offer(n::kActivityClass, n::kCheckIAPOrder, {n::kSigCheckIAPOrder2});
    PlatformInterface::checkIAPOrder("ord-3", "P6", 50001);
    EXPECT_EQ(invoked(), (std::vector<std::string>{
                             "ZibActivity.checkIAPOrder " + std::string(n::kSigCheckIAPOrder3) +
                                 " (\"ord-2\", \"P98\", \"50004\")",
                             "ZibActivity.checkIAPOrder " + std::string(n::kSigCheckIAPOrder2) +
                                 " (\"ord-3\", \"P6\")",
                         }));
}

// Calls one wrapper per row and compares the complete call: class, method, signature and
// arguments. A changed signature would no longer find its Java method.
TEST_F(Bridge, EveryOtherWrapperCallsItsMethodWithItsSignature) {
    struct Case {
        std::function<void()> call;
        std::string invoked;
    };
    const Case cases[] = {
        {[] { PlatformInterface::logRemote("boot", 3); },
         "ZibActivity.logRemote (Ljava/lang/String;I)V (\"boot\", 3)"},
        {[] { PlatformInterface::getMusicEnable(); }, "ZibActivity.getMusicEnabled ()V ()"},
        {[] { PlatformInterface::moreGame(); }, "ZibActivity.moreGame ()V ()"},
        {[] { PlatformInterface::checkVerfied(); }, "ZibActivity.checkVerfied ()V ()"},
        {[] { PlatformInterface::ADStart(); }, "ZibActivity.showAD ()V ()"},
        {[] { PlatformInterface::sendUserInfo(3, "Lin", 27, 2, 1); },
         "ZibActivity.sendUserInfo (ILjava/lang/String;III)V (3, \"Lin\", 27, 2, 1)"},
        {[] { PlatformInterface::vibrateJNI(250); }, "EngineSound.vibrate (J)V (250L)"},
        {[] {
             // The pattern crosses as an array of 64-bit values, hence [J in the signature.
             PlatformInterface::vibrateWithPatternJNI({0, 100, 50, 100}, -1);
         },
         "EngineSound.vibrateWithPattern ([JI)V ([0, 100, 50, 100], -1)"},
        {[] { PlatformInterface::cancelVibrateJNI(); }, "EngineSound.cancelVibrate ()V ()"},
    };
    for (const Case& c : cases) {
        side->log().clear();
        c.call();
        EXPECT_EQ(invoked(), std::vector<std::string>{c.invoked});
    }
    // The vibrations are kept apart from the call log and survive its clearing: one plain, one
    // with a pattern and one cancel.
    EXPECT_EQ(side->vibrations().size(), 3u);

    // Without a loaded hero there is nobody to report.
    side->log().clear();
    // The form with one argument takes the rest from the loaded hero, so without a hero it makes
    // no call.
    PlatformInterface::sendUserInfo(1);
    EXPECT_TRUE(invoked().empty());

    side->settings().networkState = 3;
    EXPECT_EQ(PlatformInterface::getNetworkState(), 3);
    // With the method gone, the state falls back to 0, whatever the setting says.
    side->offerNone(n::kActivityClass, n::kGetNetworkState);
    EXPECT_EQ(PlatformInterface::getNetworkState(), 0);
}

// The call on the wrong channel comes first, to show that it does not use up the single offer of
// the run.
TEST_F(Bridge, TheOperatorLoginIsOfferedOnlyOnItsChannelAndOncePerRun) {
    GameContext::channelDes = "brindo";
    PlatformInterface::displayZellLogin();
    EXPECT_TRUE(invoked().empty());
    GameContext::channelDes = "channel_zell";
    PlatformInterface::displayZellLogin();
    PlatformInterface::displayZellLogin();
    EXPECT_EQ(invoked(), std::vector<std::string>{"ZibActivity.displayZellLogin ()V ()"});
}

// getIMEI() keeps the first device id it finds and returns it from then on, even when
// getDeviceId() moves to a newer one. Asking before any id is known returns an empty text and
// fixes nothing.
TEST_F(Bridge, TheImeiIsTheDeviceIdOfTheFirstAsk) {
    EXPECT_EQ(PlatformInterface::getIMEI(), "");
    fire(n::kReturnInfo, {std::string("dev-A")});
    EXPECT_EQ(PlatformInterface::getIMEI(), "dev-A");
    fire(n::kReturnInfo, {std::string("dev-B")});
    EXPECT_EQ(PlatformInterface::getDeviceId(), "dev-B");
    EXPECT_EQ(PlatformInterface::getIMEI(), "dev-A");
    // An empty or missing id is no device id.
    fire(n::kReturnInfo, {std::string("")});
    fire(n::kReturnInfo, {});
    EXPECT_EQ(PlatformInterface::getDeviceId(), "dev-B");
}

TEST(ChannelProperties, TheChannelIsTheTrimmedValueOfItsKey) {
    // The key may be followed by '=', ':' or a space. Spaces and a carriage return around the
    // value are cut off, a byte order mark before the key is skipped, and the last of two equal
    // keys wins. The key has to match as a whole, and an empty value counts as no channel.
    const std::pair<const char*, const char*> cases[] = {
        {"ZD_CHANNEL_ID=abc", "abc"},
        {"ZD_CHANNEL_ID=abc\n", "abc"},
        {"ZD_CHANNEL_ID = abc \r\nOTHER=x\r\n", "abc"},
        {"# edition\nZD_CHANNEL_ID=abc\nVERSION=3\n", "abc"},
        {"ZD_CHANNEL_ID:abc", "abc"},
        {"ZD_CHANNEL_ID abc", "abc"},
        {"\xEF\xBB\xBFZD_CHANNEL_ID=abc", "abc"},
        {"ZD_CHANNEL_ID=first\nZD_CHANNEL_ID=second", "second"},
        // Without the key (or with it only inside a value or a comment).
        {"", "unknow"},
        {"OTHER=1", "unknow"},
        {"OTHER=ZD_CHANNEL_ID=x", "unknow"},
        {"#ZD_CHANNEL_ID=x\n", "unknow"},
        {"ZD_CHANNEL_IDX=abc", "unknow"},
        {"ZD_CHANNEL_ID=\n", "unknow"},
        {"ZD_CHANNEL_ID", "unknow"},
    };
    for (const auto& [text, channel] : cases)
        EXPECT_EQ(PlatformInterface::channelFromProperties(text), channel) << text;
}

// Without a config.properties the bills name the unknown channel.
class BridgeWithoutProperties : public platform_test::BridgeFixture {
protected:
    // Hands the shared fixture another directory, so that the properties are looked for there.
    BridgeWithoutProperties() : BridgeFixture(ZIB_FIXTURES_DIR "/platform/no_properties") {}
};

TEST_F(BridgeWithoutProperties, BillsNameTheUnknownChannel) {
    // The id is remembered in memory although there is no archive to write the bills to.
    fire(n::kReturnInfo, {std::string("dev-0")});  // no archive open: kept only
    EXPECT_EQ(PlatformInterface::getDeviceId(), "dev-0");
    ASSERT_TRUE(openArchive());
    // A second id arrives with the archive open, and this one is written into the bills.
    fire(n::kReturnInfo, {std::string("dev-1")});
    save_test::RawArchive raw(archivePath());
    const std::string bills = raw.rows()["Bills"];
    EXPECT_NE(bills.find("\"uid\":\"dev-1\""), std::string::npos) << bills;
    EXPECT_NE(bills.find("\"channel\":\"unknow\""), std::string::npos) << bills;
}

}  // namespace
