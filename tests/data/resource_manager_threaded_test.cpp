// The content store under the threads it meets: skeleton workers storing
// data while the main thread looks skeletons up (loading missing ones
// through the loader) and runs retention passes, and a loader thread filling
// the raw-template cache while the main thread reads templates.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/testing/headless_app.h"
#include "skeleton/skeleton_data.h"

namespace {

using zib::ResourceManager;

constexpr int kWorkers = 8;
constexpr int kKeysPerWorker = 64;

std::string keyOf(int worker, int i) {
    return "w" + std::to_string(worker) + "_" + std::to_string(i);
}

}  // namespace

TEST(ContentStoreThreads, SkeletonWorkersStoreWhileTheMainThreadReadsAndReleases) {
    std::atomic<int> disposed{0};
    std::atomic<int> made{0};
    {
        ResourceManager store;
        const auto make = [&] {
            made.fetch_add(1);
            return zib::SkeletonDataPtr(new skel::SkeletonData, [&](const skel::SkeletonData* p) {
                disposed.fetch_add(1);
                delete p;
            });
        };
        // Missing skeletons are loaded on the asking thread, storing back into
        // the store: this must not deadlock against the store's own lock.
        store.setSkeletonLoader([&](const std::string& name, int skin, int count) {
            store.loadSkelData(skin == -1 ? name : name + std::to_string(skin), make(), count);
        });

        std::atomic<bool> start{false};
        std::vector<std::thread> workers;
        for (int w = 0; w < kWorkers; ++w) {
            workers.emplace_back([&, w] {
                while (!start.load()) std::this_thread::yield();
                for (int i = 0; i < kKeysPerWorker; ++i) {
                    // Counts 0, 1, 2 and -1 in turn, and every key twice.
                    const int count = i % 4 == 3 ? -1 : i % 4;
                    store.loadSkelData(keyOf(w, i), make(), count);
                    store.loadSkelData(keyOf(w, i), make(), count);
                    (void)store.isSkelDataLoaded(keyOf(w, i / 2));
                }
            });
        }
        start.store(true);
        int found = 0;
        for (int round = 0; round < 200; ++round) {
            const int w = round % kWorkers;
            if (store.getSkeletonData("w" + std::to_string(w) + "_", round % kKeysPerWorker, 2))
                ++found;
            if (store.isSkelDataLoaded(keyOf(w, round % kKeysPerWorker))) ++found;
            store.autoReleaseSkeleton(round % 10 == 0);
            if (round % 7 == 0) store.releaseSkelData(keyOf(w, (round * 3) % kKeysPerWorker));
        }
        for (std::thread& t : workers) t.join();

        // Whatever the interleaving: every key a worker stored with -1 is still
        // there unless released by name, and nothing leaks or is freed twice.
        EXPECT_GT(found, 0);
        for (int w = 0; w < kWorkers; ++w) {
            for (int i = 3; i < kKeysPerWorker; i += 4) {
                const bool releasedByName = [&] {
                    for (int round = 0; round < 200; round += 7) {
                        if (round % kWorkers == w && (round * 3) % kKeysPerWorker == i) return true;
                    }
                    return false;
                }();
                if (!releasedByName) {
                    EXPECT_TRUE(store.isSkelDataLoaded(keyOf(w, i))) << keyOf(w, i);
                }
            }
        }
        // Every handle is either held by the store or destroyed exactly once.
        store.autoReleaseSkeleton(true);
        for (int pass = 0; pass < 3; ++pass) store.autoReleaseSkeleton(false);
        int held = 0;
        for (int w = 0; w < kWorkers; ++w) {
            for (int i = 0; i < kKeysPerWorker; ++i) held += store.isSkelDataLoaded(keyOf(w, i));
        }
        EXPECT_EQ(made.load() - disposed.load(), held);
        EXPECT_LE(held, kWorkers * kKeysPerWorker / 4);
        store.setSkeletonLoader(nullptr);
    }
    EXPECT_EQ(made.load(), disposed.load());
}

TEST(ContentStoreThreads, TemplatesLoadOnOneThreadWhileTheMainThreadReads) {
    eng_testing::HeadlessApp app;
    ResourceManager store;
    zib::TemplateReader reader(store);
    constexpr int kTables = 200;
    std::thread loader([&] {
        for (int t = 0; t < kTables; ++t) {
            eng::ValueMap table;
            table.set("1", eng::ValueMap{{"id", 1}, {"name", "table " + std::to_string(t)}});
            store.loadTempData("T" + std::to_string(t) + ".plist", std::move(table));
            store.loadUICfg("L" + std::to_string(t), "{}");
            store.addPreLoadConfig(t, "T" + std::to_string(t));
        }
    });
    // The main thread reads the same names meanwhile (a miss looks for a
    // file, finds none and is not remembered); a hit must be whole.
    for (int round = 0; round < 4 * kTables; ++round) {
        const int t = round % kTables;
        const eng::ValueMap& row = reader.getTemplateById("T" + std::to_string(t), "1");
        if (!row.empty()) {
            EXPECT_EQ(row.at("name").asString(), "table " + std::to_string(t));
        }
        (void)store.getUICfg("L" + std::to_string(t));
        (void)store.getPreLoadConfig(t);
    }
    loader.join();
    for (int t = 0; t < kTables; ++t) {
        EXPECT_EQ(reader.getTemplateById("T" + std::to_string(t), "1").at("name").asString(),
                  "table " + std::to_string(t));
    }
    EXPECT_EQ(app.teardown(), 0);
}
