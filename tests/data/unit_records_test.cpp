// Mobs, non-player characters, scene objects and the hero's growth rows,
// loaded from small tables into a store of their own; bad cells and rows
// that name missing rows.
#include <gtest/gtest.h>

#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "engine/testing/headless_app.h"
#include "support/record_fixtures.h"

namespace {

using recfix::row;
using recfix::table;
using zib::ResourceManager;

// gtest builds a new fixture for each test, so no table, record or log line carries over. A test
// puts its raw tables in first, then calls the matching load method, then checks the records and
// the log.
class UnitRecords : public ::testing::Test {
protected:
    // Runs while store_ still exists, since gtest calls TearDown before it destroys the fixture's
    // members.
    void TearDown() override { EXPECT_EQ(app_.teardown(), 0); }

    // Rows are keyed "1", "2" and so on by position, not by their id column, so two rows with the
    // same id both reach the loader. A second put under one name in the same test changes nothing,
    // because the store keeps the first table.
    void put(const char* name, const std::vector<eng::ValueMap>& rows) {
        store_.loadTempData(std::string(name) + ".plist", table(rows));
    }

    // Declared before store_ so that the app is built first and destroyed last, and is there for
    // the store's whole life.
    eng_testing::HeadlessApp app_;
    ResourceManager store_;
};

}  // namespace

TEST_F(UnitRecords, MobIconsFlagsAndParameters) {
    put("MobData", {
                       row({{"id", 1},
                            {"icon", "m1"},
                            {"flags", "1,3"},
                            {"templateParams", "a||b|"},
                            {"templateParams2", "300|500"},
                            {"ironBody", 1},
                            {"fly", "2"},
                            {"scale", "1.5"}}),
                       row({{"id", 2}, {"icon", ""}, {"flags", ""}}),
                       row({{"id", 3}, {"flags", 4}}),
                   });
    store_.loadMobData();
    const zib::MobData* m = store_.getMobData(1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->icon, "Icon/m1.png");
    EXPECT_EQ(m->iconName, "m1");
    // Each listed number is a bit position: "1,3" gives (1 << 1) + (1 << 3) = 2 + 8 = 10.
    EXPECT_EQ(m->flags, 10);
    // The empty part between two bars is kept, so later parameters hold their index, while the one
    // after the last bar is dropped.
    EXPECT_EQ(m->templateParams, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(m->templateParams2, (std::vector<std::string>{"300", "500"}));
    EXPECT_TRUE(m->ironBody);
    // "equal to 1": any other value is off.
    EXPECT_FALSE(m->fly);
    EXPECT_FLOAT_EQ(m->scale, 1.5f);
    // The row has neither of these columns, and their defaults are not zero: 1 for the factor and
    // -1 for the skin.
    EXPECT_FLOAT_EQ(m->fixedFactor, 1.0f);
    EXPECT_EQ(m->skin, -1);

    const zib::MobData* plain = store_.getMobData(2);
    ASSERT_NE(plain, nullptr);
    // An empty icon cell must stay empty and not turn into the path "Icon/.png".
    EXPECT_EQ(plain->icon, "");
    EXPECT_EQ(plain->iconName, "");
    EXPECT_EQ(plain->flags, 0);
    EXPECT_TRUE(plain->templateParams.empty());
    // A number cell is a bit list of one bit.
    EXPECT_EQ(store_.getMobData(3)->flags, 16);
}

TEST_F(UnitRecords, WhichRowsEachTableKeeps) {
    // Row order matters here: the row without an id also counts as 0, so "zero" has to come first
    // to be the one kept.
    put("MobData", {row({{"id", 0}, {"name", "zero"}}), row({{"name", "no id"}}),
                    row({{"id", 5}, {"name", "first"}}), row({{"id", 5}, {"name", "second"}})});
    put("NpcData", {row({{"id", 0}, {"name", "zero"}})});
    put("ReactorData", {row({{"id", 0}, {"type", 1}}), row({{"type", 2}}), row({{"id", 9}})});
    put("CharPropData", {row({{"id", 0}, {"hp", 1}}), row({{"id", 1}, {"hp", 2}})});
    store_.loadMobData();
    store_.loadNpcData();
    store_.loadReactorData();
    store_.loadCharProp();

    // Mobs and characters keep a row without an id, under 0 (the first one).
    ASSERT_NE(store_.getMobData(0), nullptr);
    EXPECT_EQ(store_.getMobData(0)->name, "zero");
    EXPECT_EQ(store_.getMobData(5)->name, "first");
    // The later row with a repeated id is dropped, and the log tells of it once.
    EXPECT_EQ(app_.countLog("mob 5 twice"), 1u);
    ASSERT_NE(store_.getNpcData(0), nullptr);
    EXPECT_EQ(store_.getNpcData(0)->name, "zero");
    // Scene objects and growth rows skip it.
    EXPECT_EQ(store_.getReactorData(0), nullptr);
    EXPECT_NE(store_.getReactorData(9), nullptr);
    EXPECT_EQ(store_.getCharProp(0), nullptr);
    EXPECT_NE(store_.getCharProp(1), nullptr);
    EXPECT_EQ(store_.getMobData(6), nullptr);
}

TEST_F(UnitRecords, CharacterPositions) {
    struct Case {
        eng::Value pos;
        int x, y;
    };
    // A missing part reads as 0 on its own side of the bar, and the number cell 120 reads like the
    // text "120".
    const Case cases[] = {
        {"120|340", 120, 340}, {"120", 120, 0}, {"", 0, 0}, {"|55", 0, 55}, {120, 120, 0},
    };
    std::vector<eng::ValueMap> rows;
    for (size_t i = 0; i < std::size(cases); ++i)
        rows.push_back(row({{"id", int(i + 1)}, {"pos", cases[i].pos}}));
    put("NpcData", rows);
    store_.loadNpcData();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const zib::NpcData* n = store_.getNpcData(int(i + 1));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->posX, cases[i].x) << cases[i].pos.asString();
        EXPECT_EQ(n->posY, cases[i].y) << cases[i].pos.asString();
    }
    EXPECT_EQ(app_.countLog("\"pos\" is not \"x|y\""), 0u) << "none of them has a button";
}

