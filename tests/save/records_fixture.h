/*
 * Builds small content tables once per process and gives the tests a fixture around a real
 * archive. RecordsTest::SetUp loads the tables before the hero set-up runs; a test then calls
 * open() itself, because SetUp leaves the archive closed and the bags unloaded. Server time starts
 * out forgotten and changes when a test calls setServerTime. TearDown undoes the shared state,
 * since the managers and NetTime outlive a single test while the tables stay loaded for the whole
 * process.
 */
#pragma once
// Set-up of the hero-record, trial, boss-rush and bagua tests: the hero
// tests' archive (archive 1 with hero 0 selected) plus the bag manager, a
// fake server clock and the tables these rules read (loaded once into the
// process-wide content store).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../hero/hero_fixture.h"
#include "data/resource_manager.h"
#include "engine/base/value.h"
#include "items/bag_mgr.h"
#include "meta/boss_rush_manager.h"
#include "meta/trial_manager.h"
#include "platform/net_time.h"

namespace records_test {

using eng::Value;
using eng::ValueMap;

// 2026-01-01 00:00 UTC: the start of a server day (UTC+8) lies 16 h later.
inline constexpr int64_t kDay1 = 1767225600 + 16 * 3600 + 60;
// In seconds, like kDay1. kDay1 lies one minute past a server midnight, so kDay1 + kDayLength
// falls one minute into the next server day.
inline constexpr int64_t kDayLength = 86400;

// Turns a list of rows into the stored form: a map from the id as text to the row, so a row with
// id 200001 is found under "200001". Every row therefore needs an "id". The name is given without
// its ".plist" ending, which is added here.
inline void addTable(const char* name, const std::vector<ValueMap>& rows) {
    ValueMap t;
    for (const ValueMap& r : rows) t.set(r.at("id").asString(), Value(r));
    zib::ResourceManager::instance().loadTempData(std::string(name) + ".plist", t);
}

// The static flag makes each call after the first return at once, so the fixture can call this in
// every SetUp. Rows changed here are seen by all tests of the process that use RecordsTest.
inline void loadRecordTables() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    // Normal items 200001-200003; bagua pieces (below).
    addTable(
        "ItemData",
        {ValueMap{{"id", 200001}, {"name", "Herb"}, {"type", 1}, {"color", 1}, {"stack", 99}},
         ValueMap{{"id", 200002}, {"name", "Ore"}, {"type", 1}, {"color", 2}, {"stack", 99}},
         ValueMap{{"id", 200003}, {"name", "Gem dust"}, {"type", 1}, {"color", 3}, {"stack", 99}}});
    std::vector<ValueMap> gifts;
    // The amount equals the day, so a test can tell from the count which day was paid: day 5 gives
    // "200001|5". Day 2 alone has a second reward; on the other days reward2 is present but empty.
    for (int day = 1; day <= 7; ++day)
        gifts.push_back(ValueMap{{"id", day},
                                 {"reward1", "200001|" + std::to_string(day)},
                                 {"reward2", day == 2 ? "200002|1" : ""}});
    addTable("dailyGiftData", gifts);

    // Type 1 at any range, type 2 by range, type 4 at every progress, type 3
    // with nothing to draw; the others have no rows.
    addTable("MysteriousShopData", {ValueMap{{"id", 1},
                                             {"smallType", 1},
                                             {"levelProgress", ""},
                                             {"chance", 10},
                                             {"item", 200001},
                                             {"num", 3},
                                             {"gold", 100}},
                                    ValueMap{{"id", 2},
                                             {"smallType", 4},
                                             {"levelProgress", "1000|9999999"},
                                             {"chance", 10},
                                             {"item", 200002},
                                             {"num", 1},
                                             {"diamond", 5}},
                                    ValueMap{{"id", 3},
                                             {"smallType", 2},
                                             {"levelProgress", "1001|2000"},
                                             {"chance", 10},
                                             {"item", 200003},
                                             {"num", 2},
                                             {"gold", 10}},
                                    ValueMap{{"id", 4},
                                             {"smallType", 2},
                                             {"levelProgress", "2001|3000"},
                                             {"chance", 10},
                                             {"item", 200001},
                                             {"num", 9},
                                             {"gold", 10}},
                                    ValueMap{{"id", 5},
                                             {"smallType", 3},
                                             {"levelProgress", ""},
                                             {"chance", 0},
                                             {"item", 200001},
                                             {"num", 1},
                                             {"gold", 10}}});

