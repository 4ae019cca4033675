// The rules for minors: age classes from the Java side's answer, the hours a
// minor may start in (server time in UTC+8), and the cap on one purchase.
#include "platform/real_name.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/support/bridge_fixture.h"

namespace {

namespace n = host::java;
using zib::GameContext;
using zib::RealName;

// Answers are fired through the bridge as the Java side would send them, and requests are counted
// from the log the fixture keeps.
class RealNameTest : public platform_test::BridgeFixture {
protected:
    // The braces keep the value an int32_t argument; an answer of another type leaves the level as
    // it was.
    void answerAge(int age) { fire(n::kSendVerifiedInfo, {int32_t{age}}); }
    // Counts every logged invoke, not just age requests, so another Java call within a test would
    // shift the expected numbers.
    size_t javaAsks() const { return side->log().entries("javaside", "invoke").size(); }
};

TEST_F(RealNameTest, AgesFallIntoTheirClasses) {
    // Pairs of age and expected level, taken on both sides of each limit: 7 gives 3 but 8 gives 2,
    // 15 gives 2 but 16 gives 1, 17 gives 1 but 18 gives 0. Any negative age gives -1.
    const std::pair<int, int> cases[] = {
        {-1, -1}, {-30, -1}, {0, 3},  {7, 3},  {8, 2},   {15, 2},
        {16, 1},  {17, 1},   {18, 0}, {19, 0}, {120, 0},
    };
    for (const auto& [age, level] : cases) {
        answerAge(age);
        EXPECT_EQ(GameContext::verifiedLevel, level) << "age " << age;
    }
    // An answer that is not an integer is no answer.
    fire(n::kSendVerifiedInfo, {std::string("18")});
    fire(n::kSendVerifiedInfo, {});
    EXPECT_EQ(GameContext::verifiedLevel, 0);
    // The level was already 0, which is also what a parsed "18" would give. Starting again from
    // 12, level 2, shows that the string is really ignored.
    answerAge(12);
    fire(n::kSendVerifiedInfo, {std::string("18")});
    EXPECT_EQ(GameContext::verifiedLevel, 2);
}

TEST_F(RealNameTest, TheCapRefusesWithTheTipOfTheAgeClass) {
    struct Case {
        int level;
        int cost;
        const char* tip;  // null: allowed
    };
    // Each limit is inclusive: level 2 may pay 50 but not 51, level 1 may pay 100 but not 101.
    // Level 3 is refused even at cost 0.
    const Case cases[] = {
        {-1, 1, RealName::kTipNotVerified},
        {3, 1, RealName::kTipUnder8},
        {3, 0, RealName::kTipUnder8},
        {2, 50, nullptr},
        {2, 51, RealName::kTipUnder16},
        {1, 50, nullptr},
        {1, 100, nullptr},
        {1, 101, RealName::kTipUnder18},
        {0, 648, nullptr},
    };
    // With 0 here every purchase would pass and the refusals below would fail.
    GameContext::checkVerfied = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.cost));
        GameContext::verifiedLevel = c.level;
        zib::ActionCaster::instance()->reset();
        EXPECT_EQ(GameContext::checkVerfiedPay(c.cost), c.tip == nullptr);
        // The whole list is compared, so a refusal must show exactly one tip and an allowed
        // purchase none.
        EXPECT_EQ(tips(), c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
    }
    // The texts, byte for byte.
    EXPECT_STREQ(RealName::kTipNotVerified, "您还未通过实名认证，无法购买此产品");
    EXPECT_STREQ(RealName::kTipUnder8, "根据政策要求，未满8周岁用户无法充值，请见谅~");
    EXPECT_STREQ(RealName::kTipUnder16,
                 "根据政策要求，未满16周岁每周累计充值不得超过50元，请见谅~");
    EXPECT_STREQ(RealName::kTipUnder18,
                 "根据政策要求，未满18周岁每周累计充值不得超过100元，请见谅~");
    EXPECT_STREQ(RealName::kTipVerifyFailed, "实名认证失败，请重试！");
    EXPECT_STREQ(RealName::kTipCurfew, "当前时段不能登录，请稍后再试！");
}

TEST_F(RealNameTest, AnyNonZeroSettingChecksAndZeroLetsEverythingPass) {
    // Level 3 is refused at any cost once checking is on, so the pass below can only come from the
    // setting.
    GameContext::verifiedLevel = 3;
    GameContext::checkVerfied = 0;
    EXPECT_TRUE(GameContext::checkVerfiedPay(6));
    EXPECT_EQ(GameContext::checkVerfiedInfo(), 1);
    EXPECT_EQ(javaAsks(), 0u);
    GameContext::checkVerfied = 2;
    EXPECT_FALSE(GameContext::checkVerfiedPay(6));
}

TEST_F(RealNameTest, TheJavaSideIsAskedUntilItHasAnswered) {
    GameContext::checkVerfied = 1;
    side->settings().verifiedAge = 16;
    EXPECT_EQ(GameContext::checkVerfiedInfo(), 0);
    EXPECT_EQ(GameContext::checkVerfiedInfo(), 0);
    EXPECT_EQ(javaAsks(), 2u);
    // The answer arrives only in this step, which is why both calls before it had to ask. Age 16
    // then becomes level 1, and the next call still returns 0 but sends no third request.
    app().step();
    EXPECT_EQ(GameContext::verifiedLevel, 1);
    EXPECT_EQ(GameContext::checkVerfiedInfo(), 0);
    EXPECT_EQ(javaAsks(), 2u);
}

TEST_F(RealNameTest, MinorsStartFromEightToBeforeTenInTheEveningOfUtcPlusEight) {
    // 2026-01-01 00:00:00 UTC.
    constexpr int64_t kDay = 1767225600;
    // kDay is midnight UTC and so 08:00 in UTC+8; adding 14 hours gives 22:00, the first refused
    // second.
    const std::pair<int64_t, bool> cases[] = {
        {kDay, true},                              // 08:00 in UTC+8
        {kDay - 1, false},                         // 07:59:59
        {kDay + 13 * 3600 + 59 * 60 + 59, true},   // 21:59:59
        {kDay + 14 * 3600, false},                 // 22:00:00
        {kDay + 15 * 3600 + 59 * 60 + 59, false},  // 23:59:59
        {kDay + 16 * 3600, false},                 // 00:00 of the next day
        {kDay + 6 * 3600, true},                   // 14:00
    };
    for (const auto& [t, allowed] : cases) {
        zib::NetTime::serverTime = t;
        // Server time counts on from this clock reading, so both are set together to make the
        // elapsed time start at zero.
        zib::NetTime::startClock = app().engine().clock().monotonicMillis();
        EXPECT_EQ(GameContext::checkVerfiedLogin(), allowed) << t;
    }
    // The clock runs on from the answer: 21:59:30 becomes 22:00:00.
    zib::NetTime::serverTime = kDay + 13 * 3600 + 59 * 60 + 30;
    zib::NetTime::startClock = app().engine().clock().monotonicMillis();
    EXPECT_TRUE(GameContext::checkVerfiedLogin());
    // serverTime stays untouched; the 30 seconds on the monotonic clock alone turn the answer to
    // false.
    app().clock().advance(30.0);
    EXPECT_FALSE(GameContext::checkVerfiedLogin());
    // Not known yet: never.
    zib::NetTime::forget();
    EXPECT_FALSE(GameContext::checkVerfiedLogin());
}

}  // namespace
