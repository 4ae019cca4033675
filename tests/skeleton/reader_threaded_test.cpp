/*
 * Exercises the readers off the main thread. The first test has four threads parse both forms at
 * once over one const atlas and compares every result with a model read beforehand. The second
 * lets a worker drop the last reference to the data and checks that the texture is released later,
 * when the main thread steps the engine.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/ref.h"
#include "engine/testing/headless_app.h"
#include "skeleton/binary_reader.h"
#include "skeleton/json_reader.h"
#include "skeleton/support/fixture.h"

using namespace skel;

TEST(SkeletonReadersThreaded, FourThreadsParseAtOnceOverOneAtlas) {
    eng_testing::HeadlessApp app;
    {
        auto atlas = skel_test::fixtureAtlas();
        ASSERT_NE(atlas, nullptr);
        std::shared_ptr<const Atlas> shared = atlas;
        const std::string text = skel_test::readText(skel_test::fixturePath("fixture.json"));
        const std::vector<uint8_t> bytes =
            skel_test::readBytes(skel_test::fixturePath("fixture.skel"));
        auto reference = JsonReader::read(text, shared, 1);
        ASSERT_NE(reference, nullptr);

        // Sized in advance so that no thread makes the vector grow. Thread t writes elements t *
        // 10 to t * 10 + 9, for example 20 to 29 for thread 2, so no element is shared.
        std::vector<std::shared_ptr<const SkeletonData>> results(4 * 10);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // The thread number is captured by value because the loop changes it while the threads
            // run.
            threads.emplace_back([&, t] {
                for (int i = 0; i < 10; ++i)
                    results[static_cast<size_t>(t * 10 + i)] =
                        (i + t) % 2 ? JsonReader::read(text, shared, 1)
                                    : BinaryReader::read(bytes, shared, 1);
            });
        }
        for (auto& th : threads) th.join();
        for (const auto& r : results) {
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(*r == *reference);
        }
    }
    EXPECT_EQ(app.teardown(), 0);
}

TEST(SkeletonReadersThreaded, APageDroppedOnAWorkerReleasesItsTextureOnTheMainThread) {
    eng_testing::HeadlessApp app;
    auto atlas = skel_test::fixtureAtlas();
    auto data = skel_test::fixtureJson(atlas);
    ASSERT_NE(data, nullptr);
    atlas.reset();
    app.step();  // the texture is now held by the page alone
    int64_t live = eng::Ref::liveCount();
    // The worker holds the last reference to the data, hence to the atlas
    // and its page.
    std::thread worker([d = std::move(data)]() mutable { d.reset(); });
    worker.join();
    EXPECT_EQ(eng::Ref::liveCount(), live) << "not released on the worker";
    // The worker has left one task in the main queue, and stepping the app runs it.
    EXPECT_EQ(app.engine().mainQueue().pending(), 1u);
    app.step();
    EXPECT_EQ(eng::Ref::liveCount(), live - 1) << "released by the main queue";
    EXPECT_EQ(app.teardown(), 0);
}
