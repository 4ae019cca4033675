// Reward draws, more cases of the equipment skill draws, and key exchanges,
// loaded from small tables into a store of their own.
#include <gtest/gtest.h>

#include <vector>

#include "data/equip_data.h"
#include "data/key_exchange_data.h"
#include "data/lotto_data.h"
#include "data/resource_manager.h"
#include "engine/testing/headless_app.h"
#include "support/record_fixtures.h"

namespace {

using recfix::row;
using recfix::table;
using zib::ResourceManager;

class EconomyRecords : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(app_.teardown(), 0); }

    void put(const char* name, const std::vector<eng::ValueMap>& rows) {
        store_.loadTempData(std::string(name) + ".plist", table(rows));
    }

    eng_testing::HeadlessApp app_;
    ResourceManager store_;
};

// A lottery row with entries (id, count, chance) from 0 on.
eng::ValueMap lottoRow(int id, int type, const std::vector<std::array<int, 3>>& entries) {
    eng::ValueMap r = row({{"id", id}, {"type", type}});
    for (size_t i = 0; i < entries.size(); ++i) {
        r.set("itemId" + std::to_string(i), entries[i][0]);
        r.set("itemNum" + std::to_string(i), entries[i][1]);
        r.set("itemChance" + std::to_string(i), entries[i][2]);
    }
    return r;
}

}  // namespace

TEST_F(EconomyRecords, LotteryEntriesAndTheirCumulativePercents) {
    eng::ValueMap gap = lottoRow(2, 2, {{200001, 1, 50}, {200002, 2, 50}});
    // Entry 3 is there, but entry 2 is not: reading stops at 2.
    gap.set("itemId3", 200004);
    gap.set("itemNum3", 1);
    gap.set("itemChance3", 10);
    eng::ValueMap partial = lottoRow(4, 1, {{200001, 3, 25}});
    // Entry 1 names an item but lacks its count: the count stops its
    // filling, so its chance stays 0.
    partial.set("itemId1", 200009);
    partial.set("itemChance1", 75);
    eng::ValueMap nullId = lottoRow(5, 1, {{200001, 1, 10}, {200002, 1, 10}});
    nullId.set("itemId1", eng::Value());
    put("LottoData", {
                         lottoRow(1, 1, {{200001, 1, 10}, {200002, 5, 30}, {200003, 1, 60}}),
                         gap,
                         lottoRow(3, 1, {{0, 0, 0}, {200001, 1, 100}}),
                         partial,
                         nullId,
                         lottoRow(1, 1, {{200009, 9, 100}}),
                         lottoRow(0, 1, {{200001, 1, 100}}),
                     });
    store_.loadLottoData();

    const zib::LottoData* l = store_.getLottoData(1);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->type, 1);
    ASSERT_EQ(l->itemCount, 3);
    EXPECT_EQ(l->items[1].itemId, 200002);
    EXPECT_EQ(l->items[1].itemNum, 5);
    EXPECT_EQ(l->items[1].itemChance, 30);
    EXPECT_FLOAT_EQ(l->items[0].percent, 10.0f);
    EXPECT_FLOAT_EQ(l->items[1].percent, 40.0f);
    EXPECT_EQ(l->items[2].percent, 100.0f);
    EXPECT_EQ(l->items[3].itemId, 0);

    struct Case {
        int id;
        int count;
    };
    for (const Case c : {Case{2, 2}, Case{4, 2}, Case{5, 1}}) {
        const zib::LottoData* d = store_.getLottoData(c.id);
        ASSERT_NE(d, nullptr) << c.id;
        EXPECT_EQ(d->itemCount, c.count) << c.id;
    }
    EXPECT_EQ(store_.getLottoData(4)->items[1].itemNum, 0);
    EXPECT_EQ(store_.getLottoData(4)->items[1].itemChance, 0);
    EXPECT_FLOAT_EQ(store_.getLottoData(4)->items[1].percent, 100.0f);
    // An empty first entry drops the draw whatever follows; id 0 is no draw.
    EXPECT_EQ(store_.getLottoData(3), nullptr);
    EXPECT_EQ(store_.getLottoData(0), nullptr);
}

TEST_F(EconomyRecords, ADrawWithoutPositiveChancesDividesByNothing) {
    put("LottoData", {lottoRow(8, 2, {{200001, 1, 0}, {200002, 1, 0}})});
    store_.loadLottoData();
    const zib::LottoData* d = store_.getLottoData(8);
    // Kept for draws that roll every entry by its own chance; its percents
    // are zeros, never the NaN of 0 / 0.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->itemCount, 2);
    EXPECT_EQ(d->items[0].percent, 0.0f);
    EXPECT_EQ(d->items[1].percent, 0.0f);
    EXPECT_EQ(app_.countLog("no positive chance"), 1u);
}

