/*
 * Changes the skills and gems of an existing equipment in place. The skill roll goes from the
 * item's data row through one lottery table per column into the item's skill list. Gem removal
 * starts from the slot holding the equipment, fills the gem bag and can finish by storing the
 * change through DataCenter.
 */
#include "save/equip_prop_mgr.h"

#include "data/equip_data.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "save/bag_mgr.h"
#include "save/bag_seams.h"
#include "save/data_center.h"
#include "save/equip_item.h"
#include "save/slot.h"
#include "save/slot_list.h"

namespace zib {

namespace {

constexpr int kWeaponSkills = 3;

}  // namespace

EquipPropMgr* EquipPropMgr::instance() {
    static EquipPropMgr mgr;
    return &mgr;
}

void EquipPropMgr::equipRandomSkills(EquipItem* equipment) {
    if (!equipment) return;
    std::vector<int>& skills = equipment->getSkills();
    // Starting from the default list drops an earlier roll. The draws write at index k - 1, so
    // this list needs at least three entries.
    skills = EquipItem::DEFAULT_EQUIP_SKILL_VEC;
    const eng::ValueMap& row = equipment->getData();
    for (int k = 1; k <= kWeaponSkills; ++k) {
        const eng::Value* column = row.find("skillLotto" + std::to_string(k));
        if (!column) break;
        const int lottoId = column->asInt();
        if (lottoId == 0) continue;
        const EquipSkillLottoData* lotto =
            ResourceManager::instance().getEquipSkillLottoData(lottoId);
        if (!lotto || lotto->total <= 0 || lotto->skills.empty()) continue;
        // The roll takes the first entry whose cumulative sum reaches f + 1. With total 10 and
        // sums 3 and 10, f = 2 takes the first entry and f = 3 the second.
        const int64_t f = eng::Engine::get().random().intIn(0, lotto->total - 1);
        for (size_t e = 0; e < lotto->skills.size() && e < lotto->cumulative.size(); ++e) {
            if (lotto->cumulative[e] >= f + 1) {
                skills[static_cast<size_t>(k - 1)] = lotto->skills[e];
                break;
            }
        }
    }
}

int EquipPropMgr::removeEquipDiamond(Slot* slot, bool save) {
    EquipItem* equipment = slot ? Item::toEquipItem(slot->getItem()) : nullptr;
    if (!equipment) return -1;
    BagMgr* bags = BagMgr::instance();
    SlotList* gemBag = bags->bag(BAG_DIAMOND);
    int moved = 0;
    for (DiamondSlot* socket : equipment->getSockets()) {
        DiamondItem* gem = socket ? socket->getItem() : nullptr;
        if (!gem || !gemBag) continue;
        // The bag takes the gem before the socket is emptied, so a refused gem stays put. A
        // refusal ends the loop, and later sockets keep their gems too.
        if (!gemBag->addSlot(Slot::create(gem))) break;
        socket->setItem(nullptr);
        ++moved;
    }
    if (save) {
        if (slot->isEquipSlot()) {
            bag_seam::updateProp();
            DataCenter::instance()->updateCharEquipSlots(bags->equipRecords());
        } else if (SlotList* equipBag = bags->bag(BAG_EQUIP)) {
            equipBag->setDirty();
        }
        DataCenter::instance()->updateCharBagSlots(false);
    }
    return moved;
}

}  // namespace zib
