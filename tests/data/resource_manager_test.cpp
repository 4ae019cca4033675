// The content store: skeleton and atlas retention, skeleton look-up by name
// and skin through the skeleton loader, layout and preload caches, the
// never-filled tables, the chapter queries over a small description set, the
// shader table and the UI font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/chapter_index.h"
#include "data/resource_manager.h"
#include "engine/testing/headless_app.h"
#include "skeleton/atlas.h"
#include "skeleton/skeleton_data.h"
#include "skeleton/skeleton_node.h"

namespace {

using zib::ResourceManager;

// Content whose destruction is counted per key.
struct Disposals {
    std::map<std::string, int> byKey;

    zib::SkeletonDataPtr skeleton(const std::string& key) {
        return zib::SkeletonDataPtr(new skel::SkeletonData,
                                    [this, key](const skel::SkeletonData* p) {
                                        ++byKey[key];
                                        delete p;
                                    });
    }
    zib::AtlasPtr atlas(const std::string& key) {
        return zib::AtlasPtr(new skel::Atlas, [this, key](skel::Atlas* p) {
            ++byKey[key];
            delete p;
        });
    }
};

// The skeleton and atlas caches behave alike; the same script runs on both.
struct CacheUnderTest {
    const char* what;
    std::function<void(ResourceManager&, Disposals&, const std::string&, int)> store;
    std::function<bool(ResourceManager&, const std::string&)> loaded;
    std::function<void(ResourceManager&, bool)> pass;
    std::function<void(ResourceManager&, const std::string&)> release;
};

std::vector<CacheUnderTest> caches() {
    return {
        {"skeletons",
         [](ResourceManager& s, Disposals& d, const std::string& k, int n) {
             s.loadSkelData(k, d.skeleton(k), n);
         },
         [](ResourceManager& s, const std::string& k) { return s.isSkelDataLoaded(k); },
         [](ResourceManager& s, bool atOnce) { s.autoReleaseSkeleton(atOnce); },
         [](ResourceManager& s, const std::string& k) { s.releaseSkelData(k); }},
        {"atlases",
         [](ResourceManager& s, Disposals& d, const std::string& k, int n) {
             s.loadAtlasData(k, d.atlas(k), n);
         },
         [](ResourceManager& s, const std::string& k) { return s.isAtlasLoaded(k); },
         [](ResourceManager& s, bool atOnce) { s.autoReleaseAtlas(atOnce); },
         [](ResourceManager& s, const std::string& k) { s.releaseAtlasData(k); }},
    };
}

}  // namespace

