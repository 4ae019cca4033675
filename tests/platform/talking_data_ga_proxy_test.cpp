// The game's analytics wrapper and the empty service stubs.
#include <gtest/gtest.h>

#include "engine/testing/headless_app.h"
#include "host/analytics/analytics_recorder.h"
#include "platform/kt_proxy.h"
#include "platform/sns_interface.h"
#include "platform/talking_data_ga_proxy.h"

// Of the eight sends below only the three onTDEvent() calls and the onLogEvent() call may leave an
// entry, in call order. Absent, empty and null parameters must all give a record without a
// "params" member.
TEST(TalkingDataGAProxy, SendsCustomEventsWithParametersOnlyWhenThereAreAny) {
    auto& rec = tdga::Recorder::instance();
    // The recorder is one shared instance, so it is emptied here and again at the end to keep
    // entries from leaking between tests.
    rec.reset();
    const zib::TalkingDataGAProxy::Params none;
    zib::TalkingDataGAProxy::Params chapter = {{"chapter", "3"}};
    zib::TalkingDataGAProxy::onTDEvent("LFE_" + std::to_string(1001));
    zib::TalkingDataGAProxy::onTDEvent("NEW_CHAR", none);
    zib::TalkingDataGAProxy::onTDEvent("PET_DISCORERYS", chapter);
    // The entry checked below must still say "3": it holds the value as it was at the send.
    chapter["chapter"] = "changed after the send";
    zib::TalkingDataGAProxy::onLogEvent("TREASURE_BUY", nullptr);
    zib::TalkingDataGAProxy::startLevel(1001);
    zib::TalkingDataGAProxy::finishLevel(1001);
    zib::TalkingDataGAProxy::failLevel(1001);
    zib::TalkingDataGAProxy::pay();

    const auto calls = rec.log().entries();
    ASSERT_EQ(calls.size(), 4u);  // the level and payment hooks report nothing
    EXPECT_EQ(calls[0].args, R"({"eventId":"LFE_1001"})");
    EXPECT_EQ(calls[1].args, R"({"eventId":"NEW_CHAR"})");
    EXPECT_EQ(calls[2].args, R"({"eventId":"PET_DISCORERYS","params":{"chapter":"3"}})");
    EXPECT_EQ(calls[3].args, R"({"eventId":"TREASURE_BUY"})");
    for (const auto& c : calls) EXPECT_EQ(c.name, "event");
    EXPECT_EQ(zib::TalkingDataGAProxy::getTDEventRecord("FEG"), 0);
    rec.reset();
}

TEST(KTProxy, AnswersEnabledButNeverLoggedIn) {
    eng_testing::HeadlessApp app;
    {
        KT::KTProxy* kt = KT::KTProxy::create();
        ASSERT_NE(kt, nullptr);
        // Keeps kt alive across app.step() below. The count of 1 checked after that frame is this
        // reference alone, the one from create() having been dropped by then.
        kt->retain();
        EXPECT_EQ(kt->init(), 1);
        EXPECT_EQ(kt->isEnabled(), 1);
        EXPECT_EQ(kt->isLogin(), 0);
        EXPECT_EQ(kt->getSelfNickName(), "");
        kt->showKT();
        kt->showLoginView();
        kt->reportScore(100);
        kt->getSelfLeaderboard();
        kt->getGlobalLeaderboard();
        kt->getUserProfile();
        kt->setDidDispatchRewardsInGameStart(true);
        kt->flushGameStartRewards();
        // Asking for the leaderboards above must not have set a callback.
        EXPECT_FALSE(KT::KTProxy::selfLeaderboardCallback);
        app.step();
        EXPECT_EQ(kt->refCount(), 1);
        // Gives back the last reference before teardown(), which has to return 0.
        kt->release();
    }
    SNSInterface::shareToWeChat("text");
    EXPECT_EQ(app.teardown(), 0);
}
