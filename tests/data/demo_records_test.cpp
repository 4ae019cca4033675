// The demo content loads into the records a battle needs, exactly as the
// golden dumps say, and refers only to rows that exist.
//
// The golden dumps live in tests/fixtures/data/golden/, one readable text
// file per record kind. After a deliberate change of the content or of a
// loader, rewrite them from what the loaders produce now with
//     ZIB_UPDATE_GOLDEN=1 build-asan/tests/data_tests --gtest_filter='DemoRecords.*'
// and review the diff before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/action_data.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "data/unit_data.h"
#include "engine/testing/headless_app.h"
#include "support/record_dump.h"
#include "support/record_fixtures.h"

namespace {

namespace fs = std::filesystem;
using zib::ResourceManager;

const fs::path kGoldenDir = fs::path(ZIB_FIXTURES_DIR) / "data/golden";

bool updatingGolden() {
    const char* v = std::getenv("ZIB_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line where two texts differ, for a readable failure.
std::string firstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool ha = static_cast<bool>(std::getline(a, la));
        const bool hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) return "no difference";
        if (!ha || !hb || la != lb) {
            return "line " + std::to_string(n) + ": golden \"" + (ha ? la : "<end>") +
                   "\", loaded \"" + (hb ? lb : "<end>") + "\"";
        }
    }
}

class DemoRecords : public ::testing::Test {
protected:
    void SetUp() override {
        zib::option::restoreDefaults();
        zib::physics::env::restoreDefaults();
        zib::physics::combat::restoreDefaults();
        app_.engine().files().setSearchPaths(recfix::searchPaths());
        app_.clearLog();
        // The launch reads the options; the loader thread the rest, in the
        // start-up order.
        store_.loadOptionData();
        store_.loadPreLoadConfig();
        ASSERT_GE(recfix::loadPackageTables("temp.zib", store_), 14u);
        store_.loadProfData();
        store_.loadCharProp();
        store_.loadLevelDescData();
        store_.loadBuffData();
        store_.loadLevelData();
        store_.loadMobData();
        store_.loadPhysicsData();
        store_.loadReactorData();
        store_.loadActionData();
        store_.loadNpcData();
        store_.loadAction2Skill();
        store_.loadRandLevelData();
        store_.loadProjctileData();
        store_.loadSkillData();
    }

    void TearDown() override {
        zib::option::restoreDefaults();
        zib::physics::env::restoreDefaults();
        zib::physics::combat::restoreDefaults();
        EXPECT_EQ(app_.teardown(), 0);
    }

    void compareWithGolden(const std::string& file, const std::string& got) {
        const fs::path path = kGoldenDir / file;
        if (updatingGolden()) {
            fs::create_directories(kGoldenDir);
            std::ofstream(path, std::ios::binary) << got;
            return;
        }
        ASSERT_TRUE(fs::exists(path)) << path << " is missing; run with ZIB_UPDATE_GOLDEN=1";
        const std::string want = readFile(path);
        EXPECT_TRUE(want == got) << file << ": " << firstDifference(want, got);
    }

    eng_testing::HeadlessApp app_{{.content = ZIB_CONTENT_DIR}};
    ResourceManager store_;
};

}  // namespace

TEST_F(DemoRecords, EveryRecordKindMatchesItsGoldenDump) {
    for (const auto& [file, text] : recdump::dumpAll(store_)) {
        SCOPED_TRACE(file);
        compareWithGolden(file, text);
    }
    compareWithGolden("options.txt", recdump::dumpOptions(store_, {6, 7, 8, 9}));
}

TEST_F(DemoRecords, LoadWithoutAWarning) {
    // Every reference between the demo rows resolves, every cell has the
    // kind its column reads, and no id is given twice.
    for (const eng_testing::LogLine& line : app_.logLines()) {
        EXPECT_LT(line.level, eng::LogLevel::Warn) << line.tag << ": " << line.text;
    }
}

TEST_F(DemoRecords, HoldABattleOfTheFirstChapter) {
    const std::vector<int>* chapter = store_.getChapterLevelIds(1);
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(*chapter, (std::vector<int>{1001, 1002, 1003}));
    for (int id : *chapter) {
        const zib::LevelData* level = store_.getLevelData(id);
        ASSERT_NE(level, nullptr) << id;
        ASSERT_EQ(level->scenes.size(), 2u) << id;
        // Scene ids are the level id and the scene's number, unique across
        // levels.
        EXPECT_FALSE(isFinalScene(level->scenes.at(id * 10 + 1)));
        EXPECT_TRUE(isFinalScene(level->scenes.at(id * 10 + 2)));
        for (const auto& [sceneId, scene] : level->scenes) {
            EXPECT_FALSE(scene.waves.empty()) << id << " scene " << sceneId;
            EXPECT_FALSE(scene.portals.empty()) << id << " scene " << sceneId;
        }
    }
    // The last scene of the chapter holds the boss.
    const zib::SpawnMob& boss = store_.getLevelData(1003)->scenes.at(10032).waves.at(0).at(0);
    ASSERT_NE(store_.getMobData(boss.mobId), nullptr);
    EXPECT_EQ(store_.getMobData(boss.mobId)->sType, 2);

    // The hero's combo: standing -> attack 1 -> 2 -> 3 -> 4, each casting a
    // skill; the graph is keyed by the animation the hero plays.
    std::string action = "stand_1";
    for (const char* next :
         {"attack_light_1", "attack_light_2", "attack_light_3", "attack_light_4"}) {
        const zib::InputData* input = store_.getHeroInputData(action, 4);
        ASSERT_NE(input, nullptr) << action;
        EXPECT_EQ(input->action, next);
        action = input->action;
        const zib::HeroAct2SkillData* cast = store_.getHeroAct2SkillData(action);
        ASSERT_NE(cast, nullptr) << action;
        ASSERT_NE(store_.getSkillData(cast->skill), nullptr) << action;
        EXPECT_EQ(store_.getHeroActionData(action)->state, 2);
    }
    // The default open skills exist.
    EXPECT_NE(store_.getSkillData(10015), nullptr);
    EXPECT_NE(store_.getSkillData(10023), nullptr);
}
