// The Java bridge and the simulated Java side behind it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/java/bridge.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/testing/headless_app.h"
#include "host/java/simulated_java_side.h"
#include "sdk/java_names.h"

namespace {

namespace n = host::java;
using eng::java::Args;

// Runs the bridge of a headless app against a simulated Java side. Callbacks land in heard as text
// with the frame they arrived in, so a single comparison checks name, arguments, order and timing.
class JavaBridge : public ::testing::Test {
protected:
    void SetUp() override {
        // The unasked ReturnInfo has a test of its own.
        side->settings().deviceIdFrames = -1;
        bridge().setJavaSide(side);
        for (const char* name :
             {n::kSimsInfo, n::kSendVerifiedInfo, n::kReturnInfo, n::kQuitInfo, n::kSoundInfo,
              n::kReloadInfo, n::kLoginInfo, n::kSendAdsPlayStart, n::kSendAdsPlayEnd,
              n::kSendLostInfo, n::kSendBrindoPayInfo, n::kSendInfo, n::kSendOrderInfo}) {
            std::string cb = name;
            // The name is captured by value because the handler outlives the loop. An entry reads
            // like SimsInfo("2")@4: the callback, its arguments as describe prints them, and the
            // frame.
            bridge().registerNative(cb, [this, cb](const Args& args) {
                heard.push_back(cb + eng::java::describe(args) + "@" +
                                std::to_string(eng::currentFrame()));
            });
        }
    }
    // The handlers write to heard, which is destroyed before app, so the app is taken down here
    // while both are still alive.
    void TearDown() override { EXPECT_EQ(app.teardown(), 0); }

    eng::java::Bridge& bridge() { return app.engine().java(); }
    // Looks the method up anew on each call, so every use adds a lookup line to the bridge's log.
    // A missing method gives an empty result, which tests as false like a failed call.
    eng::java::CallResult call(const char* method, const char* sig, Args args = {}) {
        auto m = bridge().findStatic(n::kActivityClass, method, sig);
        if (!m) return {};
        return m->call(args);
    }
    const std::vector<std::string>& answers() const { return heard; }

