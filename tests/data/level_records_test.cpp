// Levels, scenes, descriptions with their chapter lists, scoring rules and
// random levels, loaded from small tables into a store of their own.
#include <gtest/gtest.h>

#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/testing/headless_app.h"
#include "support/record_fixtures.h"

namespace {

using recfix::row;
using recfix::table;
using zib::ResourceManager;

// Feeds small tables to a store and checks the level, scene, description, scoring and random level
// records built from them. A test usually puts raw rows in under a table name, calls the load
// method that reads that table, and then looks records up by id. Descriptions are loaded before
// levels where both matter, because loading a level looks for its description and logs a missing
// one. The app captures that log, so a test can count messages for dropped or incomplete rows.
class LevelRecords : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(app_.teardown(), 0); }

    // Stores the raw rows only; no record exists until the test calls the matching load method.
    // The ".plist" ending is added here, so callers pass the bare table name.
    void put(const char* name, const std::vector<eng::ValueMap>& rows) {
        store_.loadTempData(std::string(name) + ".plist", table(rows));
    }

    // Built before store_ and destroyed after it, because members are destroyed in reverse order.
    eng_testing::HeadlessApp app_;
    ResourceManager store_;
};

}  // namespace

TEST_F(LevelRecords, ScenesGroupUnderTheirLevelAndTheFirstOfAScenesStays) {
    put("levelDescData", {row({{"id", 1001}})});
    put("levelData", {
                         row({{"id", 0}, {"level", 1001}, {"scene", 3}, {"map", "ignored"}}),
                         row({{"id", 11}, {"level", 1001}, {"scene", 2}, {"map", "first"}}),
                         row({{"id", 12}, {"level", 1001}, {"scene", 1}, {"map", "one"}}),
                         row({{"id", 13}, {"level", 1001}, {"scene", 2}, {"map", "second"}}),
                         // No description: loaded all the same, and logged.
                         row({{"id", 14}, {"level", 1002}, {"scene", 1}}),
                     });
    // Must run before loadLevelData, or level 1001 would be reported as lacking a description as
    // well.
    store_.loadLevelDescData();
    // Empties the log so that the counts below cover the level load alone.
    app_.clearLog();
    store_.loadLevelData();

    const zib::LevelData* level = store_.getLevelData(1001);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->id, 1001);
    ASSERT_EQ(level->scenes.size(), 2u);
    // Scenes are ordered by scene number, not by row: scene 1 comes first although scene 2 was
    // read before it.
    EXPECT_EQ(level->scenes.begin()->first, 1);
    EXPECT_EQ(level->scenes.at(2).map, "first");
    // Scene 3 appears only in the row with id 0, and such a row is skipped.
    EXPECT_FALSE(level->scenes.contains(3));
    ASSERT_NE(store_.getLevelData(1002), nullptr);
    EXPECT_EQ(app_.countLog("level 1002 has no description"), 1u);
    EXPECT_EQ(app_.countLog("scene 2 twice"), 1u);
    EXPECT_EQ(store_.getLevelData(0), nullptr);
}

TEST_F(LevelRecords, WavesEndAtTheFirstEmptyColumn) {
    struct Case {
        const char* what;
        eng::ValueMap row;
        size_t waves;
    };
    // The first wave's column is "mobs" without a number and the next is "mobs1", so ten waves end
    // at "mobs9". The last case also fills "mobs10" to show that it is not read. An empty cell and
    // a missing column end the list alike, and later columns are not reached.
    const Case cases[] = {
        {"columns 0, 1 and 3 filled, 2 empty",
         row({{"mobs", "1,0,0"}, {"mobs1", "2,0,0\n3,1,0"}, {"mobs2", ""}, {"mobs3", "4,0,0"}}), 2},
        {"column 2 absent", row({{"mobs", "1,0,0"}, {"mobs1", "2,0,0"}, {"mobs3", "4,0,0"}}), 2},
        {"no first column", row({{"mobs1", "2,0,0"}}), 0},
        {"all ten",
         row({{"mobs", "1,0,0"},
              {"mobs1", "1,0,0"},
              {"mobs2", "1,0,0"},
              {"mobs3", "1,0,0"},
              {"mobs4", "1,0,0"},
              {"mobs5", "1,0,0"},
              {"mobs6", "1,0,0"},
              {"mobs7", "1,0,0"},
              {"mobs8", "1,0,0"},
              {"mobs9", "1,0,0"},
              {"mobs10", "1,0,0"}}),
         10},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so waves from one case cannot count towards the next.
        zib::SceneData scene;
        store_.levelFillMobs(c.row, scene);
        EXPECT_EQ(scene.waves.size(), c.waves) << c.what;
    }
    zib::SceneData scene;
    store_.levelFillMobs(cases[0].row, scene);
    // Wave 1 comes from the cell "2,0,0\n3,1,0": one mob per line, and the second line's first
    // field gives mobId 3.
    ASSERT_EQ(scene.waves[1].size(), 2u);
    EXPECT_EQ(scene.waves[1][1].mobId, 3);
}

