/*
 * Builds an equipment from its row plus what differs between two copies of one id: the weapon
 * skills and the gems. Skills are settled first, then the colour decides how many sockets are
 * made, and each is filled from the saved entry of the same index. The property getters read the
 * row alone, so socketed gems have to be added by the caller.
 */
#include "items/equip_item.h"

#include <algorithm>

#include "data/template_reader.h"
#include "engine/base/log.h"
#include "hero/equip_prop_mgr.h"
#include "items/slot.h"

namespace zib {

const std::vector<int> EquipItem::DEFAULT_EQUIP_SKILL_VEC = {0, 0, 0};

EquipItem::EquipItem() {
    kind = ITEM_EQUIP;
}

// Defined here because the header only forward-declares DiamondSlot, whose full type comes from
// slot.h.
EquipItem::~EquipItem() = default;

EquipItem* EquipItem::create(int id, const std::vector<int>* skills,
                             const std::vector<EquipDiamondData>* diamonds, bool randomSkills) {
    return eng::createAuto<EquipItem>(id, skills, diamonds, randomSkills);
}

bool EquipItem::init(int newId, const std::vector<int>* givenSkills,
                     const std::vector<EquipDiamondData>* diamonds, bool randomSkills) {
    if (!Item::init(newId)) return false;
    // False only when the equipment was built with neither given skills nor rolling.
    initFlag = givenSkills ? true : randomSkills;
    if (givenSkills) {
        skills = *givenSkills;
    } else if (randomSkills) {
        // The roll receives an object still being built: its id and row are ready, but its sockets
        // are not filled yet.
        EquipPropMgr::instance()->equipRandomSkills(this);
    } else {
        skills.clear();
    }
    // A colour past the palette is bad content: the sockets stop at the
    // last colour's count instead of filling memory.
    const int color = getColor();
    if (color > MAX_SOCKETS)
        ENG_LOGW("bag", "equipment %d: colour %d; %d sockets", id, color, MAX_SOCKETS);
    const int count = std::clamp(color, 0, MAX_SOCKETS);
    sockets.clear();
    for (int i = 0; i < count; ++i) {
        DiamondItem* gem = nullptr;
        // The list may be shorter or longer than the sockets. With colour 3, a single entry fills
        // socket 0 and leaves two empty; of five entries the last two are ignored.
        if (diamonds && i < static_cast<int>(diamonds->size())) {
            const EquipDiamondData& d = (*diamonds)[static_cast<size_t>(i)];
            if (d.id > 0) gem = DiamondItem::create(d.id, d.level, d.exp);
        }
        // An empty socket still gets its slot, so later gems keep their index.
        sockets.pushBack(DiamondSlot::create(this, gem));
    }
    return true;
}

std::string EquipItem::getTypeName() {
    const int type = getType();
    // The type is the column minus 1, so a row without "type" gives -1 and ends here.
    if (type < 0 || type > 5) return "";
    return languageText(21 + type);
}

namespace {

PropData equipProp(const eng::ValueMap& row) {
    PropData p;
    p.atk = item_row::intOf(row, "atk");
    p.def = item_row::intOf(row, "def");
    p.maxHp = item_row::intOf(row, "hp");
    return p;
}

PropData equipStrengthProp(const eng::ValueMap& row) {
    PropData p;
    p.atk = item_row::intOf(row, "strengthAtk");
    p.def = item_row::intOf(row, "strengthDef");
    p.maxHp = item_row::intOf(row, "strengthHp");
    return p;
}

}  // namespace

PropData EquipItem::getProp() {
    return equipProp(getData());
}

PropData EquipItem::getStrengthProp() {
    return equipStrengthProp(getData());
}

PropData EquipItem::getProp(int id) {
    return equipProp(Item::getData(id));
}

PropData EquipItem::getStrengthProp(int id) {
    return equipStrengthProp(Item::getData(id));
}

int EquipItem::getMatchDiamondType() {
    return item_row::intOf(getData(), "diamond") - 1;
}

int EquipItem::getStrengthGold() {
    return item_row::intOf(getData(), "strengthGold");
}

int EquipItem::getSuit() {
    return item_row::intOf(getData(), "suit");
}

int EquipItem::getDiamondCount() const {
    int count = 0;
    for (const DiamondSlot* socket : sockets)
        if (socket && socket->getItem()) ++count;
    return count;
}

}  // namespace zib
