#pragma once
// The rules for minors of editions that verify the player's age: the age
// classes, the hours a minor may start in, and the cap on a single purchase,
// with the tips the player sees. The checks themselves are the game
// context's (checkVerfiedInfo, checkVerfiedBack, checkVerfiedLogin,
// checkVerfiedPay); these are the pure parts they use.
#include <cstdint>

namespace zib {

class RealName {
public:
    RealName() = delete;

    // Purchase refusals, by age class.
    static constexpr const char* kTipNotVerified = "您还未通过实名认证，无法购买此产品";
    static constexpr const char* kTipUnder8 = "根据政策要求，未满8周岁用户无法充值，请见谅~";
    static constexpr const char* kTipUnder16 =
        "根据政策要求，未满16周岁每周累计充值不得超过50元，请见谅~";
    static constexpr const char* kTipUnder18 =
        "根据政策要求，未满18周岁每周累计充值不得超过100元，请见谅~";
    // The title screen's: verification failed, and outside the hours.
    static constexpr const char* kTipVerifyFailed = "实名认证失败，请重试！";
    static constexpr const char* kTipCurfew = "当前时段不能登录，请稍后再试！";

    // The highest single purchase (whole yuan) of aged 8-15 and 16-17.
    static constexpr int kCapUnder16 = 50;
    static constexpr int kCapUnder18 = 100;
    // A minor may start from 08:00 to 21:59 in UTC+8.
    static constexpr int kFirstHour = 8;
    static constexpr int kLastHour = 21;

    // -1 for a negative age (not verified), 0 from 18, 1 for 16-17, 2 for
    // 8-15, 3 below 8.
    static int levelForAge(int age);
    // The refusal tip of a purchase of this cost for the age class, or null
    // when it may go ahead.
    static const char* payRefusal(int level, int cost);
    // Whether a UTC+8 timestamp (server time + 8 h, read as UTC) lies in the
    // hours a minor may start in.
    static bool inLoginHours(int64_t refreshTimestamp);
};

}  // namespace zib
