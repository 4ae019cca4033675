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
#include "platform/net_time.h"
#include "save/bag_mgr.h"
#include "save/boss_rush_manager.h"
#include "save/trial_manager.h"

namespace records_test {

using eng::Value;
using eng::ValueMap;

// 2026-01-01 00:00 UTC: the start of a server day (UTC+8) lies 16 h later.
inline constexpr int64_t kDay1 = 1767225600 + 16 * 3600 + 60;
inline constexpr int64_t kDayLength = 86400;

inline void addTable(const char* name, const std::vector<ValueMap>& rows) {
    ValueMap t;
    for (const ValueMap& r : rows) t.set(r.at("id").asString(), Value(r));
    zib::ResourceManager::instance().loadTempData(std::string(name) + ".plist", t);
}

inline void loadRecordTables() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    // Normal items 200001-200003; bagua pieces (below).
    addTable("ItemData",
             {ValueMap{{"id", 200001}, {"name", "Herb"}, {"type", 1}, {"color", 1}},
              ValueMap{{"id", 200002}, {"name", "Ore"}, {"type", 1}, {"color", 2}},
              ValueMap{{"id", 200003}, {"name", "Gem dust"}, {"type", 1}, {"color", 3}}});
    std::vector<ValueMap> gifts;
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

    addTable(
        "bossrushLevelData",
        {ValueMap{{"id", 1}, {"lottoLevel", "1001"}, {"rate1", 1}, {"rate2", 1}, {"crys", 10.0}},
         ValueMap{{"id", 2}, {"lottoLevel", "1002|1003"}, {"rate3", 1}, {"crys", 20.0}},
         ValueMap{{"id", 3}, {"lottoLevel", "1003"}, {"rate1", 0}, {"crys", 30.0}},
         ValueMap{{"id", 4}, {"lottoLevel", "1004"}, {"rate4", 1}, {"crys", 40.0}},
         ValueMap{{"id", 5}, {"lottoLevel", "1005"}, {"rate5", 1}, {"crys", 50.0}}});
    std::vector<ValueMap> colours;
    for (int c = 1; c <= 5; ++c)
        colours.push_back(ValueMap{{"id", c},
                                   {"atkRate", 1.0 + 0.1 * c},
                                   {"defRate", 1.0},
                                   {"hpRate", 1.0 + 0.5 * c},
                                   {"crysRate", 1.0 + 0.25 * c}});
    addTable("bossrushColorData", colours);
    std::vector<ValueMap> rates;
    for (int lv : {1, 2, 100})
        rates.push_back(ValueMap{{"id", lv},
                                 {"atkRate", 1.0 + 0.01 * lv},
                                 {"defRate", 1.0 + 0.02 * lv},
                                 {"hpRate", 1.0 + 0.03 * lv},
                                 {"crysRate", 1.0 + 0.04 * lv}});
    addTable("bossrushRateData", rates);
}

class RecordsTest : public hero_test::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        loadRecordTables();
        zib::NetTime::forget();
    }

    void TearDown() override {
        closeArchive();
        zib::BagMgr::destroyInstance();
        zib::BossRushManager::destroyInstance();
        zib::TrialManager::destroyInstance();
        zib::NetTime::forget();
        HeroTest::TearDown();
    }

    // The archive as the game opens it, with the bags loaded.
    void open() {
        ASSERT_TRUE(openArchive());
        zib::BagMgr::instance()->init();
    }

    void reopenAll() {
        closeArchive();
        zib::BagMgr::destroyInstance();
        open();
    }

    // The server's answer: time t now (0 forgets it).
    void setServerTime(int64_t t) {
        zib::NetTime::serverTime = t;
        zib::NetTime::startClock = app_->clock().monotonicMillis();
    }

    int itemCount(int id) {
        zib::SlotList* bag = zib::BagMgr::instance()->bagOfId(id);
        return bag ? bag->getItemNum(id) : 0;
    }
};

}  // namespace records_test
