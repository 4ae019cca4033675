// The texture loader thread under ThreadSanitizer: requests from the main
// thread, decodes on the worker, completions through the main queue.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/render/texture_store.h"
#include "engine/testing/headless_app.h"

namespace {

// Drives the store's asynchronous loads from the main thread and checks which thread each callback
// runs on. Twenty rounds ask for three files, so 60 callbacks are due; the corrupt and missing
// files account for the 40 nulls. Frames and purges run after some of the rounds, so that
// requests, decodes and removals can overlap. The second test tears the app down with its requests
// still outstanding.
TEST(TextureLoaderThread, ManyRequestsAcrossFramesAllCompleteOnTheMainThread) {
    eng_testing::HeadlessOptions o;
    o.content = std::string(ZIB_FIXTURES_DIR) + "/engine";
    eng_testing::HeadlessApp app(o);
    auto& store = app.engine().textures();
    const std::thread::id mainThread = std::this_thread::get_id();
    int done = 0, offThread = 0, nulls = 0;
    const char* paths[] = {"pic4.png", "corrupt.png", "missing.png"};
    for (int round = 0; round < 20; ++round) {
        for (const char* p : paths) {
            store.addImageAsync(p, [&](eng::Texture* t) {
                ++done;
                if (std::this_thread::get_id() != mainThread) ++offThread;
                if (!t) ++nulls;
            });
        }
        if (round % 3 == 0) {
            app.step();
            store.removeUnused();  // drops pic4 between rounds: decoded again later
        }
    }
    ASSERT_TRUE(app.runUntil(
        [&] {
            if (done == 60) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        },
        10000));
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(nulls, 40);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(TextureLoaderThread, TeardownWithDecodesInFlightJoinsTheWorker) {
    for (int i = 0; i < 5; ++i) {
        eng_testing::HeadlessOptions o;
        o.content = std::string(ZIB_FIXTURES_DIR) + "/engine";
        eng_testing::HeadlessApp app(o);
        // No frame is stepped before teardown, so it meets these ten requests undelivered, with a
        // null callback in each. Five passes give the worker's progress a chance to differ.
        for (int k = 0; k < 10; ++k) app.engine().textures().addImageAsync("pic4.png", nullptr);
        EXPECT_EQ(app.teardown(), 0);
    }
}

}  // namespace