    eng_testing::HeadlessApp app;
    std::shared_ptr<host::SimulatedJavaSide> side = std::make_shared<host::SimulatedJavaSide>();
    std::vector<std::string> heard;
};

TEST_F(JavaBridge, EachCallIsAnsweredByItsCallbackOnTheNextFrameInOrder) {
    side->settings().simType = "2";
    side->settings().accountId = "acct_42";
    side->settings().verifiedAge = 16;
    side->settings().quitFlag = "0";
    // Brings the frame number to 3, so that the answers, due one frame after the calls, carry @4.
    app.step(3);  // frame 3
    ASSERT_TRUE(call(n::kGetSimType, n::kSigVoid));
    ASSERT_TRUE(call(n::kTryLogin, n::kSigVoid));
    ASSERT_TRUE(call(n::kCheckVerfied, n::kSigVoid));
    ASSERT_TRUE(call(n::kQuitGame, n::kSigVoid));
    ASSERT_TRUE(call(n::kCheckIAPOrder, n::kSigCheckIAPOrder3, {"order-1", "code9", "50004"}));
    EXPECT_TRUE(heard.empty());  // never inside the call
    app.step();
    // The order is that of the calls, not that in which SetUp registered the callbacks: there
    // LoginInfo comes well after SendVerifiedInfo.
    EXPECT_EQ((std::vector<std::string>{"SimsInfo(\"2\")@4", "LoginInfo(\"acct_42\")@4",
                                        "SendVerifiedInfo(16)@4", "QuitInfo(\"0\")@4",
                                        "SendOrderInfo(\"0\", \"order-1\")@4"}),
              heard);
}

TEST_F(JavaBridge, TryLoginFallsBackToTheTypedSignatureOnlyWhenThatIsAllThereIs) {
    struct Case {
        std::vector<std::string> offered;
        const char* calledWith;  // nullptr: nothing offered
    };
    const Case cases[] = {
        {{n::kSigVoid}, n::kSigVoid},
        {{n::kSigTryLoginWithType}, n::kSigTryLoginWithType},
        {{n::kSigVoid, n::kSigTryLoginWithType}, n::kSigVoid},
        {{}, nullptr},
    };
    for (const auto& c : cases) {
        // Replaces what the side offers for tryLogin, so nothing carries over from the case
        // before.
        side->offer(n::kActivityClass, n::kTryLogin, c.offered);
        // Clears the side's log only, so that the invocations counted below belong to this case.
        // The bridge's log keeps growing and is counted after the loop.
        side->log().clear();
        // The game's way: the plain form, else the typed one with the login type.
        eng::java::CallResult r = call(n::kTryLogin, n::kSigVoid);
        // Tried only when the plain form gave nothing. In the third case both are offered and the
        // plain one must win, so this line is not reached.
        if (!r) r = call(n::kTryLogin, n::kSigTryLoginWithType, {int32_t{-1}});
        auto invoked = side->log().entries("javaside", "invoke");
        if (!c.calledWith) {
            EXPECT_FALSE(r);
            EXPECT_TRUE(invoked.empty());
            continue;
        }
        ASSERT_EQ(invoked.size(), 1u);
        EXPECT_EQ(invoked[0].args,
                  std::string(n::kActivityClass) + ".tryLogin " + c.calledWith +
                      (std::string(c.calledWith) == n::kSigVoid ? " ()" : " (-1)"));
    }
    // Every lookup is logged, found or not: 1 + 2 + 1 + 2 of them.
    auto lookups = bridge().log().entries("java", "lookup");
    // By index, 0 is the first case, 1 and 2 the second, 3 the third, and 4 and 5 the fourth. The
    // second case thus misses at 1 and finds the typed form at 2.
    ASSERT_EQ(lookups.size(), 6u);
    EXPECT_NE(lookups[1].args.find("tryLogin ()V missing"), std::string::npos) << lookups[1].args;
    EXPECT_NE(lookups[2].args.find("tryLogin (I)V found"), std::string::npos) << lookups[2].args;
    EXPECT_NE(lookups[5].args.find("tryLogin (I)V missing"), std::string::npos);
}

// Builds its own engine instead of using the fixture, because the fixture attaches the side later
// and turns this callback off.
TEST(JavaSideLaunch, ReturnInfoArrivesUnaskedTwoFramesAfterLaunch) {
    // An engine made with the side in its config, as the host makes it.
    char tmpl[] = "/tmp/zibjava-XXXXXX";
    // mkdtemp writes the final name over the X characters, so it needs a writable array and not a
    // string literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    auto side = std::make_shared<host::SimulatedJavaSide>();
    std::vector<std::string> heard;
    {
        eng::EngineConfig config;
        config.writablePath = dir + "/files/";
        config.clock = std::make_shared<eng::FakeClock>();
        config.seed = 1;
        config.javaSide = side;
        // Lives in an inner block, so that the engine is destroyed before the disconnect is looked
        // for. The side survives it through the test's own shared pointer.
        eng::Engine engine(config);
        engine.java().registerNative(n::kReturnInfo, [&](const Args& args) {
            heard.push_back(eng::java::describe(args) + "@" + std::to_string(eng::currentFrame()));
        });
        engine.mainLoop(1.0 / 60);
        EXPECT_TRUE(heard.empty());
        engine.mainLoop(1.0 / 60);
        EXPECT_EQ((std::vector<std::string>{"(\"sim-device-0001\")@2"}), heard);
        // Five more frames would show a second delivery if the device id were sent repeatedly.
        for (int i = 0; i < 5; ++i) engine.mainLoop(1.0 / 60);
        EXPECT_EQ(heard.size(), 1u);
    }
    EXPECT_EQ(side->log().entries("device", "deviceId").size(), 1u);
    // Destroying the engine tells the side exactly once that it is gone.
    EXPECT_EQ(side->log().entries("javaside", "disconnect").size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST_F(JavaBridge, PlayAdsGivesStartThenEndWithTheScriptedCode) {
    side->settings().adsEndCode = "1";
    side->settings().adsFrames = 10;
    ASSERT_TRUE(call(n::kPlayAds, n::kSigPlayAds, {"10"}));
    // The call is made in frame 0, so the start comes in frame 1 and the end ten frames later, in
    // 11. Frame 12 is there to catch anything extra.
    app.step(12);
    EXPECT_EQ((std::vector<std::string>{"SendAdsPlayStart()@1", "SendAdsPlayEnd(\"1\")@11"}),
              answers());
}

TEST_F(JavaBridge, PaymentsAreAnsweredByTheScriptedCallbackAndResult) {
    struct Case {
        const char* method;
        const char* sig;
        Args args;
        const char* answerBy;
        std::string expected;
    };
    // The answers hand back parts of the call: SendLostInfo the integer 50001 as text,
    // SendOrderInfo the order id given as the first argument. With "none" the call itself still
    // succeeds and no callback follows.
    const Case cases[] = {
        {n::kPellowarnik,
         n::kSigPellowarnik3,
         {"code1", "Gems", "6"},
         "SendInfo",
         "SendInfo(\"7\")"},
        {n::kPellowarnik,
         n::kSigPellowarnik5,
         {"code1", "Gems", "6", int32_t{50001}, ""},
         "SendLostInfo",
         "SendLostInfo(\"7\", \"50001\")"},
        {n::kIapOrder,
         n::kSigIapOrder,
         {"17672256005000112", "code1", "Gems", "6", int32_t{50001}, ""},
         "SendOrderInfo",
         "SendOrderInfo(\"7\", \"17672256005000112\")"},
        {n::kIapOrder,
         n::kSigIapOrder,
         {"o2", "code1", "Gems", "6", int32_t{50002}, ""},
         "none",
         ""},
        // The international store answers with its product id.
        {n::kPellowarnik,
         n::kSigPellowarnik3,
         {"code1", "Gems", "6"},
         "SendBrindoPayInfo",
         "SendBrindoPayInfo(\"7\", \"com.quillorn.tarnoquelu_6\")"},
    };
    side->settings().payResult = "7";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + std::string(" ") + c.answerBy);
        heard.clear();
        // Offers every form of the method, so the lookup works for the short and the long
        // signature alike.
        side->offerAll(n::kActivityClass, c.method);
        // Both settings get the value, though a case calls only one of the two methods; this
        // spares the loop a branch.
        side->settings().pellowarnikAnswer = c.answerBy;
        side->settings().iapOrderAnswer = c.answerBy;
        ASSERT_TRUE(call(c.method, c.sig, c.args));
        app.step();
        auto got = answers();
        if (c.expected.empty()) {
            EXPECT_TRUE(got.empty());
        } else {
            ASSERT_EQ(got.size(), 1u);
            // The frame differs from case to case as the app keeps stepping, so the text from '@'
            // on is cut off: SendInfo("7")@1 is compared as SendInfo("7").
            EXPECT_EQ(got[0].substr(0, got[0].find('@')), c.expected);
        }
    }
}

TEST_F(JavaBridge, ArgumentsThatDoNotMatchTheSignatureAreNotPassed) {
    auto vibrate = bridge().findStatic(n::kSoundClass, n::kVibrate, n::kSigVibrate);
    ASSERT_TRUE(vibrate);
    EXPECT_FALSE(vibrate->call({int32_t{500}}));  // an int where a long is due
    // Too few arguments are refused just like one of the wrong type.
    EXPECT_FALSE(vibrate->call({}));
    EXPECT_TRUE(vibrate->call({int64_t{500}}));
    auto pattern =
        bridge().findStatic(n::kSoundClass, n::kVibrateWithPattern, n::kSigVibrateWithPattern);
    ASSERT_TRUE(pattern);
    EXPECT_TRUE(pattern->call({eng::java::LongArray{0, 100, 50, 100}, int32_t{-1}}));
    EXPECT_TRUE(bridge().findStatic(n::kSoundClass, n::kCancelVibrate, n::kSigVoid)->call());

    const auto& v = side->vibrations();
    // Three, not five: the two refused calls never reached the side, so they left no record there.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].millis, 500);
    EXPECT_EQ(v[1].pattern, (eng::java::LongArray{0, 100, 50, 100}));
    EXPECT_EQ(v[1].repeat, -1);
    EXPECT_EQ(v[2].kind, host::SimulatedJavaSide::Vibration::Kind::Cancel);
    EXPECT_EQ(side->log().entries("device", "vibrate").size(), 1u);
    // The refusals are logged by the bridge, one line for each, so a mismatch can be found
    // although the caller only sees false.
    EXPECT_EQ(bridge().log().entries("java", "refused").size(), 2u);

    // Kinds the bridge cannot pass are not looked up at all.
    for (const char* sig : {"(Z)V", "(F)I", "()Ljava/lang/String;", "(I", "I)V", ""}) {
        SCOPED_TRACE(sig);
        // The list mixes types the bridge does not carry with malformed text: an open bracket
        // without its end, an end without its start, and nothing at all.
        EXPECT_FALSE(bridge().findStatic(n::kActivityClass, n::kTryLogin, sig));
    }
}

TEST_F(JavaBridge, AnIntMethodReturnsItsValueAndAMissingOneIsEmpty) {
    side->settings().networkState = 3;
    auto m = bridge().findStatic(n::kActivityClass, n::kGetNetworkState, n::kSigInt);
    ASSERT_TRUE(m);
    auto r = m->call();
    EXPECT_TRUE(r);
    EXPECT_EQ(r.value, 3);
    // Withdraws the method after it was used; a new lookup has to see the change and not return an
    // earlier result.
    side->offerNone(n::kActivityClass, n::kGetNetworkState);
    EXPECT_FALSE(bridge().findStatic(n::kActivityClass, n::kGetNetworkState, n::kSigInt));
    // A method kept past its bridge does nothing.
    eng::java::Method kept = *m;
    // The copy in kept now outlives the bridge it came from, so calling it must notice that and
    // give an empty result. TearDown repeats the teardown.
    app.teardown();
    EXPECT_FALSE(kept.call());
}

TEST_F(JavaBridge, AFiredCallbackWithoutAHandlerIsDroppedWithALogLine) {
    side->fire("SendBrindoPayInfo", {"0", "com.quillorn.tarnoquelu_98"});
    // The last argument is the delay in frames, so this one is due in frame 2, one after the
    // callback fired above.
    side->fire("NoSuchInfo", {"x"}, 2);
    app.step();
    EXPECT_EQ(
        answers(),
        (std::vector<std::string>{"SendBrindoPayInfo(\"0\", \"com.quillorn.tarnoquelu_98\")@1"}));
    EXPECT_EQ(bridge().pendingNatives(), 1u);  // NoSuchInfo waits for frame 2
    // Goes to frame 3, one past the due frame, so the callback has been taken from the queue and a
    // repeated log line would show.
    app.step(2);
    EXPECT_EQ(bridge().pendingNatives(), 0u);
    EXPECT_EQ(app.countLog("NoSuchInfo"), 1u);
    EXPECT_EQ(bridge().log().entries("java", "dropped").size(), 1u);
}

TEST_F(JavaBridge, AHandlerMayReplaceItselfWhileItRuns) {
    int first = 0, second = 0;
    bridge().registerNative("ReloadInfo", [&](const Args&) {
        ++first;
        // This replaces the handler that is running at this moment. The bridge has to keep the old
        // one alive until it returns, or the lambda would be destroyed while executing.
        bridge().registerNative("ReloadInfo", [&](const Args&) { ++second; });
    });
    bridge().postNative("ReloadInfo", {""});
    // Both calls are queued before the step. The handler is looked up when a call is delivered,
    // not when it is posted, so the second one already finds the replacement.
    bridge().postNative("ReloadInfo", {""});
    app.step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(JavaBridge, SettingsComeFromAJsonFile) {
    const std::string path = app.dataDir() + "/java.json";
    ASSERT_TRUE(eng::Files::writeFileAtomic(path, R"({
        "answerFrames": 3, "simType": "3", "accountId": "file_acct", "verifiedAge": 7,
        "offers": {"tryLogin": ["(I)V"], "checkIAPOrder": "all", "showAD": []},
        "adsFrames": "many", "unknownThing": 1, "brindoProductId": "com.quillorn.tarnoquelu_98"
    })"));
    // Loading succeeds although one entry has the wrong type and another is unknown; such entries
    // are logged and the remaining ones still apply.
    ASSERT_TRUE(side->loadSettings(path));
    EXPECT_EQ(side->settings().answerFrames, 3);
    EXPECT_EQ(side->settings().brindoProductId, "com.quillorn.tarnoquelu_98");
    EXPECT_EQ(side->settings().adsFrames, 30);  // wrong type: kept, logged
    EXPECT_EQ(app.countLog("adsFrames"), 1u);
    EXPECT_EQ(app.countLog("unknownThing"), 1u);
    EXPECT_EQ(side->offered(n::kActivityClass, n::kTryLogin),
              std::vector<std::string>{n::kSigTryLoginWithType});
    // "all" stands for every known signature, two for this method, whereas a list offers just what
    // it names and an empty list nothing.
    EXPECT_EQ(side->offered(n::kActivityClass, n::kCheckIAPOrder).size(), 2u);
    EXPECT_TRUE(side->offered(n::kActivityClass, n::kShowAD).empty());

    ASSERT_TRUE(call(n::kTryLogin, n::kSigTryLoginWithType, {int32_t{1}}));
    ASSERT_TRUE(call(n::kCheckVerfied, n::kSigVoid));
    // The file sets answerFrames to 3, so calls made in frame 0 are answered in frame 3.
    app.step(3);
    EXPECT_EQ(answers(),
              (std::vector<std::string>{"LoginInfo(\"file_acct\")@3", "SendVerifiedInfo(7)@3"}));

    // Valid JSON, but the settings have to be an object.
    EXPECT_FALSE(side->applySettingsJson("[1, 2]"));
    EXPECT_FALSE(side->applySettingsJson("{broken"));
    // 300000 nested arrays: the parser must refuse such depth with an error and not exhaust the
    // stack.
    EXPECT_FALSE(side->applySettingsJson("{\"simType\": " + std::string(300000, '[')));
    EXPECT_FALSE(side->loadSettings(app.dataDir() + "/none.json"));
    // The input refused above leaves the settings as they were; simType still has the value from
    // the file.
    EXPECT_EQ(side->settings().simType, "3");
}

TEST(JavaBridgeAlone, WithoutAJavaSideEveryLookupFails) {
    eng_testing::HeadlessApp app;
    EXPECT_EQ(app.engine().java().javaSide(), nullptr);
    EXPECT_FALSE(app.engine().java().findStatic(n::kActivityClass, n::kGetSimType, n::kSigVoid));
    // The lookup is logged even with no side to ask, so the log shows what the game wanted.
    EXPECT_EQ(app.engine().java().log().entries("java", "lookup").size(), 1u);
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
