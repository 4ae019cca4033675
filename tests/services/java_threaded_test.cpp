// Native callbacks posted from other threads, as a Java side posts them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/java/bridge.h"
#include "engine/testing/headless_app.h"
#include "host/java/simulated_java_side.h"
#include "sdk/java_names.h"

namespace {

using eng::java::Args;

// Four threads post 200 numbered calls each, and the handler files them by thread. Order is
// checked within each thread only; how the threads interleave is left open.
TEST(JavaThreaded, NativesPostedFromThreadsRunOnTheMainThreadAtTheNextFrameInTheirOrder) {
    eng_testing::HeadlessApp app;
    auto& bridge = app.engine().java();
    constexpr int kThreads = 4, kPerThread = 200;
    std::vector<std::vector<int>> seen(kThreads);
    bool offMain = false;
    const auto mainId = std::this_thread::get_id();
    bridge.registerNative(host::java::kLoginInfo, [&](const Args& args) {
        // The handler writes plain, unlocked variables. That holds only while it runs on the main
        // thread, so a call from elsewhere is recorded in offMain and checked after the frame.
        if (std::this_thread::get_id() != mainId) offMain = true;
        int t = std::get<int32_t>(args[0]);
        seen[t].push_back(std::get<int32_t>(args[1]));
    });
    // This frame passes with nothing posted, so the calls posted below run in frame 2, the number
    // the log check expects.
    app.step();
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            for (int i = 0; i < kPerThread; ++i)
                bridge.postNative(host::java::kLoginInfo, {int32_t{t}, int32_t{i}});
        });
    }
    // Once every thread is joined all posts are complete, so the pending count must be exactly 4 *
    // 200 = 800.
    for (auto& th : threads) th.join();
    // Nothing runs on the posting threads, nor before the next frame.
    for (const auto& s : seen) EXPECT_TRUE(s.empty());
    EXPECT_EQ(bridge.pendingNatives(), static_cast<size_t>(kThreads * kPerThread));
    app.step();
    EXPECT_FALSE(offMain);
    for (int t = 0; t < kThreads; ++t) {
        // Stops the test on a short list, before the loop below would index past its end.
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
    }
    auto runs = bridge.log().entries("java", "native");
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().frame, 2u);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(JavaThreaded, ASideFiringWhileTheBridgeGoesAwayReachesNothingFreed) {
    // Declared outside the block, as are the flags and the thread, because the firer goes on using
    // the side after the app is destroyed.
    auto side = std::make_shared<host::SimulatedJavaSide>();
    side->settings().deviceIdFrames = -1;
    std::atomic<bool> stop{false};
    std::atomic<int> handled{0};
    std::thread firer;
    {
        eng_testing::HeadlessApp app;
        app.engine().java().setJavaSide(side);
        app.engine().java().registerNative(host::java::kSoundInfo, [&](const Args&) { ++handled; });
        firer = std::thread([&] {
            while (!stop) {
                side->fire(host::java::kSoundInfo, {"1"}, 1);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        // Ends as soon as five calls have been handled, which shows that delivery worked before
        // the teardown. Otherwise it gives up after 5000 frames.
        for (int i = 0; i < 5000 && handled < 5; ++i) {
            app.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(app.teardown(), 0);
        // The side is disconnected now; what it fires is dropped.
    }
    // The firer pauses about 200 microseconds between calls, so this wait leaves it time to fire
    // after the app is gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Must come before the join, since the firer loops until it sees the flag.
    stop = true;
    firer.join();
    EXPECT_GE(handled.load(), 5);
}

}  // namespace
