// The weapon-skill draws and gem experience curves, from small tables and
// from the demo content, whose item tables must refer only to what exists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/equip_data.h"
#include "data/lotto_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/testing/headless_app.h"
#include "support/record_fixtures.h"
#include "util/utils.h"

namespace {

using recfix::row;
using recfix::table;
using zib::ResourceManager;

// Turns small in-memory tables into skill draws and gem experience curves, then follows the ids in
// the demo package from raw rows to the records they name. The fixture tests store rows with
// loadTempData, run the matching load call and read the records back by id, so the rows have to be
// in the store before that call. The demo test fills a store from a package instead and walks its
// tables with a TemplateReader on the same store. In both, a teardown result other than 0 fails
// the test.
class EquipRecords : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(app_.teardown(), 0); }

    // Declared before store_, so it is built first and destroyed last. TearDown has called
    // teardown() by then, while store_ was still alive.
    eng_testing::HeadlessApp app_;
    ResourceManager store_;
};

TEST_F(EquipRecords, SkillDrawsKeepPositiveChancesWithRunningTotals) {
    // Rows are given in table order, which matters for the last one: it repeats id 1 and must lose
    // to the first row.
    store_.loadTempData(
        "EquipSkillLottoData.plist",
        table({
            row({{"id", 1},
                 {"chance0", 0},
                 {"skill0", 100},
                 {"chance1", 5},
                 {"skill1", 101},
                 {"chance2", 0},
                 {"skill2", 102},
                 {"chance3", 7},
                 {"skill3", 103}}),
            // A chance of 0 with no skill ends the list.
            row({{"id", 2},
                 {"chance0", 0},
                 {"skill0", 100},
                 {"chance1", 5},
                 {"skill1", 101},
                 {"chance2", 0},
                 {"skill2", 0},
                 {"chance3", 7},
                 {"skill3", 103}}),
            // The first chance counts when it is positive.
            row({{"id", 3}, {"chance0", 4}, {"skill0", 300}, {"chance2", 9}, {"skill2", 302}}),
            row({{"id", 0}, {"chance0", 4}, {"skill0", 1}}),
            row({{"id", 1}, {"chance0", 8}, {"skill0", 999}}),
        }));
    store_.loadEquipSkillLottoData();

    // Chances 0, 5, 0, 7 leave skills 101 and 103. The running totals are 5 and 5 + 7 = 12, and
    // the last of them equals total. Skills 100 and 102 drop out for their chance of 0, but a
    // named skill lets the reading go on.
    const zib::EquipSkillLottoData* a = store_.getEquipSkillLottoData(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->skills, (std::vector<int>{101, 103}));  // the first row of id 1 stays
    EXPECT_EQ(a->cumulative, (std::vector<int>{5, 12}));
    EXPECT_EQ(a->total, 12);
    // Column 2 has neither chance nor skill, so the 7 in column 3 is not reached and the total
    // stays 5.
    const zib::EquipSkillLottoData* b = store_.getEquipSkillLottoData(2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->skills, (std::vector<int>{101}));
    EXPECT_EQ(b->total, 5);
    const zib::EquipSkillLottoData* c = store_.getEquipSkillLottoData(3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->skills, (std::vector<int>{300}));  // "chance1" is missing: the reading ends
    // Id 0 gives no record, although its row holds a positive chance and a skill.
    EXPECT_EQ(store_.getEquipSkillLottoData(0), nullptr);
}

TEST_F(EquipRecords, GemCurvesAreRunningSumsUntilAColumnIsMissing) {
    store_.loadTempData("DiamondStrengthExpData.plist",
                        table({
                            row({{"id", 1}, {"lv1", 100}, {"lv2", 150}, {"lv3", 200}}),
                            row({{"id", 2}, {"lv1", 10}, {"lv3", 30}}),
                            row({{"id", 3}, {"lv1", 2000000000}, {"lv2", 2000000000}}),
                        }));
    // Each level adds its own column to the sum so far: 100, then 100 + 150 = 250, then 250 + 200
    // = 450.
    store_.loadDiamondStrengthData();
    ASSERT_NE(store_.getDiamondStrengthData(1), nullptr);
    EXPECT_EQ(store_.getDiamondStrengthData(1)->exps, (std::vector<int>{100, 250, 450}));
    // Without "lv2" the curve stops after one entry. The 30 in "lv3" is not moved down to level 2.
    EXPECT_EQ(store_.getDiamondStrengthData(2)->exps, (std::vector<int>{10}));
    // A total past the int range stays at its largest value.
    EXPECT_EQ(store_.getDiamondStrengthData(3)->exps, (std::vector<int>{2000000000, 2147483647}));
}