TEST_F(LevelRecords, RandomMobsReplaceTheWaves) {
    put("levelData", {row({{"id", 1},
                           {"level", 1},
                           {"scene", 1},
                           {"randomMob", "5,0,0\n6,1,0"},
                           {"randomMobWave", 3},
                           {"randomMobNum", 4},
                           {"mobs", "1,0,0"}}),
                      row({{"id", 2},
                           {"level", 1},
                           {"scene", 2},
                           {"randomMob", ""},
                           {"randomMobWave", 3},
                           {"randomMobNum", 4},
                           {"mobs", "1,0,0"}})});
    store_.loadLevelData();
    const zib::SceneData& random = store_.getLevelData(1)->scenes.at(1);
    ASSERT_TRUE(random.randomMob.has_value());
    // The cell is kept as raw text and not split into mobs at load time.
    EXPECT_EQ(*random.randomMob, "5,0,0\n6,1,0");
    EXPECT_EQ(random.randomMobWave, 3);
    EXPECT_EQ(random.randomMobNum, 4);
    // The row also fills "mobs", but a random mob list takes its place and no fixed wave is read.
    EXPECT_TRUE(random.waves.empty());
    const zib::SceneData& fixed = store_.getLevelData(1)->scenes.at(2);
    // An empty cell counts as no random list. The wave and mob numbers are then left at 0 despite
    // the 3 and 4 in the row, and "mobs" is read as usual.
    EXPECT_FALSE(fixed.randomMob.has_value());
    EXPECT_EQ(fixed.randomMobWave, 0);
    EXPECT_EQ(fixed.randomMobNum, 0);
    EXPECT_EQ(fixed.waves.size(), 1u);
}

TEST_F(LevelRecords, ASceneRowReadsItsSpawnsAndPortals) {
    put("levelData", {row({{"id", 7},
                           {"level", 1},
                           {"scene", 1},
                           {"final", 1},
                           {"loop", "1"},
                           {"map", "m"},
                           {"bgm", "b"},
                           {"mapConfig", 4},
                           {"itemId", "5.0"},
                           {"npc", "3001,0,0"},
                           {"npc1", "3002,1,0\n3003,2,0"},
                           {"reactors", "4001,0,crate\n4002"},
                           {"specialMobs", "9,3,1000\n"},
                           {"portal0", "a"},
                           {"portal0Target", "2,b"},
                           {"portal1", "c"},
                           {"portal1Target", "3"},
                           {"portal3", "d"},
                           {"portal3Target", "0,worldMap"}})});
    store_.loadLevelData();
    const zib::SceneData& s = store_.getLevelData(1)->scenes.at(1);
    // Called without a namespace: the compiler finds it through the type of its argument.
    EXPECT_TRUE(isFinalScene(s));
    EXPECT_TRUE(s.loop);
    // The cell is the text "5.0", which still reads as the whole number 5.
    EXPECT_EQ(s.itemId, 5);
    EXPECT_EQ(s.mapConfig, 4);
    EXPECT_EQ(s.npc.size(), 1u);
    EXPECT_EQ(s.npc1.size(), 2u);
    // The second line, "4002", lacks the other fields and is dropped, while the line before it
    // stays.
    EXPECT_EQ(s.reactors.size(), 1u);
    // The line break at the end of the cell does not add an empty entry.
    ASSERT_EQ(s.specialMobs.size(), 1u);
    // The cell gives 1000 and the record holds 1.0, so the delay is divided by 1000 on loading.
    EXPECT_FLOAT_EQ(s.specialMobs[0].delay, 1.0f);
    // portal1's target lacks a portal name: no link.
    ASSERT_EQ(s.portals.size(), 2u);
    EXPECT_EQ(s.portals[0].name, "a");
    // The missing "portal2" does not end the reading, unlike a gap in the wave columns. Portal 3
    // therefore lands at index 1, so an index in this list is not the column number.
    EXPECT_EQ(s.portals[1].name, "d");
    EXPECT_EQ(s.portals[1].targetPortal, "worldMap");
}

