/*
 * Changes equipment in place: rolls weapon skills, strengthens worn positions, moves gems between
 * sockets and the gem bag, feeds gems, breaks equipment down into rewards, and sums what the worn
 * set gives. The singleton keeps no state of its own; the items, slots and bags reached through
 * BagMgr carry it, and changes are written out through DataCenter once they are made. Methods with
 * a save flag leave storing to the caller when it is false, which lets decomposing pull the gems
 * out first and store once at the end. Strengthening leaves price and level limits to equip_rules
 * and supplies only the step that writes the new level back.
 */
#include "hero/equip_prop_mgr.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "account/global_info.h"
#include "account/lotto_manager.h"
#include "app/game_context.h"
#include "data/equip_data.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "hero/equip_rules.h"
#include "items/bag_mgr.h"
#include "items/diamond_item.h"
#include "items/equip_item.h"
#include "items/slot.h"
#include "items/slot_list.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/data_center.h"

namespace zib {

namespace {

// Bounds both the columns read and the entries written by the roll, so the default skill list has
// to hold at least this many.
constexpr int kWeaponSkills = 3;

}  // namespace

EquipPropMgr* EquipPropMgr::instance() {
    static EquipPropMgr mgr;
    return &mgr;
}

void EquipPropMgr::equipRandomSkills(EquipItem* equipment) {
    if (!equipment) return;
    std::vector<int>& skills = equipment->getSkills();
    // Starting from the defaults means a second roll never keeps a skill of the first one when its
    // own draw gives nothing.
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
        // The cumulative entries are the running upper ends of each skill's share of total. With
        // ends 30 and 100, a draw of 29 looks for 30 and takes the first skill, while a draw of 30
        // looks for 31 and takes the second, giving shares of 30 and 70.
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
        // The gem gets its bag slot before the socket lets go of it, so it has a holder
        // throughout. The first refusal ends the loop: gems already moved stay in the bag and the
        // rest stay socketed.
        if (!gemBag->addSlot(Slot::create(gem))) break;
        socket->setItem(nullptr);
        ++moved;
    }
    // Both decompose methods pass false and store by themselves, because the equipment leaves its
    // slot right after this call.
    if (save) {
        if (slot->isEquipSlot()) {
            if (CharInfo* hero = GameContext::charInfo) hero->updateProp(true);
            DataCenter::instance()->updateCharEquipSlots(bags->equipRecords());
        } else if (SlotList* equipBag = bags->bag(BAG_EQUIP)) {
            equipBag->setDirty();
        }
        DataCenter::instance()->updateCharBagSlots(false);
    }
    return moved;
}

// --- Property sum and weapon -------------------------------------------------

void EquipPropMgr::calcProp(PropData& sum) {
    // Adds onto whatever sum already holds and never clears it, so a caller wanting a fresh total
    // must pass an empty one.
    BagMgr* bags = BagMgr::instance();
    for (EquipSlot* worn : bags->getEquipSlots()) {
        EquipItem* equipment = worn ? worn->getItem() : nullptr;
        if (!equipment) continue;
        // A position at level 1 has no strengthen gain yet: level 5 gives four gains. The floor at
        // 0 keeps a level of 0 from subtracting a gain.
        const int gains = std::max(0, worn->getStrengthLevel() - 1);
        // The level comes from the slot and the gain per level from the item, so the same position
        // level is worth more or less depending on what is worn there.
        sum += equipment->getStrengthProp() * gains;
        sum += equipment->getProp();
        for (int skillId : equipment->getSkills()) {
            if (skillId <= 0) continue;
            const SkillData* skill = ResourceManager::instance().getSkillData(skillId);
            if (!skill) continue;
            if (skill->lidao > 0) sum.lidao += skill->lidao;
            if (skill->naili > 0) sum.naili += skill->naili;
            if (skill->tizhi > 0) sum.tizhi += skill->tizhi;
            if (skill->huixin > 0) sum.huixin += skill->huixin;
        }
        for (DiamondSlot* socket : equipment->getSockets()) {
            DiamondItem* gem = socket ? socket->getItem() : nullptr;
            if (!gem) continue;
            sum += gem->getStrengthProp();
            sum += gem->getProp();
        }
    }
}

