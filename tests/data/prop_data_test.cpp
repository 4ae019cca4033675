/*
 * Checks the arithmetic, key lookup and display names of a set of combat attributes. Four base
 * values and four kinds of points feed a derived power: calculate() first adds the points to the
 * base values and then computes power from the result. Sums and scaled copies start without a
 * power, so it has to be calculated afterwards. Most tests use values of their own, while the last
 * one goes through the process-wide resource store.
 */
#include "data/prop_data.h"

#include <gtest/gtest.h>

#include <climits>

#include "data/resource_manager.h"
#include "engine/base/value.h"

namespace {

using zib::PropData;

TEST(PropData, CalculateAppliesThePointsAndDerivesPower) {
    PropData a;
    a.lidao = 1;
    // One lidao adds 12 atk, and atk counts twice in power: 2 * 12 = 24.
    EXPECT_EQ(a.calculate(), 24);
    EXPECT_EQ(a.atk, 12);
    EXPECT_EQ(a.lidao, 1);  // the points stay

    PropData b;
    b.atk = 10;
    b.def = 5;
    b.maxHp = 100;
    b.crtRate = 2;
    // def weighs twice as much as atk, and each crtRate is worth 20: 2 * (10 + 2 * 5) + 100 + 20 *
    // 2 = 180.
    EXPECT_EQ(b.calculate(), 2 * (10 + 10) + 100 + 40);

    PropData c;
    c.atk = 1;
    c.def = 2;
    c.maxHp = 3;
    c.crtRate = 4;
    c.lidao = 1;
    c.naili = 2;
    c.tizhi = 3;
    c.huixin = 4;
    // atk 13, def 14, maxHp 93, crtRate 8: power = 2 * (13 + 28) + 93 + 160.
    EXPECT_EQ(c.calculate(), 335);
    EXPECT_EQ(c.def, 14);
    EXPECT_EQ(c.maxHp, 93);
    EXPECT_EQ(c.crtRate, 8);
    // Not idempotent: a second call applies the points again.
    c.calculate();
    // 13 from the first call plus another 12 for the same lidao.
    EXPECT_EQ(c.atk, 25);
}

TEST(PropData, SumAndScaleLeavePowerOutAndPlusEqualsKeepsTheLeftPower) {
    PropData a;
    a.atk = 1;
    a.huixin = 2;
    a.power = 50;
    PropData b;
    b.atk = 10;
    b.huixin = 20;
    b.power = 70;

    PropData sum = a + b;
    EXPECT_EQ(sum.atk, 11);
    EXPECT_EQ(sum.huixin, 22);
    // Neither 50 + 70 nor a fresh result: the sum leaves power at 0.
    EXPECT_EQ(sum.power, 0);

    PropData scaled = b * 3;
    EXPECT_EQ(scaled.atk, 30);
    EXPECT_EQ(scaled.huixin, 60);
    EXPECT_EQ(scaled.power, 0);

    a += b;
    EXPECT_EQ(a.atk, 11);
    // The old power stays although atk has changed, so it is out of date until the next
    // calculate().
    EXPECT_EQ(a.power, 50);
}

// Results beyond the int range stop at its ends instead of wrapping around.
TEST(PropData, ArithmeticStaysInsideThirtyTwoBits) {
    PropData a;
    a.maxHp = INT_MAX;
    a.def = INT_MIN;
    PropData b;
    b.maxHp = 1;
    b.def = -1;
    PropData sum = a + b;
    EXPECT_EQ(sum.maxHp, INT_MAX);
    EXPECT_EQ(sum.def, INT_MIN);
    EXPECT_EQ((a * 2).maxHp, INT_MAX);
    a.tizhi = INT_MAX;
    // The exact total is -6442450945. It must be clamped at the end only: clamping the def term
    // first would give INT_MIN + INT_MAX = -1.
    EXPECT_EQ(a.calculate(), INT_MIN);  // 2 * (0 + 2 * INT_MIN) + INT_MAX clamps low
}

TEST(PropData, KeysSelectFieldsAndAnyOtherKeySelectsPower) {
    PropData p;
    const char* keys[] = {"atk", "def", "maxHp", "crtRate", "lidao", "naili", "tizhi", "huixin"};
    int v = 1;
    // A different value for each key, so that two swapped fields would be noticed.
    for (const char* k : keys) p[k] = v++;
    EXPECT_EQ(p.atk, 1);
    EXPECT_EQ(p.def, 2);
    EXPECT_EQ(p.maxHp, 3);
    EXPECT_EQ(p.crtRate, 4);
    EXPECT_EQ(p.lidao, 5);
    EXPECT_EQ(p.naili, 6);
    EXPECT_EQ(p.tizhi, 7);
    EXPECT_EQ(p.huixin, 8);
    EXPECT_EQ(p.power, 0);
    // A mistyped key is therefore not harmless: writing through it overwrites power.
    p["hp"] = 99;  // "hp" names no field: it selects power
    EXPECT_EQ(p.power, 99);
    const PropData& cp = p;
    EXPECT_EQ(cp["power"], 99);
    EXPECT_EQ(cp["crit"], 99);
    EXPECT_EQ(cp["naili"], 6);
}

TEST(PropData, IndexesAndDisplayNamesFollowTheirTables) {
    const char* byIndex[] = {"",      "atk",   "def",   "maxHp",  "crtRate",
                             "lidao", "naili", "tizhi", "huixin", ""};
    // Index 0 and 9 lie just outside the eight keys and give an empty string, as does -1 below.
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(PropData::getPropKey(i), byIndex[i]) << i;
    EXPECT_EQ(PropData::getPropKey(-1), "");
    EXPECT_EQ(PropData::PROP_KEY_WITH_ID.size(), 8u);

    struct Case {
        const char* key;
        int id;
    };
    // "hp" and "crit" are accepted here as second names of maxHp and crtRate, unlike in the
    // subscript operator, where they select power. Unknown keys give 0.
    const Case names[] = {
        {"atk", 104},   {"def", 105},  {"maxHp", 106}, {"hp", 106},    {"crtRate", 107},
        {"crit", 107},  {"lidao", 99}, {"naili", 100}, {"tizhi", 101}, {"huixin", 102},
        {"power", 103}, {"speed", 0},  {"", 0},
    };
    for (const Case& c : names) EXPECT_EQ(PropData::getPropLangId(c.key), c.id) << c.key;
    EXPECT_EQ(PropData::getPropName("speed"), "");
}

TEST(PropData, DisplayNamesComeFromTheLanguageTable) {
    // The store is process-wide: a table of our own under the language
    // table's name, read through the shared template reader.
    eng::ValueMap lang;
    // Rows are keyed by the id as text, with the same id repeated as a number inside the row.
    for (auto [id, name] : {std::pair{104, "Attack"}, {105, "Defence"}, {99, "Strength"}}) {
        lang.set(std::to_string(id), eng::ValueMap{{"id", id}, {"name", name}});
    }
    zib::ResourceManager::instance().loadTempData("LangData.plist", lang);
    const eng::ValueMap& stored = zib::ResourceManager::instance().getTempData("LangData.plist");
    // The expected names are read back from the store instead of being repeated as literals.
    auto nameOf = [&](const char* id) { return stored.at(id).asValueMap().at("name").asString(); };
    EXPECT_EQ(PropData::getPropName("atk"), nameOf("104"));
    EXPECT_EQ(PropData::getPropName("def"), nameOf("105"));
    EXPECT_EQ(PropData::getPropName("lidao"), nameOf("99"));
    // Guards the comparisons above, which two empty strings would also pass.
    EXPECT_FALSE(PropData::getPropName("atk").empty());
    EXPECT_EQ(PropData::getPropName("speed"), "");
}

}  // namespace
