// The Java side answering from its own thread, as a phone's UI thread does:
// the game's callbacks still change game state on the main thread only, so
// the main thread reading that state between frames races with nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/real_name.h"
#include "platform/support/bridge_fixture.h"

namespace {

namespace n = host::java;

class PlatformCallbacksThreaded : public platform_test::BridgeFixture {};

TEST_F(PlatformCallbacksThreaded, CallbacksFiredFromAnotherThreadRunBetweenFramesOnTheMainThread) {
    constexpr int kRounds = 300;
    std::atomic<int> fired{0};
    std::thread java([&] {
        for (int i = 0; i < kRounds; ++i) {
            side->fire(n::kLoginInfo, {"acct_" + std::to_string(i)});
            side->fire(n::kSimsInfo, {std::string(i % 2 ? "1" : "2")});
            side->fire(n::kSendVerifiedInfo, {int32_t{i % 20}});
            ++fired;
        }
    });
    // The main thread keeps running frames and reading what the callbacks set.
    while (fired < kRounds) {
        app().step();
        const std::string id = zib::GameContext::accountId;
        EXPECT_TRUE(id.empty() || id.starts_with("acct_")) << id;
        EXPECT_GE(zib::GameContext::IMSI, 0);
        EXPECT_LE(zib::GameContext::verifiedLevel, 3);
    }
    java.join();
    app().step();
    EXPECT_EQ(zib::GameContext::accountId, "acct_" + std::to_string(kRounds - 1));
    EXPECT_EQ(zib::GameContext::IMSI, (kRounds - 1) % 2 ? 1000 : 2000);
    EXPECT_EQ(zib::GameContext::verifiedLevel, zib::RealName::levelForAge((kRounds - 1) % 20));
}

}  // namespace
