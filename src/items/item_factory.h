#pragma once
// Builds items: from an id alone (a new item: an equipment rolls its weapon
// skills) or from an id and the JSON object a save document stores for it
// (a loaded item). Returned items are autoreleased; null for an id without a
// row or of a kind that is never built (fish, invalid ids).
#include <array>
#include <string>

#include <rapidjson/fwd.h>

namespace zib {

class Item;
class EquipItem;
class DiamondItem;
class MagicItem;
class BaguaItem;

class ItemFactory {
public:
    ItemFactory() = delete;

    // The options text "!s" anywhere switches weapon-skill rolling off (an
    // item built only to show its tips); the bags pass "". json: the
    // item's "equipData" or "diamondData" object, or null.
    static Item* make(int id, const rapidjson::Value* json, const std::string& options);
    static EquipItem* makeEquip(int id, const rapidjson::Value* json, const std::string& options);
    static DiamondItem* makeDiamond(int id, const rapidjson::Value* json);
    static MagicItem* makeMagic(int id);
    static BaguaItem* makeBaguaItem(int id, const std::array<std::string, 6>& props);
};

}  // namespace zib