int EquipPropMgr::getWeaponSkill(int n) {
    EquipSlot* weapon = BagMgr::instance()->getMatchEquipSlot(0);
    EquipItem* equipment = weapon ? weapon->getItem() : nullptr;
    // Counting starts at 0, so skill n is the one rolled from column "skillLotto" followed by n +
    // 1.
    if (!equipment || n < 0) return 0;
    const std::vector<int>& skills = equipment->getSkills();
    return n < static_cast<int>(skills.size()) ? skills[static_cast<size_t>(n)] : 0;
}

int EquipPropMgr::getWeaponBuff() {
    // Index 1 is the second skill of the list, the one rolled from "skillLotto2"; the other two
    // are not looked at for a buff.
    const int skillId = getWeaponSkill(1);
    if (skillId == 0) return 0;
    const SkillData* skill = ResourceManager::instance().getSkillData(skillId);
    return skill ? skill->buffId : 0;
}

// --- Strengthening -------------------------------------------------------------

bool EquipPropMgr::equipStrength(EquipItem* equipment, int times) {
    if (!equipment || !equipment->isProfMatch() || times <= 0) return false;
    BagMgr* bags = BagMgr::instance();
    // The level belongs to the worn position, not to the equipment passed in, which only selects
    // the position by its type.
    EquipSlot* worn = bags->getMatchEquipSlot(equipment->getType());
    if (!worn) return false;
    int level = worn->getStrengthLevel();
    // The rule raises the local level by reference once the price is paid, then runs this
    // callback. The slot is written before the records are stored and before the achievement reads
    // the total, so both see the new level. On refusal the callback does not run and the slot is
    // untouched.
    return equip_rules::strengthenPosition(level, times, [&] {
        worn->setStrengthLevel(level);
        DataCenter::instance()->updateCharEquipSlots(bags->equipRecords());
        AchievementManager::instance().update(ACHIEVE_STRENGTH, bags->getTotalEquipStrengthLevel());
    });
}

// --- Gems ------------------------------------------------------------------------

namespace {

// Moves a gem into a new plain slot of the gem bag; false (the gem stays
// where it was) when the bag refuses it.
bool gemToBag(DiamondItem* gem) {
    // Does not empty the socket the gem came from; the caller does that after true, or the gem
    // would sit in both places.
    SlotList* gemBag = BagMgr::instance()->bag(BAG_DIAMOND);
    return gem && gemBag && gemBag->addSlot(Slot::create(gem));
}

// After a socket changed: a worn equipment recomputes the hero and stores
// "Equip", one in the bag marks the equipment bag; then the bags are stored.
void storeSocketChange(bool worn) {
    BagMgr* bags = BagMgr::instance();
    if (worn) {
        // The recompute needs a hero and is skipped without one, but the worn records are stored
        // either way.
        if (CharInfo* hero = GameContext::charInfo) hero->updateProp(true);
        DataCenter::instance()->updateCharEquipSlots(bags->equipRecords());
    } else if (SlotList* equipBag = bags->bag(BAG_EQUIP)) {
        equipBag->setDirty();
    }
    DataCenter::instance()->updateCharBagSlots(false);
}

}  // namespace

bool EquipPropMgr::equipSetDiamond(DiamondSlot* socket, Slot* gemSlot, bool save) {
    if (!socket) return false;
    SlotList* gemBag = BagMgr::instance()->bag(BAG_DIAMOND);
    if (gemSlot) {
        DiamondItem* gem = Item::toDiamondItem(gemSlot->getItem());
        // Checked before the old gem is touched, so a slot of another bag or one without a gem
        // leaves the socket as it was.
        if (!gem || !gemBag || !gemBag->contains(gemSlot)) return false;
        // The old gem leaves first; the new one is held across the removal of
        // its bag slot, which drops the slot's reference.
        if (DiamondItem* old = socket->getItem()) {
            if (!gemToBag(old)) return false;
            socket->setItem(nullptr);
        }
        gem->retain();
        if (!gemBag->removeSlot(gemSlot)) {
            gem->release();
            return false;
        }
        socket->setItem(gem);  // takes over the reference held here
        // Reported only when a gem goes in; taking one out does not feed the achievement.
        AchievementManager::instance().update(ACHIEVE_GEM_LEVEL, gem->getLevel());
    } else {
        DiamondItem* old = socket->getItem();
        if (!old || !gemToBag(old)) return false;
        socket->setItem(nullptr);
    }
    // With save false the socket and the gem bag have changed in memory only, and the caller has
    // to store them.
    if (save) storeSocketChange(socket->isInEquipedSlot());
    TalkingDataGAProxy::onTDEvent("DIAMOND_SET");
    return true;
}