TEST(DemoItems, ItemTablesReferOnlyToWhatExists) {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    // The paths have to be set before the package is loaded, since it is looked up by name through
    // them.
    app.engine().files().setSearchPaths(recfix::searchPaths());
    {
        // This scope destroys the reader and the store before teardown() runs below.
        ResourceManager store;
        // Stops here when nothing was loaded, since the loops below would pass on empty tables
        // without checking a row.
        ASSERT_GT(recfix::loadPackageTables("temp.zib", store), 0u);
        store.loadEquipSkillLottoData();
        store.loadDiamondStrengthData();
        store.loadLottoData();
        // The reader serves raw rows from the same store that holds the built records, so it is
        // declared after the store and goes first.
        zib::TemplateReader reader(store);

        // Each table holds ids of its own kind only.
        const struct {
            const char* table;
            int first, last;
        } kinds[] = {
            {"EquipData", 100000, 199999},       {"ItemData", 200000, 299999},
            {"DiamondData", 300000, 399999},     {"MagicItemData", 400000, 499999},
            {"SpecialItemData", 700000, 799999},
        };
        // Both bounds are inclusive: 100000 and 199999 are valid equipment ids, 200000 is not.
        for (const auto& k : kinds) {
            const std::vector<int> ids = reader.getSortedTemplateId(k.table);
            EXPECT_FALSE(ids.empty()) << k.table;
            for (int id : ids) {
                EXPECT_GE(id, k.first) << k.table;
                EXPECT_LE(id, k.last) << k.table;
            }
        }

        for (const auto& [key, value] : reader.getTemplateByFileName("EquipData")) {
            const eng::ValueMap& r = value.asValueMap();
            const int type = r.at("type").asInt();
            EXPECT_TRUE(type >= 1 && type <= 6) << key;
            for (int k = 1; k <= 3; ++k) {
                // find() lets a row leave the column out, while at() above demands that "type"
                // exists. A missing column and a 0 both mean no draw in that slot.
                const eng::Value* lotto = r.find("skillLotto" + std::to_string(k));
                if (!lotto || lotto->asInt() == 0) continue;
                const zib::EquipSkillLottoData* draw = store.getEquipSkillLottoData(lotto->asInt());
                // An assertion, because draw is dereferenced right after it.
                ASSERT_NE(draw, nullptr) << key << " skillLotto" << k;
                EXPECT_GT(draw->total, 0);
                // A skill id exists when its row in "SkillData" is not empty.
                for (int skill : draw->skills)
                    EXPECT_FALSE(reader.getTemplateById("SkillData", std::to_string(skill)).empty())
                        << "draw " << draw->id << " skill " << skill;
            }
        }
        for (const auto& [key, value] : reader.getTemplateByFileName("DiamondData")) {
            const int curve = value.asValueMap().at("strengthExpRequire").asInt();
            const zib::DiamondStrengthData* d = store.getDiamondStrengthData(curve);
            ASSERT_NE(d, nullptr) << key;
            // A curve whose row lacks "lv1" would still be a record but hold no level, so finding
            // the record is not enough.
            EXPECT_FALSE(d->exps.empty()) << key;
        }
        for (const auto& [key, value] : reader.getTemplateByFileName("MagicItemData")) {
            EXPECT_GE(value.asValueMap().at("maxTake").asInt(), 1) << key;
            EXPECT_GE(value.asValueMap().at("stack").asInt(), 1) << key;
        }
        for (const auto& [key, value] : reader.getTemplateByFileName("ItemData"))
            EXPECT_GE(value.asValueMap().at("stack").asInt(), 1) << key;

        // Every draw gives items of the item table or, for the treasure
        // boxes' suit pieces, of the equipment table, or bagua pieces of the
        // piece table (the town's peddler, the tower sweep); decomposing equipment
        // and the baits' catches name draws that exist. Draw 136 is the
        // bad-input fixture of a reward no bag takes.
        constexpr int kNoItemDraw = 136;
        const eng::ValueMap& draws = reader.getTemplateByFileName("LottoData");
        EXPECT_FALSE(draws.empty());
        for (const auto& [key, value] : draws) {
            // The record is looked up by the row's "id" column; key serves only to name the row in
            // a failure.
            const zib::LottoData* draw = store.getLottoData(value.asValueMap().at("id").asInt());
            ASSERT_NE(draw, nullptr) << "draw " << key;
            // Skipped after the null check, so this draw must still load; only its items go
            // unchecked.
            if (draw->id == kNoItemDraw) continue;
            for (int i = 0; i < draw->itemCount; ++i) {
                const int item = draw->items[i].itemId;
                const std::string id = std::to_string(item);
                // Fails only when the id is missing from all three tables at once. One table that
                // knows the item is enough.
                EXPECT_FALSE(reader.getTemplateById("ItemData", id).empty() &&
                             reader.getTemplateById("EquipData", id).empty() &&
                             reader.getTemplateById("EightDiagramsData", id).empty())
                    << "draw " << key << " item " << item;
            }
        }
        // Takes the id as text because both users below read it from a text cell or list.
        auto drawExists = [&](const std::string& id) {
            return store.getLottoData(zib::to_int(id)) != nullptr;
        };
        for (const auto& [key, value] : reader.getTemplateByFileName("EquipData")) {
            const std::string list = value.asValueMap().at("decompose").asString();
            EXPECT_FALSE(list.empty()) << key << " decomposes into nothing";
            std::vector<std::string> ids;
            // The cell lists draw ids separated by '|', so "5|6" would check draws 5 and 6.
            zib::strsplit(list, '|', ids);
            for (const std::string& id : ids) EXPECT_TRUE(drawExists(id)) << key << " draw " << id;
        }
        for (const auto& [key, value] : reader.getTemplateByFileName("BaitData"))
            EXPECT_TRUE(drawExists(value.asValueMap().at("fishLotto").asString()))
                << "bait " << key;
    }
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
