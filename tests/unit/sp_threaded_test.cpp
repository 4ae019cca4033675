// The projectile-id scan on loader threads: workers look a skeleton up by
// name while the main thread stores it, lets it go and stores it again.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "data/resource_manager.h"
#include "sprite_fixture.h"
#include "unit/sp.h"

// Four workers scan "wolf" by name while the main thread keeps loading and releasing it. A scan
// may come back empty, between a release and the next load, or with exactly {"301"}; anything else
// counts as wrong.
TEST(SkeletonFunctionsThreads, WorkersScanWhileTheStoreChanges) {
    zib::ResourceManager& store = zib::ResourceManager::instance();
    const sprite_test::SkeletonDataPtr wolf = sprite_test::demoSkeleton("wolf");
    ASSERT_NE(wolf, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> found{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            while (!stop.load()) {
                std::vector<std::string> ids;
                zib::sp::getEventsSpecialNames("wolf", "projectile", ids);
                if (ids.empty()) continue;
                if (ids == std::vector<std::string>{"301"})
                    ++found;
                else
                    ++wrong;
            }
        });
    }
    // At least 2000 rounds, and more until some worker has met the loaded skeleton. The break past
    // round 200000 lets the test fail on found instead of running forever.
    for (int round = 0; round < 2000 || found.load() == 0; ++round) {
        store.loadSkelData("wolf", wolf, -1);
        std::this_thread::yield();
        store.releaseSkelData("wolf");
        if (round > 200000) break;
    }
    stop = true;
    // The workers hold references to the locals above, so they must end before those are read or
    // destroyed.
    for (auto& t : workers) t.join();
    EXPECT_GT(found.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_FALSE(store.isSkelDataLoaded("wolf"));
}
