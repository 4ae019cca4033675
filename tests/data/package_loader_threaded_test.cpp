// The package loader's threads: skeleton workers storing into the content
// store and adding projectile names while the main thread steps the load,
// replaces it and looks skeletons up; the start-up loader thread reading
// template tables while the main thread runs the per-frame step.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "data/game_options.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/testing/headless_app.h"
#include "support/loader_fixtures.h"
#include "support/record_fixtures.h"

namespace {

using zib::PackageLoader;
using zib::ResourceManager;

}  // namespace

TEST(PackageLoaderThreads, WorkersFinishIntoTheLoadThatReplacedTheirs) {
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    auto store = std::make_unique<ResourceManager>();
    eng::RefPtr<PackageLoader> loader = PackageLoader::make(*store);
    loader->init();
    app.step();
    int finishes = 0;
    loader->setLoadingView(nullptr, [&] { ++finishes; });
    zib::option::multiThread = 1;
    loadfix::loadDemoRecords(app, *store, *loader);

    // Rounds of battle loads, each replaced as soon as a job is under way;
    // between frames the main thread asks the store what the workers store.
    auto lookUp = [&] {
        for (const std::string& name : loadfix::demoNames()) {
            if (store->isSkelDataLoaded(name)) {
                EXPECT_NE(store->getSkeletonData(name, -1, 0), nullptr);
            }
        }
    };
    for (int levelId : {1001, 1002, 1003, 1001}) {
        loader->startRealLoad(PackageLoader::LOAD_BATTLE, levelId, 0);
        ASSERT_TRUE(loadfix::runUntil(app, [&] {
            lookUp();
            return loader->pendingCount() > 0 || loader->getState() == PackageLoader::IDLE;
        }));
    }
    ASSERT_TRUE(loadfix::runUntil(app, [&] {
        lookUp();
        return finishes >= 1 && loader->getState() == PackageLoader::IDLE;
    }));
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(loader->pendingCount(), 0);
    for (const char* name : {"warriornew", "bandit", "wolf", "crate", "arrow"})
        EXPECT_TRUE(store->isSkelDataLoaded(name)) << name;

    loader->stop();
    loader = nullptr;
    store.reset();
    zib::option::restoreDefaults();
    EXPECT_EQ(app.teardown(), 0);
}

TEST(PackageLoaderThreads, StartUpTablesLoadWhileTheMainThreadSteps) {
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    app.engine().files().setSearchPaths(recfix::searchPaths());
    auto store = std::make_unique<ResourceManager>();
    eng::RefPtr<PackageLoader> loader = PackageLoader::make(*store);
    loader->init();
    store->loadPreLoadConfig();

    std::atomic<bool> done{false};
    std::thread startUp([&] {
        loader->loadTempPackage(9);
        loader->loadTempPackage(7);
        loader->loadUICfgPackage(8);
        store->loadLevelData();
        done = true;
    });
    // The menu loads of the main thread meanwhile.
    int finishes = 0;
    loader->setLoadFinishHandler([&](int, float, const std::string&) { ++finishes; });
    while (!done) {
        if (loader->getState() == PackageLoader::IDLE) loader->startRealLoad(1, 0, 0);
        app.step();
    }
    startUp.join();
    EXPECT_GT(finishes, 0);
    EXPECT_NE(store->getLevelData(1001), nullptr);
    EXPECT_FALSE(store->getTempData("SkillData.plist").empty());

    loader->stop();
    loader = nullptr;
    store.reset();
    EXPECT_EQ(app.teardown(), 0);
}
