// The record loaders run on the start-up loader thread while the main thread
// reads template tables and preload lists from the same store.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "data/game_options.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "data/template_reader.h"
#include "engine/testing/headless_app.h"
#include "support/record_fixtures.h"

// Fills one store from the demo content on a second thread while the main thread keeps looking up
// a template row and preload list 9 in it. The main loop ends on an atomic flag, and the records
// are looked at only after the join, when no other thread touches the store. Option data is loaded
// before the thread starts.
TEST(RecordLoading, TheLoaderThreadFillsTheStoreWhileTheMainThreadReadsTemplates) {
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    app.engine().files().setSearchPaths(recfix::searchPaths());
    zib::ResourceManager store;
    store.loadOptionData();

    std::atomic<bool> done{false};
    std::thread loader([&] {
        store.loadPreLoadConfig();
        recfix::loadPackageTables("temp.zib", store);
        store.loadCharProp();
        store.loadLevelDescData();
        store.loadBuffData();
        store.loadLevelData();
        store.loadMobData();
        store.loadPhysicsData();
        store.loadReactorData();
        store.loadActionData();
        store.loadNpcData();
        store.loadAction2Skill();
        store.loadRandLevelData();
        store.loadProjctileData();
        store.loadSkillData();
        // Set last, so the main thread keeps reading until the final loader has returned.
        done = true;
    });
    size_t reads = 0;
    // May run zero times if the loader finishes first, so nothing is expected of the read count.
    while (!done) {
        zib::TemplateReader reader(store);
        reads += reader.getTemplateById("LangData", "1").size();
        reads += store.getPreLoadConfig(9).size();
        std::this_thread::yield();
    }
    loader.join();
    (void)reads;

    EXPECT_NE(store.getLevelData(1001), nullptr);
    EXPECT_NE(store.getSkillData(42004), nullptr);
    EXPECT_EQ(store.getSkillData(42004)->stepCount, 7);
    EXPECT_NE(store.getHeroInputData("stand_1", 4), nullptr);
    // These values live outside the store and would otherwise carry over into later tests of the
    // same process.
    zib::option::restoreDefaults();
    zib::physics::env::restoreDefaults();
    zib::physics::combat::restoreDefaults();
    EXPECT_EQ(app.teardown(), 0);
}