TEST_F(EconomyRecords, CumulativePercentsRiseToExactlyOneHundred) {
    // Any positive weights: non-decreasing percents whose last is 100.
    const std::vector<std::vector<int>> weights = {{1},
                                                   {1, 1, 1},
                                                   {7, 0, 3},
                                                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                                   {999999, 1},
                                                   {3, 3, 3, 3, 3, 3, 3},
                                                   // beyond single precision: the running sum
                                                   // stops short of the total
                                                   {16777217, 1}};
    for (const auto& w : weights) {
        zib::LottoData d;
        d.itemCount = static_cast<int>(w.size());
        for (size_t i = 0; i < w.size(); ++i) d.items[i] = {1, 1, w[i], 0.0f};
        ASSERT_TRUE(d.init());
        for (int i = 1; i < d.itemCount; ++i) EXPECT_LE(d.items[i - 1].percent, d.items[i].percent);
        EXPECT_EQ(d.items[d.itemCount - 1].percent, 100.0f) << w.size();
    }
}

TEST_F(EconomyRecords, EquipmentSkillDraws) {
    struct Case {
        const char* what;
        std::vector<int> chances;
        std::vector<int> skills;
        std::vector<int> wantSkills;
        std::vector<int> wantChances;
    };
    const Case cases[] = {
        {"zero chances are passed over", {0, 5, 0, 7}, {100, 101, 102, 103}, {101, 103}, {5, 12}},
        {"a zero chance with skill 0 ends", {0, 5, 0, 7}, {100, 101, 0, 103}, {101}, {5}},
        // The first column's skill is not read when its chance does not
        // count, so skill 0 there does not end the reading.
        {"the first column never ends it", {0, 4}, {0, 9}, {9}, {4}},
        {"negative chances count as none", {3, -2, 6}, {1, 2, 3}, {1, 3}, {3, 9}},
    };
    int id = 1;
    std::vector<eng::ValueMap> rows;
    for (const Case& c : cases) {
        eng::ValueMap r = row({{"id", id++}});
        for (size_t i = 0; i < c.chances.size(); ++i) {
            r.set("chance" + std::to_string(i), c.chances[i]);
            r.set("skill" + std::to_string(i), c.skills[i]);
        }
        rows.push_back(r);
    }
    // Reading stops at the first missing "chance" + i.
    rows.push_back(row({{"id", 50}, {"chance0", 2}, {"skill0", 7}, {"chance2", 5}, {"skill2", 8}}));
    put("EquipSkillLottoData", rows);
    store_.loadEquipSkillLottoData();

    id = 1;
    for (const Case& c : cases) {
        const zib::EquipSkillLottoData* d = store_.getEquipSkillLottoData(id++);
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->skills, c.wantSkills) << c.what;
        EXPECT_EQ(d->cumulative, c.wantChances) << c.what;
        EXPECT_EQ(d->total, c.wantChances.empty() ? 0 : c.wantChances.back()) << c.what;
    }
    EXPECT_EQ(store_.getEquipSkillLottoData(50)->skills, (std::vector<int>{7}));
}

TEST_F(EconomyRecords, KeyExchangesAndTheirRequiredItems) {
    put("KeyExchangeData", {
                               row({{"id", 1},
                                    {"dec", "three keys"},
                                    {"exchangeTime", 2},
                                    {"dialog", "Trade?"},
                                    {"keyNum", "3"},
                                    {"item1", "700001|3"},
                                    {"item2", ""},
                                    {"item3", "700002"}}),
                               row({{"id", 1}, {"dec", "later"}}),
                               row({{"dec", "no id"}, {"item1", "x|2"}}),
                           });
    store_.loadKeyExchangeData();
    const zib::KeyExchangeData* k = store_.getKeyExchangeDataById(1);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->dec, "three keys");
    EXPECT_EQ(k->exchangeTime, 2);
    EXPECT_EQ(k->dialog, "Trade?");
    EXPECT_EQ(k->keyNum, "3");
    // "item2" is empty and skipped; "item3" without a count needs 0.
    ASSERT_EQ(k->items.size(), 2u);
    EXPECT_EQ(k->items[0].itemId, 700001);
    EXPECT_EQ(k->items[0].count, 3);
    EXPECT_EQ(k->items[1].itemId, 700002);
    EXPECT_EQ(k->items[1].count, 0);
    // No row is skipped, not even one without an id.
    const zib::KeyExchangeData* none = store_.getKeyExchangeDataById(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->items[0].itemId, 0);
    EXPECT_EQ(none->items[0].count, 2);
}