    // Rows leave out the rate columns they do not set, so readers meet absent rates as well as a
    // rate that is present and 0 (row 3). Row 2 lists two levels in one text, and level 1003
    // stands in rows 2 and 3.
    addTable(
        "bossrushLevelData",
        {ValueMap{{"id", 1}, {"lottoLevel", "1001"}, {"rate1", 1}, {"rate2", 1}, {"crys", 10.0}},
         ValueMap{{"id", 2}, {"lottoLevel", "1002|1003"}, {"rate3", 1}, {"crys", 20.0}},
         ValueMap{{"id", 3}, {"lottoLevel", "1003"}, {"rate1", 0}, {"crys", 30.0}},
         ValueMap{{"id", 4}, {"lottoLevel", "1004"}, {"rate4", 1}, {"crys", 40.0}},
         ValueMap{{"id", 5}, {"lottoLevel", "1005"}, {"rate5", 1}, {"crys", 50.0}}});
    std::vector<ValueMap> colours;
    // Each rate grows by its own step, so a mixed-up column shows in the result. Colour 3 gives
    // attack 1.3, defence 1.0, hit points 2.5 and crystals 1.75.
    for (int c = 1; c <= 5; ++c)
        colours.push_back(ValueMap{{"id", c},
                                   {"atkRate", 1.0 + 0.1 * c},
                                   {"defRate", 1.0},
                                   {"hpRate", 1.0 + 0.5 * c},
                                   {"crysRate", 1.0 + 0.25 * c}});
    addTable("bossrushColorData", colours);
    std::vector<ValueMap> rates;
    // Only 1, 2 and 100 have rows, which leaves a gap from 3 to 99. Row 100 gives the round
    // factors 2, 3, 4 and 5 for attack, defence, hit points and crystals.
    for (int lv : {1, 2, 100})
        rates.push_back(ValueMap{{"id", lv},
                                 {"atkRate", 1.0 + 0.01 * lv},
                                 {"defRate", 1.0 + 0.02 * lv},
                                 {"hpRate", 1.0 + 0.03 * lv},
                                 {"crysRate", 1.0 + 0.04 * lv}});
    addTable("bossrushRateData", rates);