TEST_F(LevelRecords, DescriptionsBuildSortedChapterLists) {
    // The ids are out of order on purpose, so the list can come out sorted only if the loading
    // sorts it.
    put("levelDescData", {
                             row({{"id", 1005}, {"chapter", 1}}),
                             row({{"id", 1001}, {"chapter", 1}, {"items", "5|6"}}),
                             row({{"id", 10001}, {"chapter", 1}}),
                             row({{"id", 1003}, {"chapter", 1}, {"items", ""}}),
                             row({{"id", 1004}, {"chapter", 0}}),
                             row({{"id", 2001}, {"chapter", 2}, {"type", 1}, {"levelType", 3}}),
                             // A second row of an id: dropped, not listed twice.
                             row({{"id", 1003}, {"chapter", 1}, {"name", "again"}}),
                         });
    store_.loadLevelDescData();
    ASSERT_NE(store_.getChapterLevelIds(1), nullptr);
    // Level 10001 names chapter 1 too but is left out of its list, although its description can be
    // looked up.
    EXPECT_EQ(*store_.getChapterLevelIds(1), (std::vector<int>{1001, 1003, 1005}));
    EXPECT_NE(store_.getLevelDescData(10001), nullptr);
    EXPECT_NE(store_.getLevelDescData(1004), nullptr);
    // Chapter 0 gets no list, so level 1004 is reachable only by its own id.
    EXPECT_EQ(store_.getChapterLevelIds(0), nullptr);
    // The first row has no name and the dropped one says "again", so the empty name shows which
    // row was kept.
    EXPECT_EQ(store_.getLevelDescData(1003)->name, "");
    EXPECT_EQ(app_.countLog("level 1003 twice"), 1u);
    // The next level is the following entry of the sorted list: after 1001 and 1003 comes 1005.
    EXPECT_EQ(store_.getNextChapterLevel(1, 1003), 1005);
    // Reads the "type" column, which is 1 here, and not "levelType", which is 3.
    EXPECT_EQ(store_.getLevelType(2001), 1);
    EXPECT_EQ(store_.getLevelDescData(2001)->levelType, 3);

    EXPECT_EQ(store_.getLevelDescData(1001)->items, (std::vector<int>{5, 6}));
    // An empty cell gives a list holding a single 0, not an empty list, so code that walks the
    // items meets a 0.
    EXPECT_EQ(store_.getLevelDescData(1003)->items, (std::vector<int>{0}));
    // A row without the column reads as an empty cell.
    EXPECT_EQ(store_.getLevelDescData(1005)->items, (std::vector<int>{0}));
}

TEST_F(LevelRecords, DescriptionListsHaveFixedLengthsAndOnlyTheNamedEnemies) {
    put("levelDescData", {row({{"id", 1},
                               {"score1", 300},
                               {"score2", 250},
                               {"score4", "150"},
                               {"Lotto1", 7},
                               {"Lotto5", 9},
                               {"enemy1", ""},
                               {"enemy2", "Wolf"},
                               {"enemy3", "Boss"}})});
    store_.loadLevelDescData();
    const zib::LevelDescData* d = store_.getLevelDescData(1);
    ASSERT_NE(d, nullptr);
    // Always four entries, so position i belongs to column i + 1. The missing "score3" holds its
    // place with 0, and the text "150" is read as a number.
    EXPECT_EQ(d->score, (std::vector<int>{300, 250, 0, 150}));
    // Five entries by the same rule: 7 and 9 stay in the first and last places, with zeros between
    // them.
    EXPECT_EQ(d->Lotto, (std::vector<int>{7, 0, 0, 0, 9}));
    // Empty names are left out here, so "Wolf" from "enemy2" moves to index 0 and positions do not
    // match column numbers.
    EXPECT_EQ(d->enemy, (std::vector<std::string>{"Wolf", "Boss"}));
}

