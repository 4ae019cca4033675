/*
 * Fills the process-wide content store with small template tables, so that the item code under
 * test finds rows with known numbers. Rows are built as value maps, gathered into tables keyed by
 * id and handed over under the plist names the game code looks up. The tables refer to one another
 * by id: equipment names its skill draws, and gems name their experience curve. The draws and
 * curves are prepared last, from rows that must already be in the store.
 */
#include "item_tables.h"

#include <string>
#include <vector>

#include "data/resource_manager.h"
#include "engine/base/value.h"

namespace bagtest {

namespace {

using eng::Value;
using eng::ValueMap;

// The key is the id as text, while the row keeps its number. A row without "id" cannot be placed,
// so each one needs it.
ValueMap table(const std::vector<ValueMap>& rows) {
    ValueMap t;
    for (const ValueMap& r : rows) t.set(r.at("id").asString(), Value(r));
    return t;
}

// The extra columns are set last, so one of them could replace a common column such as "icon".
// That column is the item's own id by default.
ValueMap item(int id, const char* name, int type, int color, std::vector<ValueMap::Entry> extra) {
    ValueMap r{{"id", id}, {"name", name}, {"type", type}, {"color", color}, {"icon", id}};
    for (auto& [k, v] : extra) r.set(k, v);
    return r;
}

ValueMap lang(int id, const char* text) {
    return ValueMap{{"id", id}, {"name", text}};
}

}  // namespace

void installItemTables() {
    // The flag is static, so later calls return at once and each fixture can call this without
    // checking. Rows cannot be varied per test; a new case needs a row of its own here.
    static bool done = false;
    if (done) return;
    done = true;
    zib::ResourceManager& store = zib::ResourceManager::instance();

    store.loadTempData(
        "ItemData.plist",
        table({
            item(200001, "Herb", 1, 1, {{"stack", 10}, {"sellGold", 5}}),
            item(200002, "Ore", 1, 3, {{"stack", 99}, {"sellGold", 7}}),
            item(200003, "Pearl", 1, 4, {{"stack", 5}, {"sellGold", 50}}),
            item(200004, "Carp", 17, 2, {{"stack", 20}, {"sellGold", 3}}),
            item(200005, "Gold pouch", 2, 1, {{"stack", 10}, {"isUse", 1}}),
            item(200006, "Broken", 1, 1, {{"stack", 0}, {"sellGold", 1}}),
            item(200007, "Keepsake", 1, 1, {{"stack", 10}}),
            item(200008, "Scroll", 15, 2, {{"stack", 10}, {"sellGold", 2}, {"quality", 5}}),
        }));
    // The skillLotto columns hold row ids of the draw table and not skills. The sword uses 9001
    // twice to show that two places may share a draw, and "Odd" has a colour and type beyond the
    // usual ones on purpose.
    store.loadTempData(
        "EquipData.plist",
        table({
            item(100001, "Sword", 1, 3,
                 {{"atk", 30},
                  {"strengthAtk", 3},
                  {"sellGold", 100},
                  {"skillLotto1", 9001},
                  {"skillLotto2", 9002},
                  {"skillLotto3", 9001}}),
            item(100002, "Old sword", 1, 2, {{"atk", 10}, {"sellGold", 20}, {"skillLotto1", 0}}),
            item(100003, "Cap", 2, 1, {{"def", 4}, {"sellGold", 8}, {"skillLotto1", 9002}}),
            item(100004, "Odd", 8, 7, {}),
        }));
    // "strengthExpRequire" is the id of a row in the curve table. Ruby and Shard share curve 1 and
    // differ in starting experience, 10 against 0.
    store.loadTempData("DiamondData.plist",
                       table({
                           item(300001, "Ruby", 1, 2,
                                {{"atk", 5},
                                 {"crit", 1},
                                 {"strengthAtkAdd", 2},
                                 {"strengthCritAdd", 1},
                                 {"exp", 10},
                                 {"strengthExpRequire", 1},
                                 {"sellGold", 30}}),
                           item(300002, "Shard", 1, 1, {{"exp", 0}, {"strengthExpRequire", 1}}),
                       }));
    store.loadTempData(
        "MagicItemData.plist",
        table({
            item(400001, "Red potion", 1, 1, {{"stack", 10}, {"maxTake", 5}, {"sellGold", 4}}),
            item(400002, "Blue potion", 2, 2, {{"stack", 10}, {"maxTake", 3}}),
            item(400003, "Green potion", 1, 1, {{"stack", 10}, {"maxTake", 5}}),
            item(400004, "Gold potion", 1, 1, {{"stack", 10}, {"maxTake", 5}}),
            item(400005, "Black potion", 1, 1, {{"stack", 10}, {"maxTake", 5}}),
        }));
    store.loadTempData("SpecialItemData.plist",
                       table({item(700001, "Talisman", 1, 4, {{"value", "1|10,3|25"}})}));
    store.loadTempData("EightDiagramsData.plist",
                       table({item(600001, "Qian", 1, 3, {{"position", 1}})}));
    // Chances are weights that are added up in column order. For 9001 the total is 12: 0 to 4 give
    // 2001 and 5 to 11 give 2002, while 1999 has weight 0 and cannot come up.
    store.loadTempData("EquipSkillLottoData.plist",
                       table({
                           ValueMap{{"id", 9001},
                                    {"chance0", 0},
                                    {"skill0", 1999},
                                    {"chance1", 5},
                                    {"skill1", 2001},
                                    {"chance2", 7},
                                    {"skill2", 2002}},
                           ValueMap{{"id", 9002}, {"chance0", 4}, {"skill0", 2101}},
                       }));
    // Each column is the cost of one step up, and the thresholds are their sums. Three costs make
    // four levels, because level 1 costs nothing.
    store.loadTempData("DiamondStrengthExpData.plist",
                       table({ValueMap{{"id", 1}, {"lv1", 100}, {"lv2", 150}, {"lv3", 200}}}));
    store.loadTempData("LangData.plist", table({
                                             lang(21, "Weapon"),
                                             lang(22, "Helmet"),
                                             lang(27, "Item"),
                                             lang(98, "Pet"),
                                             lang(142, "Green"),
                                             lang(147, "Any job"),
                                             lang(210, "Sold for {num} gold (|0|)"),
                                             lang(509, "The bar is full"),
                                             lang(546, "The gems went back to the bag"),
                                             lang(600, "Got {name} x{num}"),
                                         }));
    // Both calls read tables loaded above, so they have to stay behind the loadTempData calls.
    store.loadEquipSkillLottoData();
    store.loadDiamondStrengthData();
}

}  // namespace bagtest
