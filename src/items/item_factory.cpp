/*
 * Turns an item id, with or without its saved JSON object, into an object of the class that fits
 * the id. make chooses the branch by the big type of the id and passes the JSON on for equipment
 * and gems; the other kinds are built from the id alone. Saved members are looked up by name, and
 * an absent one leaves a default in place, so a partly filled object still loads. The collected
 * values then go to the create method of the item class.
 */
#include "items/item_factory.h"

#include <vector>

#include <rapidjson/document.h>

#include "engine/base/log.h"
#include "items/bagua_item.h"
#include "items/diamond_item.h"
#include "items/equip_item.h"
#include "items/magic_item.h"
#include "save/data_center.h"
#include "save/json_text.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "bag";

// The member of the equipment's data, which may be missing.
const rapidjson::Value* memberOf(const rapidjson::Value* object, std::string_view name) {
    return object ? jsonMember(*object, name) : nullptr;
}

// "id|level|exp"; missing parts read as 0.
EquipDiamondData parseSocket(const rapidjson::Value& value, int equipId, const std::string& name) {
    EquipDiamondData d = EquipItem::DEFAULT_EQUIP_DIAMOND_DATA;
    if (!value.IsString()) {
        // A JSON null counts as an ordinary empty socket and stays quiet; another type that is not
        // text is logged, and loading goes on with the default socket.
        if (!value.IsNull())
            ENG_LOGW(kTag, "equipment %d: %s is not a text; the socket is empty", equipId,
                     name.c_str());
        return d;
    }
    std::vector<std::string> parts;
    strsplit(value.GetString(), '|', parts);
    // A part overwrites the default only when the text has it: "12|3" sets id 12 and level 3 and
    // leaves exp as it was. Parts after the third are ignored.
    if (parts.size() > 0) d.id = to_int(parts[0]);
    if (parts.size() > 1) d.level = to_int(parts[1]);
    if (parts.size() > 2) d.exp = to_int(parts[2]);
    return d;
}

}  // namespace

Item* ItemFactory::make(int id, const rapidjson::Value* json, const std::string& options) {
    switch (Item::getBigType(id)) {
        case ITEM_NORMAL:
        case ITEM_SPECIAL: {
            Item* item = Item::create(id);
            // Two kinds share the plain Item class, so the kind is written here from the id.
            if (item) item->setKind(Item::getBigType(id));
            return item;
        }
        case ITEM_EQUIP:
            return makeEquip(id, json, options);
        case ITEM_DIAMOND:
            return makeDiamond(id, json);
        case ITEM_BAGUA:
            return BaguaItem::create(id);
        case ITEM_MAGIC:
            return makeMagic(id);
        default:
            return nullptr;
    }
}

EquipItem* ItemFactory::makeEquip(int id, const rapidjson::Value* json,
                                  const std::string& options) {
    const bool randomSkills = options.find("!s") == std::string::npos;
    // Without JSON there are no saved skills or sockets; the two nulls leave both to
    // EquipItem::create.
    if (!json) return EquipItem::create(id, nullptr, nullptr, randomSkills);

    const eng::ValueMap& row = Item::getData(id);
    // Must come before the at() reads below, which need the columns to exist.
    if (row.empty()) return nullptr;

    std::vector<int> skills;
    // Saved skills count when the object has an "init" member or the row's type is 1. Otherwise
    // null is passed for them, even if the object contains skill members.
    const bool keepSkills = memberOf(json, "init") || row.at("type").asInt() == 1;
    if (keepSkills) {
        // The default vector also fixes how many "skillN" members are read; a missing one keeps
        // the default at its index.
        skills = EquipItem::DEFAULT_EQUIP_SKILL_VEC;
        for (int g = 0; g < static_cast<int>(skills.size()); ++g) {
            const std::string name = "skill" + std::to_string(g);
            // A number where the writer puts text reads as that number.
            if (memberOf(json, name))
                skills[static_cast<size_t>(g)] = DataCenter::getSaveInt(*json, name.c_str());
        }
    }

    std::vector<EquipDiamondData> diamonds;
    // The row, not the save, decides the number of sockets: a "color" of 3 reads diamond0 to
    // diamond2 if MAX_SOCKETS allows it, and later members are ignored.
    const int sockets = std::min(row.at("color").asInt(), EquipItem::MAX_SOCKETS);
    for (int g = 0; g < sockets; ++g) {
        const std::string name = "diamond" + std::to_string(g);
        const rapidjson::Value* socket = memberOf(json, name);
        diamonds.push_back(socket ? parseSocket(*socket, id, name)
                                  : EquipItem::DEFAULT_EQUIP_DIAMOND_DATA);
    }
    return EquipItem::create(id, keepSkills ? &skills : nullptr, &diamonds, randomSkills);
}

DiamondItem* ItemFactory::makeDiamond(int id, const rapidjson::Value* json) {
    int level = 1;
    int exp = 0;
    if (json) {
        if (memberOf(json, "level")) level = DataCenter::getSaveInt(*json, "level");
        const rapidjson::Value* e = memberOf(json, "exp");
        // A null "exp" keeps 0, while a "level" that is present is read whatever its type.
        if (e && !e->IsNull()) exp = DataCenter::getSaveInt(*json, "exp");
    }
    return DiamondItem::create(id, level, exp);
}

MagicItem* ItemFactory::makeMagic(int id) {
    return MagicItem::create(id);
}

BaguaItem* ItemFactory::makeBaguaItem(int id, const std::array<std::string, 6>& props) {
    return BaguaItem::create(id, props);
}

}  // namespace zib