TEST(ContentStoreRetention, CountsDecideWhichPassReleases) {
    for (const CacheUnderTest& cache : caches()) {
        SCOPED_TRACE(cache.what);
        Disposals gone;
        {
            ResourceManager store;
            const auto loaded = [&] {
                std::set<std::string> keys;
                for (const char* k : {"a", "b", "c", "d", "e"}) {
                    if (cache.loaded(store, k)) keys.insert(k);
                }
                return keys;
            };
            using Keys = std::set<std::string>;
            cache.store(store, gone, "a", 2);
            cache.store(store, gone, "b", 0);
            cache.store(store, gone, "c", -1);
            cache.store(store, gone, "d", 3);
            cache.store(store, gone, "e", 2);
            // A second store of a key keeps the first content (the new one
            // goes at once) and leaves a counter of -1 as it is.
            cache.store(store, gone, "c", 4);
            EXPECT_EQ(gone.byKey, (std::map<std::string, int>{{"c", 1}}));

            cache.pass(store, false);  // 1: b (count 0) goes; a 1, d 2, e 1
            EXPECT_EQ(loaded(), (Keys{"a", "c", "d", "e"}));
            cache.pass(store, false);  // 2: a and e reach 0 and await; d 1
            EXPECT_EQ(loaded(), (Keys{"a", "c", "d", "e"}));
            cache.store(store, gone, "a", 2);  // a is wanted again before pass 3
            cache.pass(store, false);          // 3: e goes, a is kept (2 -> 1); d reaches 0
            EXPECT_EQ(loaded(), (Keys{"a", "c", "d"}));
            cache.pass(store, false);  // 4: d goes (count 3 survived three passes)
            EXPECT_EQ(loaded(), (Keys{"a", "c"}));
            cache.pass(store, false);  // 5: a reaches 0
            cache.pass(store, false);  // 6: a goes
            EXPECT_EQ(loaded(), (Keys{"c"}));
            EXPECT_EQ(gone.byKey, (std::map<std::string, int>{
                                      {"a", 2}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}}));

            // The at-once pass releases counted content now; -1 stays through it.
            cache.store(store, gone, "d", 3);
            cache.store(store, gone, "b", 0);
            cache.pass(store, true);
            EXPECT_EQ(loaded(), (Keys{"c"}));
            cache.pass(store, true);
            EXPECT_EQ(loaded(), (Keys{"c"}));

            // Only a release by name ends -1; the counter stays -1, so new
            // content under that key is kept again whatever its count.
            cache.release(store, "c");
            cache.release(store, "nothing");
            EXPECT_EQ(loaded(), Keys{});
            cache.store(store, gone, "c", 5);
            cache.pass(store, true);
            cache.pass(store, false);
            EXPECT_EQ(loaded(), (Keys{"c"}));
            EXPECT_EQ(gone.byKey, (std::map<std::string, int>{
                                      {"a", 2}, {"b", 2}, {"c", 2}, {"d", 2}, {"e", 1}}));
        }
        // The store gives up what it still holds when it goes.
        EXPECT_EQ(gone.byKey["c"], 3);
    }
}

TEST(ContentStoreRetention, CountersAreVisibleForDiagnostics) {
    Disposals gone;
    ResourceManager store;
    store.loadSkelData("hero", gone.skeleton("hero"), 2);
    store.loadSkelData("pet", gone.skeleton("pet"), 1);
    EXPECT_EQ(store.skeletonCounter("hero"), 2);
    // A positive count overwrites a positive counter.
    store.loadSkelData("hero", gone.skeleton("hero"), 7);
    EXPECT_EQ(store.skeletonCounter("hero"), 7);
    store.autoReleaseSkeleton(false);
    EXPECT_EQ(store.skeletonCounter("hero"), 6);
    EXPECT_EQ(store.skeletonCounter("pet"), std::nullopt);
    EXPECT_TRUE(store.isSkeletonAwaitingRelease("pet"));
    // Null content stores nothing and changes no counter.
    store.loadSkelData("ghost", nullptr, 0);
    EXPECT_FALSE(store.isSkelDataLoaded("ghost"));
    EXPECT_FALSE(store.isSkeletonAwaitingRelease("ghost"));
}