TEST_F(UnitRecords, AButtonsPlaceThatLacksACoordinateIsTold) {
    // Row 41 shows that a written 0 is a valid coordinate; only row 40, which has a button but no
    // second part, is reported.
    put("NpcData", {row({{"id", 40}, {"isTouch", 1}, {"pos", "120"}}),
                    row({{"id", 41}, {"isTouch", 1}, {"pos", "0|80"}}),
                    row({{"id", 42}, {"isTouch", 0}, {"pos", ""}})});
    store_.loadNpcData();
    EXPECT_EQ(app_.countLog("NPC 40's \"pos\" is not \"x|y\""), 1u);
    EXPECT_EQ(app_.countLog("NPC 41's"), 0u);
    EXPECT_EQ(app_.countLog("NPC 42's"), 0u) << "no button, no place";
    // The report does not reject the row: it loads with the missing coordinate as 0.
    EXPECT_EQ(store_.getNpcData(40)->posY, 0);
}

TEST_F(UnitRecords, GrowthRowsFillAPropertySetWithoutPower) {
    // Nearly every cell has a value of its own, so a column read into the wrong field shows up.
    // The columns "hp" and "crit" land in maxHp and crtRate, and sp sits on the record itself,
    // outside prop.
    put("CharPropData", {row({{"id", 3},
                              {"sp", 120},
                              {"atk", 40},
                              {"def", 15},
                              {"hp", 500},
                              {"crit", 7},
                              {"lidao", 1},
                              {"naili", 2},
                              {"tizhi", 3},
                              {"huixin", 4}})});
    store_.loadCharProp();
    const zib::CharProp* c = store_.getCharProp(3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sp, 120);
    EXPECT_EQ(c->prop.atk, 40);
    EXPECT_EQ(c->prop.def, 15);
    EXPECT_EQ(c->prop.maxHp, 500);
    EXPECT_EQ(c->prop.crtRate, 7);
    EXPECT_EQ(c->prop.power, 0);
    EXPECT_EQ(c->prop.lidao, 1);
    EXPECT_EQ(c->prop.naili, 2);
    EXPECT_EQ(c->prop.tizhi, 3);
    EXPECT_EQ(c->prop.huixin, 4);
}

TEST_F(UnitRecords, ScenesThatNameMissingKindsAreLoadedAndLogged) {
    put("levelData", {row({{"id", 1},
                           {"level", 1},
                           {"scene", 1},
                           {"mobs", "1101,0,0\n9999,1,0"},
                           {"specialMobs", "8888,0,0"},
                           {"npc", "7777,0,0"},
                           {"reactors", "6666,0,box"}})});
    put("MobData", {row({{"id", 1101}, {"buffId", 555}})});
    // Levels load first because the three later loads check the ids that the scenes name against
    // their own tables.
    store_.loadLevelData();
    // Drops whatever the level load logged, so the counts below belong to the later loads alone.
    app_.clearLog();
    store_.loadMobData();
    store_.loadNpcData();
    store_.loadReactorData();
    EXPECT_EQ(app_.countLog("unknown mob 9999"), 1u);
    EXPECT_EQ(app_.countLog("unknown mob 8888"), 1u);
    EXPECT_EQ(app_.countLog("unknown mob 1101"), 0u);
    EXPECT_EQ(app_.countLog("unknown character 7777"), 1u);
    EXPECT_EQ(app_.countLog("unknown object 6666"), 1u);
    EXPECT_EQ(app_.countLog("unknown buff 555"), 1u);
    // The entries stay: the battle world skips them.
    EXPECT_EQ(store_.getLevelData(1)->scenes.at(1).waves.at(0).size(), 2u);
    EXPECT_NE(store_.getMobData(1101), nullptr);
}

TEST_F(UnitRecords, BadCellsReadAsZeroAndAreLogged) {
    eng::ValueMap notARow;
    // "lots" has no number to read, the list and the dictionary are the wrong kind for their
    // columns, and "1.0" and true both convert to 1.
    put("MobData", {row({{"id", 1},
                         {"HP", "lots"},
                         {"ATK", "1.0"},
                         {"DEF", eng::ValueVector{}},
                         {"name", eng::ValueMap{}},
                         {"scale", true}})});
    // Built by hand because put takes only rows, and this table needs an entry that is plain text.
    eng::ValueMap t = table({row({{"id", 2}})});
    t.set("junk", eng::Value("not a row"));
    store_.loadTempData("NpcData.plist", t);
    store_.loadMobData();
    store_.loadNpcData();
    const zib::MobData* m = store_.getMobData(1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->HP, 0);
    EXPECT_EQ(m->ATK, 1);
    EXPECT_EQ(m->DEF, 0);
    EXPECT_EQ(m->name, "");
    EXPECT_FLOAT_EQ(m->scale, 1.0f);
    EXPECT_EQ(app_.countLog("column HP"), 1u);
    EXPECT_EQ(app_.countLog("column DEF"), 1u);
    EXPECT_EQ(app_.countLog("column name"), 1u);
    EXPECT_EQ(app_.countLog("row junk is not a dictionary"), 1u);
    // The bad entry is skipped alone; the good row beside it still loads.
    EXPECT_NE(store_.getNpcData(2), nullptr);
}
