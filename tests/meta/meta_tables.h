#pragma once
// The item, lottery and fishing rows that the gift, chivalry, fishing,
// item-use and reward tests of this program share. The content store is one
// per process and keeps the first table of a name, so every test installs the
// same rows through here.
#include <array>
#include <initializer_list>
#include <string>

#include "data/resource_manager.h"
#include "engine/base/value.h"

namespace save_test {

inline eng::Value itemRow(int id, const char* name, int type, int value = 0, int score = 0,
                          int isUse = 0) {
    return eng::Value(eng::ValueMap{{"id", id},
                                    {"name", name},
                                    {"type", type},
                                    {"value", value},
                                    {"score", score},
                                    {"isUse", isUse},
                                    {"stack", 99}});
}

// 200001 a herb, 200002 ore, 200003 a fish (value 12, score 40), 200005 a
// treasure map, 200004 a bait item of bait template 1001 and 200006 a gold
// pouch, both used on pick-up, 200007 a box of lottery table 90 and 200008 one
// of table 95; magic items 400001 (hp 30 %), 400101 (power 30 %), 400105
// (both); equipment 100001, a sword that decomposes by table 95.
inline void installMetaItems() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    eng::ValueMap items{
        {"200001", itemRow(200001, "Healing Herb", 1)},
        {"200002", itemRow(200002, "Iron Ore", 1)},
        {"200003", itemRow(200003, "Silver Carp", 17, 12, 40)},
        {"200004", itemRow(200004, "Bait", 18, 1001, 0, 1)},
        {"200006", itemRow(200006, "Gold Pouch", 2, 0, 0, 1)},
        {"200007", itemRow(200007, "Herb Box", 16, 90, 0, 1)},
        {"200008", itemRow(200008, "Fish Crate", 16, 95, 0, 1)},
        {"200005", itemRow(200005, "Old Map", 1)},
    };
    zib::ResourceManager::instance().loadTempData("ItemData.plist", std::move(items));
    auto potion = [](int id, const char* name, int hp, int mp) {
        return eng::Value(eng::ValueMap{{"id", id},
                                        {"name", name},
                                        {"type", 1},
                                        {"hpAddPct", hp},
                                        {"magicAddPct", mp},
                                        {"buff", ""},
                                        {"skill", 0},
                                        {"stack", 99},
                                        {"maxTake", 10}});
    };
    eng::ValueMap magic{
        {"400001", potion(400001, "Small Potion", 30, 0)},
        {"400101", potion(400101, "Mana Draught", 0, 30)},
        {"400105", potion(400105, "Elixir", 30, 30)},
    };
    zib::ResourceManager::instance().loadTempData("MagicItemData.plist", std::move(magic));
    eng::ValueMap equipment{
        {"100001", eng::Value(eng::ValueMap{{"id", 100001},
                                            {"name", "Rusty Sword"},
                                            {"type", 1},
                                            {"color", 1},
                                            {"atk", 5},
                                            {"sellGold", 10},
                                            {"decompose", "95"}})},
    };
    zib::ResourceManager::instance().loadTempData("EquipData.plist", std::move(equipment));
}

// A lottery row as the content's "LottoData" table holds it: entries (item
// id, count, chance) from 0 on.
inline eng::Value lottoRow(int id, int type, std::initializer_list<std::array<int, 3>> entries) {
    eng::ValueMap r{{"id", id}, {"type", type}};
    int i = 0;
    for (const auto& [item, num, chance] : entries) {
        const std::string n = std::to_string(i++);
        r.set("itemId" + n, item);
        r.set("itemNum" + n, num);
        r.set("itemChance" + n, chance);
    }
    return eng::Value(std::move(r));
}

// The draws, loaded through the content store's own loader:
//   71 one ore, 72 two herbs, 73 a map (the chivalry steps 1 to 3);
//   80 one fish, 81 two maps (bait 1001's catch, rod 1001's treasure);
//   90 two herbs and one ore, every entry rolled at chance 100 (box 200007);
//   95 one fish rolled at chance 100 (box 200008, bait 1003, sword 100001).
inline void installLotteries() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    eng::ValueMap rows{
        {"71", lottoRow(71, 1, {{200002, 1, 100}})},
        {"72", lottoRow(72, 1, {{200001, 2, 100}})},
        {"73", lottoRow(73, 1, {{200005, 1, 100}})},
        {"80", lottoRow(80, 1, {{200003, 1, 100}})},
        {"81", lottoRow(81, 1, {{200005, 2, 100}})},
        {"90", lottoRow(90, 2, {{200001, 2, 100}, {200002, 1, 100}})},
        {"95", lottoRow(95, 2, {{200003, 1, 100}})},
    };
    zib::ResourceManager& store = zib::ResourceManager::instance();
    store.loadTempData("LottoData.plist", std::move(rows));
    store.loadLottoData();
}

inline eng::Value rodRow(int id, double fishTime, int treasureLotto, double chance) {
    return eng::Value(eng::ValueMap{{"id", id},
                                    {"name", "Rod"},
                                    {"fishTime", fishTime},
                                    {"gameTime", 5.0},
                                    {"ability", 1.0},
                                    {"treasureLotto", treasureLotto},
                                    {"chance", chance}});
}

// Rods: 1001 waits up to 8.5 s with treasure table 81 and chance 0; 1002 up
// to 3.9 s; 1003 up to 1.5 s (below the lower bound). Bait 1001 draws from
// table 80 (one fish), bait 1002 from 82 (nothing), bait 1003 from 95.
inline void installFishingTables() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    installMetaItems();
    installLotteries();
    auto& store = zib::ResourceManager::instance();
    eng::ValueMap rods{{"1001", rodRow(1001, 8.5, 81, 0.0)},
                       {"1002", rodRow(1002, 3.9, 0, 0.0)},
                       {"1003", rodRow(1003, 1.5, 0, 0.0)}};
    store.loadTempData("FishRodData.plist", std::move(rods));
    auto bait = [](int id, const char* name, int lotto) {
        return eng::Value(eng::ValueMap{{"id", id}, {"name", name}, {"fishLotto", lotto}});
    };
    eng::ValueMap baits{{"1001", bait(1001, "Worm", 80)},
                        {"1002", bait(1002, "Fly", 82)},
                        {"1003", bait(1003, "Shrimp", 95)}};
    store.loadTempData("BaitData.plist", std::move(baits));
    // The fishing pet, which automatic fishing needs.
    store.loadTempData("PetData.plist",
                       eng::ValueMap{{"500232", eng::Value(eng::ValueMap{{"id", 500232},
                                                                         {"name", "Bali"},
                                                                         {"avatar", "pet_bali"},
                                                                         {"color", 5},
                                                                         {"custom", "0|3"},
                                                                         {"growth", 1.5}})}});
}

}  // namespace save_test