TEST(ContentStoreSkeletons, LookupBySkinAsksTheLoaderForMissingKeys) {
    eng_testing::HeadlessApp app;
    Disposals gone;
    ResourceManager store;
    struct Call {
        std::string name;
        int skin;
        int count;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    std::set<std::string> loadable = {"boss3", "hero"};
    store.setSkeletonLoader([&](const std::string& name, int skin, int count) {
        calls.push_back({name, skin, count});
        const std::string key = skin == -1 ? name : name + std::to_string(skin);
        // The loader stores through the store itself, as the package loader does.
        if (loadable.count(key)) store.loadSkelData(key, gone.skeleton(key), count);
    });
    const zib::SkeletonDataPtr boss = gone.skeleton("boss");
    store.loadSkelData("boss", boss, -1);

    EXPECT_EQ(store.getSkeletonData("boss", -1, 1), boss);
    EXPECT_TRUE(calls.empty());
    // "boss" alone does not answer skin 3: the loader is asked for it.
    const zib::SkeletonDataPtr boss3 = store.getSkeletonData("boss", 3, 4);
    ASSERT_NE(boss3, nullptr);
    EXPECT_NE(boss3, boss);
    EXPECT_EQ(store.skeletonCounter("boss3"), 4);
    EXPECT_EQ(store.getSkeletonData("boss", 3, 9), boss3);  // now stored: no new call
    EXPECT_EQ(store.getSkeletonData("mob", 12, 1), nullptr);
    EXPECT_EQ(calls, (std::vector<Call>{{"boss", 3, 4}, {"mob", 12, 1}}));

    // A node shares the data: releasing it from the store leaves the node whole.
    skel::SkeletonNode* node = store.makeSkeletonAnimation("hero", -1);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(calls.back(), (Call{"hero", -1, -1}));
    node->retain();
    store.releaseSkelData("hero");
    EXPECT_FALSE(store.isSkelDataLoaded("hero"));
    EXPECT_EQ(gone.byKey["hero"], 0);
    EXPECT_NE(node->skeletonData(), nullptr);
    node->release();
    EXPECT_EQ(store.makeSkeletonAnimation("nobody", 2), nullptr);

    // Without a loader a miss is null, with a log line.
    ResourceManager bare;
    EXPECT_EQ(bare.getSkeletonData("hero", -1, 1), nullptr);
    EXPECT_EQ(app.countLog("no loader"), 1u);
    EXPECT_EQ(app.teardown(), 0);
    EXPECT_EQ(gone.byKey["hero"], 1);
}

TEST(ContentStoreCaches, LayoutsAndPreloadListsKeepTheirFirstEntry) {
    ResourceManager store;
    store.loadUICfg("MainPanel.ExportJson", "{\"first\":1}");
    store.loadUICfg("MainPanel.ExportJson", "{\"second\":2}");
    EXPECT_EQ(store.getUICfg("MainPanel.ExportJson"), "{\"first\":1}");
    EXPECT_EQ(store.getUICfg("Missing.ExportJson"), "");

    EXPECT_TRUE(store.addPreLoadConfig(9, "LangData|levelData"));
    EXPECT_FALSE(store.addPreLoadConfig(9, "other"));
    EXPECT_EQ(store.getPreLoadConfig(9), "LangData|levelData");
    EXPECT_EQ(store.getPreLoadConfig(7), "");
}

TEST(ContentStoreRecords, AbsentRecordsAndNeverFilledTablesAnswerNone) {
    ResourceManager store;
    EXPECT_EQ(store.getSkillData(1), nullptr);
    EXPECT_EQ(store.getMobData(1), nullptr);
    EXPECT_EQ(store.getLevelData(1001), nullptr);
    EXPECT_EQ(store.getLevelDescData(1001), nullptr);
    EXPECT_EQ(store.getHeroActionData("attack1"), nullptr);
    EXPECT_EQ(store.getHeroAct2SkillData("attack1"), nullptr);
    EXPECT_EQ(store.getBookIdBySkillId(42004), 0);
    EXPECT_TRUE(store.getGuideTriggerList().empty());
    EXPECT_EQ(store.getComboActionData(1), nullptr);
    EXPECT_EQ(store.getShopData(1), nullptr);
    EXPECT_EQ(store.getFakeRankData(1, 1), nullptr);
    EXPECT_EQ(store.getMailData(1), nullptr);
    EXPECT_EQ(store.getWaveData(1), nullptr);
    EXPECT_EQ(store.getCutSceneData(1), nullptr);
    EXPECT_TRUE(store.getInfinityMap().empty());
    // Chapter queries on an empty store.
    EXPECT_EQ(store.getLevelType(1001), 0);
    EXPECT_EQ(store.getChapterByLevel(1001), 0);
    EXPECT_EQ(store.getChapterLevelIds(1), nullptr);
    EXPECT_EQ(store.getNextLevelDescData(0), nullptr);
    EXPECT_EQ(store.getNextLevelDescData(1001), nullptr);
    EXPECT_EQ(store.getLastBaseLevelId(1), -1);
    store.loadProfData();
}

namespace {

// Four chapters of three levels each: chapter c holds 1000c + 1 .. 3, then
// the difficulty-1 and -2 descriptions of chapter 1's first level (ids
// 11001 and 21001), which enter no list. Chapter 2 is given out of order.
zib::ChapterIndex fourChapters() {
    zib::ChapterIndex index;
    const int rows[][3] = {// id, chapter, type
                           {1001, 1, 1}, {1002, 1, 1}, {1003, 1, 2},  {2003, 2, 1},  {2001, 2, 1},
                           {2002, 2, 1}, {3001, 3, 1}, {3002, 3, 1},  {3003, 3, 1},  {4001, 4, 1},
                           {4002, 4, 1}, {4003, 4, 3}, {11001, 1, 1}, {21001, 1, 1}, {5000, 0, 4}};
    for (const auto& r : rows) index.add(r[0], r[1], r[2]);
    return index;
}

}  // namespace

TEST(ChapterIndex, ListsAreAscendingAndOnlyBaseLevelsOfAChapterEnter) {
    zib::ChapterIndex index = fourChapters();
    ASSERT_NE(index.levelIds(2), nullptr);
    EXPECT_EQ(*index.levelIds(2), (std::vector<int>{2001, 2002, 2003}));
    EXPECT_EQ(*index.levelIds(1), (std::vector<int>{1001, 1002, 1003}));
    EXPECT_EQ(index.levelIds(0), nullptr);  // chapter 0 lists nothing
    EXPECT_EQ(index.levelIds(5), nullptr);
    EXPECT_EQ(index.chapterOf(11001), 1);
    EXPECT_EQ(index.levelType(4003), 3);
    EXPECT_EQ(index.levelType(9999), 0);
    // The first row of an id keeps its columns; the repeat is listed again.
    EXPECT_FALSE(index.add(1002, 3, 9));
    EXPECT_EQ(index.chapterOf(1002), 1);
    EXPECT_EQ(*index.levelIds(3), (std::vector<int>{1002, 3001, 3002, 3003}));
}

TEST(ChapterIndex, QueriesAndTheirEdges) {
    const zib::ChapterIndex index = fourChapters();
    struct Case {
        const char* what;
        int got;
        int want;
    } cases[] = {
        {"next in chapter", index.nextChapterLevel(1, 1001), 1002},
        {"next keeps the difficulty", index.nextChapterLevel(1, 11002), 11003},
        {"last of chapter", index.nextChapterLevel(1, 1003), 0},
        {"not listed", index.nextChapterLevel(1, 2001), 0},
        {"no list", index.nextChapterLevel(9, 1001), 0},
        {"index 1", index.levelIdByChapterIndex(2, 1), 2001},
        {"index 3", index.levelIdByChapterIndex(2, 3), 2003},
        {"index 0", index.levelIdByChapterIndex(2, 0), 0},
        {"index past the end", index.levelIdByChapterIndex(2, 4), 0},
        {"index of no list", index.levelIdByChapterIndex(9, 1), 0},
        {"last base level", index.lastBaseLevelId(4), 4003},
        {"last of no list", index.lastBaseLevelId(9), -1},
        {"after level 0", index.nextLevelId(0), 1001},
        {"after a negative level", index.nextLevelId(-5), 1001},
        {"after an undescribed level", index.nextLevelId(1004), 0},
        {"within a chapter", index.nextLevelId(2002), 2003},
        {"last of chapter 3 -> first of 4", index.nextLevelId(3003), 4001},
        {"last of the last chapter -> difficulty 1", index.nextLevelId(4003), 11001},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(ChapterIndex, NextLevelAcrossDifficulties) {
    zib::ChapterIndex index = fourChapters();
    // Difficulty-1 and -2 copies of the last levels of chapters 1 and 4.
    for (int id : {11003, 14003, 24003}) index.add(id, id % 10000 / 1000, 1);
    // Last of chapter 1 at difficulty 1: the next chapter's first level as
    // listed, at difficulty 0 (only the in-chapter step adds difficulty).
    EXPECT_EQ(index.nextLevelId(11003), 2001);
    // Last of the last chapter at difficulty 1: the first level of the
    // first chapter at difficulty 2.
    EXPECT_EQ(index.nextLevelId(14003), 21001);
    // At difficulty 2 the last level is its own successor.
    EXPECT_EQ(index.nextLevelId(24003), 24003);
}

TEST(ChapterIndex, SpacedChapterKeepsDifficulty) {
    zib::ChapterIndex index;
    for (int id : {1005, 1002, 1003}) index.add(id, 2, 0);
    EXPECT_EQ(index.nextChapterLevel(2, 1003 + 10000), 1005 + 10000);
    EXPECT_EQ(index.lastBaseLevelId(2), 1005);
}

namespace {

const int kShaderIndices[] = {0, 1, 20, 2, 3, 33, 5, 6, 7, 8, 9, 10, 30, 99, 31};

}  // namespace

TEST(ContentStoreShaders, TheDemoContentBuildsEveryProgram) {
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    app.engine().files().setSearchPaths({"shader"});
    {
        ResourceManager store;
        store.loadShaders();
        for (int index : kShaderIndices) EXPECT_NE(store.getShader(index), nullptr) << index;
        EXPECT_EQ(store.getShader(4), nullptr);
        EXPECT_EQ(store.getShader(11), nullptr);
        // The grey pair differs only in the engine's vertex source.
        EXPECT_EQ(store.getShader(3)->vertexSource(), eng::shaders::positionTextureColor);
        EXPECT_EQ(store.getShader(33)->vertexSource(), eng::shaders::positionTextureColorNoMvp);
        EXPECT_EQ(store.getShader(0)->vertexSource(), eng::shaders::positionTextureColorNoMvp);
        EXPECT_EQ(store.getShader(3)->fragmentSource(), store.getShader(33)->fragmentSource());
        EXPECT_EQ(store.getShader(1)->vertexSource(), store.getShader(8)->vertexSource());
        EXPECT_NE(store.getShader(1)->fragmentSource(), store.getShader(8)->fragmentSource());
        // The process-wide store outlives engines: it can let its programs go.
        store.releaseShaders();
        EXPECT_EQ(store.getShader(0), nullptr);
    }
}

TEST(ContentStoreShaders, AMissingOrBrokenFileLeavesOnlyItsIndicesOut) {
    namespace fs = std::filesystem;
    eng_testing::HeadlessApp app;
    const fs::path root = fs::path(app.dataDir()) / "res";
    fs::create_directories(root / "shader");
    for (const auto& file :
         fs::directory_iterator(fs::path(ZIB_SOURCE_DIR) / "content/files/shader")) {
        fs::copy_file(file.path(), root / "shader" / file.path().filename());
    }
    fs::remove(root / "shader" / "FireShader.fsh");                       // program 6
    std::ofstream(root / "shader" / "flash.vsh") << "// no main here\n";  // programs 1 and 8
    app.engine().files().setResourceRoots({root.string()});
    app.engine().files().setSearchPaths({"shader"});
    {
        ResourceManager store;
        store.loadShaders();
        for (int index : kShaderIndices) {
            const bool out = index == 6 || index == 1 || index == 8;
            EXPECT_EQ(store.getShader(index) == nullptr, out) << index;
        }
    }
    EXPECT_EQ(app.countLog("left out"), 3u);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(ContentStoreFont, EngineDefaultsUntilTheGameFontIsLoaded) {
    ResourceManager store;
    const eng::TtfConfig before = store.getFontConfig();
    EXPECT_EQ(before.fontFilePath, "");
    EXPECT_EQ(before.fontSize, 12);
    EXPECT_EQ(before.glyphs, eng::GlyphCollection::Dynamic);
    EXPECT_FALSE(before.distanceFieldEnabled);
    store.loadFontData();
    const eng::TtfConfig after = store.getFontConfig();
    EXPECT_EQ(after.fontFilePath, "STXINGKA.TTF");
    EXPECT_EQ(after.fontSize, 28);
    EXPECT_EQ(after.glyphs, eng::GlyphCollection::Dynamic);
    EXPECT_EQ(after.customGlyphs, "");
    EXPECT_TRUE(after.distanceFieldEnabled);
    EXPECT_EQ(after.outlineSize, 0);
}