    // Bagua pieces: 600101-600108 colour 4 of title 1 at positions 1-8,
    // 600109 colour 2 and 600110 colour 5 at position 1, 600201/600202 of
    // title 2; 600108 draws its second and third property from lotteries 1-3.
    std::vector<ValueMap> pieces;
    // Appends to pieces by reference, so every call must come before the addTable call that stores
    // the list. The third part of baseProp repeats the colour: colour 4 gives "1|10|4".
    auto piece = [&](int id, int type, int pos, int colour, int lotto, int gold) {
        pieces.push_back(ValueMap{{"id", id},
                                  {"name", "Piece " + std::to_string(id)},
                                  {"type", type},
                                  {"position", pos},
                                  {"color", colour},
                                  {"propLotto1", lotto},
                                  {"baseProp", "1|10|" + std::to_string(colour)},
                                  {"sellGold", gold}});
    };
    // Position 3 gives piece 600103. Position 8 alone names lottery 4, an id that has no row of
    // its own in PropLottoData, whose rows are 1-3 and 5-9.
    for (int pos = 1; pos <= 8; ++pos) piece(600100 + pos, 1, pos, 4, pos == 8 ? 4 : 1, 50);
    piece(600109, 1, 1, 2, 1, 20);
    // Colour 5 at position 2, the place that 600102 holds with colour 4.
    piece(600110, 1, 2, 5, 1, 90);
    // Sells for 0 gold, the one piece here without a price.
    piece(600111, 1, 3, 1, 1, 0);
    piece(600201, 2, 1, 5, 9, 70);
    piece(600202, 2, 2, 3, 1, 30);
    addTable("EightDiagramsData", pieces);
    // Row 1 mixes chances 3, 0 and 1 over real ranges. Rows 2 and 5-9 have ranges with equal ends,
    // such as "9-9", so a value taken from them is known beforehand.
    addTable("PropLottoData", {ValueMap{{"id", 1},
                                        {"prop1", "1|10-20|3"},
                                        {"chance1", 3},
                                        {"prop2", "2|1-1|1"},
                                        {"chance2", 0},
                                        {"prop3", "3|40-60|4"},
                                        {"chance3", 1}},
                               ValueMap{{"id", 2}, {"prop1", "2|5-5|2"}, {"chance1", 1}},
                               ValueMap{{"id", 3}, {"prop1", "4|2-3|5"}, {"chance1", 1}},
                               ValueMap{{"id", 5}, {"prop1", "1|1-1|1"}, {"chance1", 0}},
                               ValueMap{{"id", 6}, {"prop1", "1|6-6|1"}, {"chance1", 1}},
                               ValueMap{{"id", 7}, {"prop1", "1|7-7|1"}, {"chance1", 1}},
                               ValueMap{{"id", 8}, {"prop1", "1|8-8|1"}, {"chance1", 1}},
                               ValueMap{{"id", 9}, {"prop1", "2|9-9|5"}, {"chance1", 1}}});
    // A blessing running half an hour; chapter 1 rewards attack and hit points.
    addTable("BuffData", {ValueMap{{"id", 9001}, {"lastTime", 1800.0}},
                          ValueMap{{"id", 9002}, {"lastTime", 600.0}}});
    // Runs after the BuffData rows are in the store; loadLevelDescData below follows its table in
    // the same way.
    zib::ResourceManager::instance().loadBuffData();
    addTable("ChapterRewardData",
             {ValueMap{{"id", 1}, {"good1", 3}, {"reward1", "1|20"}, {"reward2", "3|150"}}});
    // Chapter 1 holds levels 1001 and 1002.
    addTable("levelDescData", {ValueMap{{"id", 1001}, {"chapter", 1}, {"type", 1}},
                               ValueMap{{"id", 1002}, {"chapter", 1}, {"type", 1}}});
    zib::ResourceManager::instance().loadLevelDescData();
    // Suit 1001 fills three steps and 1002 just the first, so code reading suit2 and suit3 also
    // meets a row without them.
    addTable("eightDiagramsSuitData",
             {ValueMap{{"id", 1001}, {"suit1", "1|100"}, {"suit2", "2|50"}, {"suit3", "3|500"}},
              ValueMap{{"id", 1002}, {"suit1", "1|1000"}}});
}

class RecordsTest : public hero_test::HeroTest {
protected:
    void SetUp() override {
        // First: the store keeps the first table of a name, and these item
        // rows extend the hero tests' one.
        loadRecordTables();
        // The base set-up comes second, so its own item table no longer replaces the longer one
        // loaded above.
        HeroTest::SetUp();
        zib::NetTime::forget();
    }

    void TearDown() override {
        // The archive is closed while the managers still exist, and the base tear-down runs last,
        // mirroring SetUp. The managers are single instances, so one left alive would carry its
        // state into the next test.
        closeArchive();
        zib::BagMgr::destroyInstance();
        zib::BossRushManager::destroyInstance();
        zib::TrialManager::destroyInstance();
        zib::NetTime::forget();
        HeroTest::TearDown();
    }

    // The archive as the game opens it, with the bags loaded.
    void open() {
        // A failed ASSERT leaves open() but not the calling test; the bags are then not
        // initialised and the test goes on.
        ASSERT_TRUE(openArchive());
        zib::BagMgr::instance()->init();
    }

    // Destroying the bag manager makes the next instance() start anew, so what a test sees
    // afterwards came through the archive and not from memory. The trial and boss-rush managers
    // are kept.
    void reopenAll() {
        closeArchive();
        zib::BagMgr::destroyInstance();
        open();
    }

    // The server's answer: time t now (0 forgets it).
    void setServerTime(int64_t t) {
        // The two fields belong together: serverTime holds for the monotonic moment in startClock.
        // Setting one without the other would leave the time paired with an older moment.
        zib::NetTime::serverTime = t;
        zib::NetTime::startClock = app_->clock().monotonicMillis();
    }

    // Gives 0 both when no bag takes this id and when the bag holds none of it.
    int itemCount(int id) {
        zib::SlotList* bag = zib::BagMgr::instance()->bagOfId(id);
        return bag ? bag->getItemNum(id) : 0;
    }
};

}  // namespace records_test