TEST_F(LevelRecords, ScoreRulesCollectTheirRowsInTableOrder) {
    put("ScoreData", {
                         row({{"id", 5}, {"type", 3}, {"arg", 120}, {"score", 10}}),
                         row({{"id", 0}, {"type", 3}, {"arg", 1}, {"score", 1}}),
                         row({{"id", 2}, {"type", 1}, {"arg", 30}, {"score", 20}}),
                         row({{"id", 4}, {"type", 3}, {"arg", 60}, {"score", 30}}),
                     });
    store_.loadLevelData();  // reads the scoring rules first
    const zib::LevelScoreData* time = store_.getLevelScoreData(3);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->type, 3);
    // The three lists run in parallel: index 0 is rule 5 with arg 120 and score 10, index 1 is
    // rule 4 with 60 and 30. The order is that of the table, not of the ids, and the row with id 0
    // is skipped.
    EXPECT_EQ(time->ids, (std::vector<int>{5, 4}));
    EXPECT_EQ(time->arg, (std::vector<int>{120, 60}));
    EXPECT_EQ(time->score, (std::vector<int>{10, 30}));
    EXPECT_EQ(store_.getLevelScoreData(1)->ids, (std::vector<int>{2}));
    // A type that no row names has no record, not an empty one.
    EXPECT_EQ(store_.getLevelScoreData(2), nullptr);
}

TEST_F(LevelRecords, RandomLevelsKeepEveryRowAndTheFirstOfAScene) {
    // One row has id 0 and another has no id at all, yet both count; in the "levelData" table an
    // id of 0 drops the row.
    put("randLevelData", {row({{"id", 0},
                               {"level", 8001},
                               {"scene", 1},
                               {"lottoMap", "1|2"},
                               {"loop", 1},
                               {"portal0", "door"},
                               {"portal0Target", "2,door"}}),
                          row({{"level", 8001}, {"scene", 2}, {"final", 1}, {"bgm", "b"}}),
                          row({{"id", 3}, {"level", 8001}, {"scene", 1}, {"lottoMap", "9"}})});
    store_.loadRandLevelData();
    const zib::RandLevelData* level = store_.getRandLevelData(8001);
    ASSERT_NE(level, nullptr);
    // The record takes its id from the "level" column, not from a row's own id.
    EXPECT_EQ(level->id, 8001);
    ASSERT_EQ(level->scenes.size(), 2u);
    const zib::RandSceneData& first = level->scenes.at(1);
    // The later row for scene 1 offers "9", so "1|2" shows that the first row stayed.
    EXPECT_EQ(first.lottoMap, "1|2");
    EXPECT_TRUE(first.loop);
    ASSERT_EQ(first.portals.size(), 1u);
    // The target "2,door" splits into scene 2 and a portal name.
    EXPECT_EQ(first.portals[0].targetScene, 2);
    EXPECT_EQ(level->scenes.at(2).final, 1);
    EXPECT_EQ(store_.getRandLevelData(1), nullptr);
}

TEST_F(LevelRecords, MissingTablesGiveNoRecords) {
    // No table was put in, so each load finds nothing to read. The lookups must then give null,
    // which callers have to check before use.
    store_.loadLevelDescData();
    store_.loadLevelData();
    store_.loadRandLevelData();
    EXPECT_EQ(store_.getLevelData(1001), nullptr);
    EXPECT_EQ(store_.getLevelDescData(1001), nullptr);
    EXPECT_EQ(store_.getLevelScoreData(1), nullptr);
    EXPECT_EQ(store_.getRandLevelData(1), nullptr);
    EXPECT_EQ(store_.getChapterLevelIds(1), nullptr);
}