bool EquipPropMgr::equipDiamondStrength(Slot* target, const std::vector<Slot*>& materials) {
    DiamondItem* gem = target ? Item::toDiamondItem(target->getItem()) : nullptr;
    if (!gem) return false;
    if (materials.empty()) {
        // Nothing to feed is no error: the gem stays as it is.
        equip_rules::showTips(equip_rules::TEXT_GEMS_FED);
        return true;
    }
    std::vector<int> ids;
    // A null material is entered under the target's own id, which makes validFeedList refuse the
    // whole list. The loop below relies on this when it uses each material without a null check.
    for (Slot* m : materials) ids.push_back(m ? m->getSlotId() : target->getSlotId());
    if (!equip_rules::validFeedList(target->getSlotId(), ids)) return false;
    GlobalInfo* account = GameContext::globalInfo;
    SlotList* gemBag = BagMgr::instance()->bag(BAG_DIAMOND);
    if (!account || !gemBag) return false;

    int64_t total = 0;
    for (Slot* m : materials) {
        DiamondItem* material = Item::toDiamondItem(m->getItem());
        // An unsuitable material is skipped and the feeding goes on, whereas one that cannot be
        // paid ends it.
        if (!material || !gemBag->contains(m)) continue;
        // Read before the removal below, after which the material may no longer exist.
        const int exp = material->getExp();
        const int64_t cost = equip_rules::feedCost(exp);
        // Each material is paid on its own, so a short purse still feeds the first ones. With 6000
        // gold and materials of 50 and 30 exp, the first costs 5000; the second needs 3000 with
        // 1000 left, so the loop stops with a total of 50.
        if (!account->checkMoneyEnough(cost, true)) break;
        // The material is taken first and paid for after, so money never
        // goes for a gem that could not be taken.
        if (!gemBag->removeSlotItem(m, 1)) continue;
        if (!account->addMoney(-cost, equip_rules::REASON_FEED_GOLD, false)) break;
        total += exp;
    }
    if (total > 0) {
        // The sum is kept in 64 bits and capped here because addExp is handed an int.
        gem->addExp(static_cast<int>(std::min<int64_t>(total, INT32_MAX)));
        // A target in a socket can belong to worn equipment, so it takes the full socket store. A
        // target in a plain slot needs only the bags written, and its level is not reported to the
        // achievement.
        if (DiamondSlot* socket = target->toDiamondSlot()) {
            AchievementManager::instance().update(ACHIEVE_GEM_LEVEL, gem->getLevel());
            storeSocketChange(socket->isInEquipedSlot());
        } else {
            DataCenter::instance()->updateCharBagSlots(false);
        }
        eng::Engine::get().eventHub().dispatchCustom("Update_Money");
        TalkingDataGAProxy::onTDEvent("DIAMOND_STRENGTH");
    }
    equip_rules::showTips(equip_rules::TEXT_GEMS_FED);
    return true;
}

// --- Decomposing -----------------------------------------------------------------

namespace {

// The draw is random, so two calls can differ. Callers draw once and use that same list for the
// room check and for the giving; drawing again in between would make the check worthless.
std::vector<Reward> drawDecompose(EquipItem* equipment) {
    std::vector<Reward> rewards;
    const std::string list = equipment->getData().at("decompose").asString();
    if (!list.empty()) LottoManager::lotto(list, '|', rewards, -1, false, true);
    rewards.erase(std::remove_if(rewards.begin(), rewards.end(),
                                 [](const Reward& r) { return r.id <= 0 || r.num <= 0; }),
                  rewards.end());
    return rewards;
}

// Whether the bags take every reward; the equipment stays when they do not.
bool roomFor(const std::vector<Reward>& rewards, const EquipItem* equipment) {
    // All rewards are asked about in one call, so they are judged together rather than one by one.
    // The equipment is still in its slot at this point.
    std::vector<ItemCfg> items;
    for (const Reward& r : rewards) items.push_back({r.id, r.num});
    if (BagMgr::instance()->canAddItems(items)) return true;
    ENG_LOGW("equip", "equipment %d not decomposed: the bag cannot take what it gives",
             equipment->getId());
    return false;
}

std::string itemText(int id, int64_t num) {
    return TemplateReader::getInstance()->getLanguageById(
        std::to_string(equip_rules::TEXT_ITEM_COUNT),
        {{"item", Item::getName(id)}, {"num", std::to_string(num)}});
}

}  // namespace

