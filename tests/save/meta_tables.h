#pragma once
// The item rows that the gift, chivalry, fishing and item-use tests of this
// program share. The content store is one per process and keeps the first
// table of a name, so every test installs the same rows through here.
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
// pouch, both used on pick-up, 200007 a box of lottery table 90; magic items 400001
// (hp 30 %), 400101 (power 30 %), 400105 (both).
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
}

}  // namespace save_test
