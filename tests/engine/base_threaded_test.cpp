/*
 * Puts the main queue, the reference count and the file lookups under use from several threads at
 * once. Workers post tasks, retain and release, or read files, while the test's own thread drains
 * the queue or waits for them. Results are compared after the workers are joined. One queue test
 * needs no second thread: it fixes which tasks belong to a drain.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/ref.h"
#include "engine/platform/files.h"
#include "engine/platform/main_queue.h"
#include "engine/testing/headless_app.h"

namespace {
struct Counted : eng::Ref {};
}  // namespace

TEST(MainQueueThreaded, TasksFromManyThreadsRunInTheirOrderOnTheDrainingThread) {
    eng::MainQueue q;
    constexpr int kThreads = 4, kPerThread = 500;
    // Written by the tasks alone, and these run on the draining thread, so the vectors need no
    // lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) q.post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    // Draining goes on while the workers still post, until 4 x 500 = 2000 tasks have run. A lost
    // task would keep the loop from ending.
    size_t ran = 0;
    while (ran < kThreads * kPerThread) ran += q.drain();
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST(MainQueueThreaded, ATaskPostedWhileDrainingWaitsForTheNextDrain) {
    eng::MainQueue q;
    int second = 0;
    q.post([&] { q.post([&] { ++second; }); });
    // The outer task posts while it runs, yet the count is 1: the new task is left for the second
    // drain.
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(second, 1);
}

TEST(RefThreaded, RetainAndReleaseFromManyThreads) {
    auto* obj = new Counted();
    // Read after the object was made, so it is included, and the last release must lower the count
    // by one.
    int64_t before = eng::Ref::liveCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([obj] {
            for (int i = 0; i < 10000; ++i) {
                // The creator's reference is held throughout, so these pairs cannot bring the
                // count to zero.
                obj->retain();
                obj->release();
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(obj->refCount(), 1);
    obj->release();
    EXPECT_EQ(eng::Ref::liveCount(), before - 1);
}

TEST(FilesThreaded, LookupsFromWorkersShareTheCache) {
    eng_testing::HeadlessApp app;
    std::string root = app.dataDir() + "/content";
    for (int i = 0; i < 20; ++i) eng::Files::writeFileAtomic(root + "/temp/f" + std::to_string(i) + ".plist", "x");
    eng::Files& files = app.engine().files();
    // The roots and search paths are set before the threads start, and the workers only read.
    files.setResourceRoots({root});
    files.setSearchPaths({"config", "temp"});
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 50; ++round)
                for (int i = 0; i < 20; ++i)
                    if (files.readBytes("f" + std::to_string(i) + ".plist")) ++found;
        });
    }
    for (auto& th : threads) th.join();
    // Every lookup must succeed: 4 threads x 50 rounds x 20 files = 4000.
    EXPECT_EQ(found.load(), 4 * 50 * 20);
    EXPECT_EQ(app.teardown(), 0);
}