int EquipPropMgr::equipDecompose(Slot* slot, bool save) {
    EquipItem* equipment = slot ? Item::toEquipItem(slot->getItem()) : nullptr;
    if (!equipment) return 0;
    const std::vector<Reward> rewards = drawDecompose(equipment);
    if (rewards.empty()) return 0;
    if (!roomFor(rewards, equipment)) {
        equip_rules::showTips(equip_rules::TEXT_BAG_FULL);
        return 0;
    }
    BagMgr* bags = BagMgr::instance();
    // Read before the slot is emptied or removed, since the store at the end still depends on it.
    const bool worn = slot->isEquipSlot();
    SlotList* equipBag = bags->bag(BAG_EQUIP);
    // Last refusal before anything changes: a plain slot must really be in the equipment bag.
    if (!worn && (!equipBag || !equipBag->contains(slot))) return 0;
    // Held for the whole operation: the slot lets go of it below.
    eng::RefPtr<EquipItem> keep(equipment);
    // The gems come out while the equipment is still in its slot.
    removeEquipDiamond(slot, false);
    // A worn position is permanent and is only emptied, while a bag slot disappears with its
    // equipment.
    if (worn) {
        slot->clearItem();
    } else {
        equipBag->removeSlot(slot);
    }
    std::string message;
    for (const Reward& r : rewards) {
        // A reward for which addItem returns 0 is left out of the message.
        if (bags->addItem(r.id, r.num, -1, true) == 0) continue;
        if (!message.empty()) message += ",";
        message += itemText(r.id, r.num);
    }
    equip_rules::showTips(equip_rules::TEXT_DECOMPOSED, message);
    if (save) storeSocketChange(worn);
    return 1;
}

bool EquipPropMgr::quickDecompose(const std::vector<bool>& colours, bool showPrompt) {
    BagMgr* bags = BagMgr::instance();
    SlotList* equipBag = bags->bag(BAG_EQUIP);
    if (!equipBag) return false;
    // The walk takes its own list: decomposed slots leave the bag.
    std::vector<eng::RefPtr<Slot>> slots(equipBag->getSlots().begin(), equipBag->getSlots().end());
    // Merged by item id over the whole run, so two pieces giving 3 and 2 of one item show as a
    // single entry of 5.
    std::map<int, int64_t> given;
    bool taken = false;
    bool kept = false;
    for (const eng::RefPtr<Slot>& slot : slots) {
        EquipItem* equipment = Item::toEquipItem(slot->getItem());
        if (!equipment || equipment->getData().at("sellGold").asInt() < 1) continue;
        const int colour = equipment->getColor();
        // Colours count from 1 and the flags from 0: colour 3 reads colours[2]. Colour 0 or one
        // past the end of the list is skipped.
        if (colour < 1 || colour > static_cast<int>(colours.size()) || !colours[colour - 1])
            continue;
        const std::vector<Reward> rewards = drawDecompose(equipment);
        if (rewards.empty()) continue;
        // Tested afresh for each piece, after the rewards of earlier ones are in the bags. A
        // refusal skips only this piece, since a later one may draw something that still fits.
        if (!roomFor(rewards, equipment)) {
            kept = true;
            continue;
        }
        eng::RefPtr<EquipItem> keep(equipment);
        for (const Reward& r : rewards) {
            if (bags->addItem(r.id, r.num, -1, true) != 0) given[r.id] += r.num;
        }
        removeEquipDiamond(slot.get(), false);
        equipBag->removeSlot(slot.get(), false);
        taken = true;
    }
    // Shown even when some pieces were decomposed, so the player learns why others remain.
    if (kept && showPrompt) equip_rules::showTips(equip_rules::TEXT_BAG_FULL);
    if (!taken) return false;
    if (showPrompt) {
        std::string message;
        for (const auto& [id, num] : given) {
            if (!message.empty()) message += ",";
            message += itemText(id, num);
        }
        equip_rules::showTips(equip_rules::TEXT_DECOMPOSED, message);
    }
    // Marked and stored once for the whole run, and not at all when nothing was taken.
    equipBag->setDirty();
    DataCenter::instance()->updateCharBagSlots(false);
    return true;
}

}  // namespace zib
