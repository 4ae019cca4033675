/*
 * Keeps the hero's bags, worn equipment and magic bar: loads them from the cached save documents,
 * answers look-ups and moves items between them. init must run first; it builds the slot lists
 * whose order the look-ups use as an index. Operations that move items check everything they can
 * before they change anything, then recompute the hero where equipment changed and hand the new
 * state to DataCenter. Bagua pieces are kept by BaguaMgr, and the calls that accept such ids pass
 * them on to it.
 */
#include "items/bag_mgr.h"

#include <algorithm>
#include <cstdint>

#include <rapidjson/document.h>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "gui/action_caster.h"
#include "hero/char_info.h"
#include "hero/equip_prop_mgr.h"
#include "items/bagua_mgr.h"
#include "items/item_factory.h"
#include "meta/item_use_manager.h"
#include "save/data_center.h"
#include "save/json_text.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "bag";

// The selected hero recomputes its properties (worn equipment, boosts).
void updateHeroProp() {
    // Without a selected hero there is nothing to recompute.
    if (CharInfo* hero = GameContext::charInfo) hero->updateProp(true);
}

// Gives a reference to the one pointer, so that instance and destroyInstance can both set it.
BagMgr*& sharedInstance() {
    static BagMgr* mgr = nullptr;
    return mgr;
}

// The "slots" array of a cached document, or null.
const rapidjson::Value* slotsOf(const SaveDoc* doc) {
    if (!doc) return nullptr;
    const rapidjson::Value* slots = jsonMember(*doc, "slots");
    return slots && slots->IsArray() ? slots : nullptr;
}

// A floating prompt on the shared feedback layer.
void castPrompt(const std::string& text) {
    ActionCaster::instance()->castPrompt(text, nullptr, false, false);
}

}  // namespace

// Made on first use. The constructor loads nothing, so after destroyInstance a new manager needs
// init again.
BagMgr* BagMgr::instance() {
    BagMgr*& mgr = sharedInstance();
    if (!mgr) mgr = new BagMgr();
    return mgr;
}

void BagMgr::destroyInstance() {
    BagMgr*& mgr = sharedInstance();
    delete mgr;
    mgr = nullptr;
}

BagMgr::BagMgr() {
    GameContext::bagMgr = this;
}

// Clears the shared pointer only if it still names this manager, so a newer one stays reachable.
BagMgr::~BagMgr() {
    if (GameContext::bagMgr == this) GameContext::bagMgr = nullptr;
}

// --- Loading and saving ------------------------------------------------------------

void BagMgr::init() {
    initBag();
    initEquip();
    initMagic();
    // Set last: on the first load, setBagFlushState does nothing until now and handleSpecialItem
    // adds boosts without recomputing the hero for each.
    inited = true;
}

// Builds one list per bag type in type order, because bag() uses the type as the index. A missing
// document still gives an empty list, and a bad entry is dropped with a warning while the rest
// load.
void BagMgr::initBag() {
    bags.clear();
    DataCenter* dc = DataCenter::instance();
    for (int t = 0; t < BAG_COUNT; ++t) {
        // Still of bag type -1 while it fills: loading marks nothing dirty.
        SlotList* list = SlotList::create(BAG_CAPACITY);
        const char* key = DataCenter::G_BAG_LIST[static_cast<size_t>(t)];
        if (const rapidjson::Value* slots = slotsOf(dc->getCacheDoc(key))) {
            for (const rapidjson::Value& e : slots->GetArray()) {
                if (!e.IsObject()) {
                    ENG_LOGW(kTag, "%s: an entry that is no object is dropped", key);
                    continue;
                }
                const int id = DataCenter::getSaveInt(e, "id");
                // The id decides the bag, not the document it was found in: an equipment id stored
                // among the gems gives BAG_EQUIP, which differs from BAG_DIAMOND, and is dropped.
                if (getBagTypeByBigType(Item::getBigType(id)) != t) {
                    ENG_LOGW(kTag, "%s: item %d belongs to another bag; dropped", key, id);
                    continue;
                }
                // An entry has equipment data, gem data or neither; for a plain item the factory
                // gets null.
                const rapidjson::Value* json = jsonMember(e, "equipData");
                if (!json) json = jsonMember(e, "diamondData");
                Item* item = ItemFactory::make(id, json, "");
                if (!item) {
                    ENG_LOGW(kTag, "%s: item %d cannot be built; dropped", key, id);
                    continue;
                }
                const int num = DataCenter::getSaveInt(e, "num");
                // A slot never holds 0 or less: such a count is no item at
                // all, and a negative one would overfill its stack.
                if (num <= 0) {
                    ENG_LOGW(kTag, "%s: item %d with count %d; dropped", key, id, num);
                    continue;
                }
                Slot* slot = Slot::create(item);
                slot->setNum(num);
                list->addSlot(slot);
                // Boosts are not read from the save as such; they are worked out again from the
                // special items owned.
                if (t == BAG_SPECIAL) handleSpecialItem(item->getData(), num);
            }
        }
        list->setBagType(t);
        bags.pushBack(list);
        // What was just read equals the save, so each bag starts unchanged.
        bagFlushState[t] = false;
    }
}

// Makes exactly EQUIP_SLOT_COUNT positions whatever the save holds: missing entries become empty
// positions and surplus ones are ignored. A position's index is the equipment type that
// getMatchEquipSlot looks up.
void BagMgr::initEquip() {
    equipSlots.clear();
    const rapidjson::Value* slots =
        slotsOf(DataCenter::instance()->getCharCacheDoc(DataCenter::CHAR_EQUIP));
    for (int i = 0; i < EQUIP_SLOT_COUNT; ++i) {
        const rapidjson::Value* e = slots && i < static_cast<int>(slots->Size())
                                        ? &(*slots)[static_cast<unsigned>(i)]
                                        : nullptr;
        if (e && !e->IsObject()) e = nullptr;
        EquipItem* item = nullptr;
        // The strength level belongs to the position, not to the item, so it is read even when
        // nothing is worn there.
        int level = 1;
        if (e) {
            if (jsonMember(*e, "id")) {
                const int id = DataCenter::getSaveInt(*e, "id");
                if (Item::getBigType(id) == ITEM_EQUIP) {
                    item = ItemFactory::makeEquip(id, jsonMember(*e, "equipData"), "");
                } else {
                    ENG_LOGW(kTag, "worn position %d: item %d is no equipment; empty", i, id);
                }
            }
            const rapidjson::Value* lv = jsonMember(*e, "level");
            // A missing or null level stays 1, and a stored 0 or negative one is raised to 1.
            if (lv && !lv->IsNull()) level = std::max(1, DataCenter::getSaveInt(*e, "level"));
        }
        EquipSlot* slot = EquipSlot::create(item);
        slot->setStrengthLevel(level);
        equipSlots.pushBack(slot);
    }
}

// Fills the bar cell by cell in saved order. An entry that cannot be used leaves its cell empty
// instead of being skipped, so the cells after it keep their places.
void BagMgr::initMagic() {
    magicSlots.clear();
    const rapidjson::Value* slots =
        slotsOf(DataCenter::instance()->getCharCacheDoc(DataCenter::CHAR_MAGIC));
    for (int i = 0; i < MAGIC_SLOT_COUNT; ++i) {
        const rapidjson::Value* e = slots && i < static_cast<int>(slots->Size())
                                        ? &(*slots)[static_cast<unsigned>(i)]
                                        : nullptr;
        MagicItem* item = nullptr;
        int num = 0;
        if (e && jsonMember(*e, "id")) {
            const int id = DataCenter::getSaveInt(*e, "id");
            num = DataCenter::getSaveInt(*e, "num");
            if (Item::getBigType(id) != ITEM_MAGIC) {
                ENG_LOGW(kTag, "magic bar cell %d: item %d is no magic item; empty", i, id);
            } else if (num < 0) {
                ENG_LOGW(kTag, "magic bar cell %d: count %d; empty", i, num);
            } else {
                item = ItemFactory::makeMagic(id);
            }
        }
        magicSlots.pushBack(item ? MagicSlot::create(item, num) : MagicSlot::create(nullptr, 0));
    }
}

// Marks a bag as changed or saved. Clearing the mark only records it; setting it also asks for a
// save, so a change made before init has finished asks for none.
void BagMgr::setBagFlushState(int bagType, bool flag) {
    if (!inited || bagType < 0 || bagType >= BAG_COUNT) return;
    bagFlushState[bagType] = flag;
    if (!flag) return;
    if (bagType == BAG_SPECIAL) {
        // Special items are permanent boosts: stored at once.
        DataCenter::instance()->updateCharBagSlots(false);
    } else {
        GameContext::delayUpdateCharBag();
    }
}

// A type without an entry counts as unchanged; find is used so that asking adds no entry.
bool BagMgr::getBagFlushState(int bagType) const {
    auto it = bagFlushState.find(bagType);
    return it != bagFlushState.end() && it->second;
}

// Turns an item into the form that is saved, the counterpart of what initBag and initEquip read. A
// null item gives a default record.
BagItemRecord BagMgr::itemRecord(Item* item, int num) {
    BagItemRecord r;
    if (!item) return r;
    r.id = item->getId();
    r.num = num;
    if (EquipItem* equip = item->toEquipItem()) {
        EquipDataRecord data;
        data.skills = equip->getSkills();
        for (const DiamondSlot* socket : equip->getSockets()) {
            const DiamondItem* gem = socket ? socket->getItem() : nullptr;
            // An empty socket is stored as an empty entry so that gems keep their sockets: gem,
            // empty, gem gives three entries, not two.
            if (gem)
                data.gems.push_back(SetGemRecord{gem->getId(), gem->getLevel(), gem->getExp()});
            else
                data.gems.push_back(std::nullopt);
        }
        data.initialised = equip->getInitFlag();
        r.equipData = std::move(data);
    } else if (DiamondItem* gem = item->toDiamondItem()) {
        r.diamondData = GemDataRecord{gem->getLevel(), gem->getExp()};
    }
    return r;
}

// Slots without an item are left out, since position has no meaning in a bag.
std::vector<BagItemRecord> BagMgr::bagRecords(int bagType) const {
    std::vector<BagItemRecord> out;
    if (const SlotList* list = bag(bagType)) {
        for (Slot* slot : list->getSlots())
            if (slot && slot->getItem()) out.push_back(itemRecord(slot->getItem(), slot->getNum()));
    }
    return out;
}

// Writes a record for each position, empty ones too, because initEquip reads by index and the
// level must survive without an item.
std::vector<EquipSlotRecord> BagMgr::equipRecords() const {
    std::vector<EquipSlotRecord> out;
    for (EquipSlot* slot : equipSlots) {
        EquipSlotRecord r;
        r.level = slot->getStrengthLevel();
        if (EquipItem* item = slot->getItem()) r.item = itemRecord(item, slot->getNum());
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<std::optional<MagicSlotRecord>> BagMgr::magicRecords() const {
    std::vector<std::optional<MagicSlotRecord>> out;
    for (MagicSlot* cell : magicSlots) {
        MagicItem* item = cell->getItem();
        // A cell whose count is 0 is stored as empty, yet still takes its place in the list, as
        // initMagic reads by index.
        if (item && cell->getNum() > 0)
            out.push_back(MagicSlotRecord{item->getId(), cell->getNum()});
        else
            out.push_back(std::nullopt);
    }
    return out;
}

// Saves bag and worn equipment together: an item has moved between them, and storing one side
// alone could lose or double it.
void BagMgr::saveEquipChange() {
    DataCenter* dc = DataCenter::instance();
    dc->updateCharBagSlots(false);
    dc->updateCharEquipSlots(equipRecords());
}

// Bag and bar are stored together for the same reason as in saveEquipChange.
void BagMgr::saveMagicChange() {
    DataCenter* dc = DataCenter::instance();
    dc->updateCharBagSlots(false);
    dc->updateCharMagicSlots(magicRecords());
}

// --- Look-ups ------------------------------------------------------------------------

int BagMgr::getBagTypeByBigType(int bigType) {
    // Indexed by the item's big type, 0 to 6. Types 3 and 4 have no bag here and give -1, as does
    // a number outside the table; type 5 gives BAG_MAGIC.
    static constexpr int kBags[7] = {BAG_ITEM, BAG_EQUIP, BAG_DIAMOND, -1,
                                     -1,       BAG_MAGIC, BAG_SPECIAL};
    return bigType >= 0 && bigType < 7 ? kBags[bigType] : -1;
}

// The -1 of a type without a bag ends here as null, so callers test the list and not the type.
SlotList* BagMgr::bag(int bagType) const {
    return bagType >= 0 ? bags.at(static_cast<size_t>(bagType)) : nullptr;
}

SlotList* BagMgr::bagOfId(int itemId) const {
    return bag(getBagTypeByBigType(Item::getBigType(itemId)));
}

SlotList* BagMgr::bag(Item* item) const {
    return item ? bagOfId(item->getId()) : nullptr;
}

// The item tells the bag. An empty slot has none, so its slot id is searched for in all lists. For
// a slot that holds an item this does not prove that the slot is in that bag; callers check with
// contains.
SlotList* BagMgr::bag(Slot* slot) const {
    if (!slot) return nullptr;
    if (Item* item = slot->getItem()) return bag(item);
    for (SlotList* list : bags)
        if (list->getSlotById(slot->getSlotId())) return list;
    return nullptr;
}

int BagMgr::getItemNum(int id) const {
    const SlotList* list =
        Item::getBigType(id) == ITEM_BAGUA ? BaguaMgr::instance()->getBag() : bagOfId(id);
    return list ? list->getItemNum(id) : 0;
}

Slot* BagMgr::getSlotById(int id, int slotId) const {
    // An id at or below the base is answered with null, without a search.
    if (slotId <= Slot::FIRST_SLOT_ID_BASE) return nullptr;
    const SlotList* list =
        Item::getBigType(id) == ITEM_BAGUA ? BaguaMgr::instance()->getBag() : bagOfId(id);
    return list ? list->getSlotById(slotId) : nullptr;
}

EquipSlot* BagMgr::getMatchEquipSlot(int type) const {
    return type >= 0 ? equipSlots.at(static_cast<size_t>(type)) : nullptr;
}

// With wornFirst, a worn piece of this id wins over one in the bag; otherwise the worn set is not
// looked at.
Slot* BagMgr::getEquipSlot(int id, bool wornFirst) const {
    if (wornFirst) {
        EquipSlot* worn = getMatchEquipSlot(Item::getType(id));
        if (worn && worn->getItem() && worn->getItem()->getId() == id) return worn;
    }
    const SlotList* list = bag(BAG_EQUIP);
    return list ? list->getItemSlot(id) : nullptr;
}

// Positions without equipment count too, since the level is the position's.
int BagMgr::getTotalEquipStrengthLevel() const {
    int total = 0;
    for (const EquipSlot* slot : equipSlots) total += slot->getStrengthLevel();
    return total;
}

// Looks through the whole bar for the item before taking an empty cell. With cells empty, item 7,
// a request for 7 gives the second cell; a single pass would take the first and split the stack.
MagicSlot* BagMgr::getMatchMagicSlot(int id, bool allowEmpty) const {
    for (MagicSlot* cell : magicSlots) {
        const MagicItem* item = cell->getItem();
        if (item && item->getId() == id) return cell;
    }
    if (allowEmpty) {
        for (MagicSlot* cell : magicSlots)
            if (!cell->getItem()) return cell;
    }
    return nullptr;
}

// The price of one item, not of the whole stack; 0 for a null or empty slot.
int BagMgr::calPrice(Slot* slot) const {
    Item* item = slot ? slot->getItem() : nullptr;
    return item ? item->getGold() : 0;
}

bool BagMgr::canAddItem(int id, int n) const {
    if (n <= 0) return false;
    // Items with isUse 1 are used up on arrival by addItem and take no place in a bag.
    if (Item::getData(id).at("isUse").asInt() == 1) return true;
    const SlotList* list =
        Item::getBigType(id) == ITEM_BAGUA ? BaguaMgr::instance()->getBag() : bagOfId(id);
    return list && list->canAddItem(id, n);
}

// Tells whether all items fit together. Wishes are grouped by bag first, because two items that
// each fit alone may not both fit. One unknown id refuses the whole set, while counts of 0 or less
// are ignored.
bool BagMgr::canAddItems(const std::vector<ItemCfg>& items) const {
    std::map<const SlotList*, std::vector<ItemCfg>> byBag;
    for (const ItemCfg& cfg : items) {
        if (cfg.num <= 0) continue;
        const eng::ValueMap& row = Item::getData(cfg.id);
        if (row.empty()) return false;
        if (row.at("isUse").asInt() == 1) continue;
        const bool piece = Item::getBigType(cfg.id) == ITEM_BAGUA;
        const SlotList* list = piece ? BaguaMgr::instance()->getBag() : bagOfId(cfg.id);
        if (!list) return false;
        // A piece counts once whatever its number, as addItem also hands BaguaMgr the id without a
        // count.
        byBag[list].push_back(piece ? ItemCfg{cfg.id, 1} : cfg);
    }
    for (const auto& [list, wanted] : byBag)
        if (!list->canAddItems(wanted)) return false;
    return true;
}

// Appends to what the caller already has in out, and the sort then covers the whole vector, not
// just the new slots.
void BagMgr::collect(const SlotList* list, std::vector<Slot*>& out, bool profOnly, int sortType) {
    if (list) {
        for (Slot* slot : list->getSlots()) {
            Item* item = slot ? slot->getItem() : nullptr;
            if (item && (!profOnly || item->isProfMatch())) out.push_back(slot);
        }
    }
    if (sortType != 0) sortSlots(out, sortType);
}

void BagMgr::getBagEquip(std::vector<Slot*>& out, bool profOnly, int sortType) const {
    collect(bag(BAG_EQUIP), out, profOnly, sortType);
}

void BagMgr::getBagItem(std::vector<Slot*>& out, bool profOnly, int sortType) const {
    collect(bag(BAG_ITEM), out, profOnly, sortType);
}

void BagMgr::getBagDiamond(std::vector<Slot*>& out, bool profOnly, int sortType) const {
    collect(bag(BAG_DIAMOND), out, profOnly, sortType);
}

void BagMgr::getBagMagicItems(std::vector<Slot*>& out, bool profOnly, int sortType) const {
    collect(bag(BAG_MAGIC), out, profOnly, sortType);
}

void BagMgr::getFishItems(std::vector<Slot*>& out, bool profOnly, int sortType) const {
    if (const SlotList* list = bag(BAG_ITEM)) {
        for (Slot* slot : list->getSlots()) {
            Item* item = slot ? slot->getItem() : nullptr;
            // Fish lie in the ordinary item bag and are told apart by the type in their template
            // row.
            if (!item || item->getData().at("type").asInt() != FISH_TYPE) continue;
            if (!profOnly || item->isProfMatch()) out.push_back(slot);
        }
    }
    if (sortType != 0) sortSlots(out, sortType);
}

// Worn pieces come first and are not filtered by profession. With a sort type they mix with the
// bag's, because collect sorts the whole vector.
void BagMgr::getAllEquip(std::vector<Slot*>& out, bool profOnly, int sortType) const {
    for (EquipSlot* slot : equipSlots)
        if (slot->getItem()) out.push_back(slot);
    getBagEquip(out, profOnly, sortType);
}

// Type 1 sorts by quality, highest first; type 2 also puts gems with more experience first within
// a quality. Other types leave the order alone. The sort is stable: qualities 3, 5, 3 become 5, 3,
// 3 with the two 3s in their earlier order.
void BagMgr::sortSlots(std::vector<Slot*>& slots, int sortType) {
    if (sortType != 1 && sortType != 2) return;
    auto gemExp = [](Item* item) {
        DiamondItem* gem = Item::toDiamondItem(item);
        return gem ? gem->getExp() : 0;
    };
    std::stable_sort(slots.begin(), slots.end(), [&](Slot* a, Slot* b) {
        Item* ia = a ? a->getItem() : nullptr;
        Item* ib = b ? b->getItem() : nullptr;
        // Empty slots go last. Two empty ones compare as equal, which the sort needs for a valid
        // ordering.
        if (!ia || !ib) return ia && !ib;
        const int qa = ia->getQuality();
        const int qb = ib->getQuality();
        if (qa != qb) return qa > qb;
        return sortType == 2 && gemExp(ia) > gemExp(ib);
    });
}

// --- Changing the bags -----------------------------------------------------------------

int BagMgr::addItem(int id, int n, int promptLanguageId, bool save) {
    // The result is 0 when nothing was given. Otherwise it is the slot id, except for an item used
    // at once, where 1 only means success.
    if (n <= 0) return 0;
    const eng::ValueMap& row = Item::getData(id);
    if (row.at("isUse").asInt() == 1)
        return ItemUseManager::useItem(row, n, nullptr, nullptr, promptLanguageId) ? 1 : 0;
    const int bigType = Item::getBigType(id);
    if (bigType == ITEM_INVALID) return 0;
    if (row.empty()) {
        ENG_LOGW(kTag, "item %d has no template row: not given", id);
        return 0;
    }
    if (bigType == ITEM_BAGUA) return BaguaMgr::instance()->addPiece(id, save);
    SlotList* list = bagOfId(id);
    if (!list) {
        ENG_LOGW(kTag, "item %d has no bag: not given", id);
        return 0;
    }
    int64_t added = 0;
    const int slotId = list->addItem(id, n, added);
    if (slotId == 0) return 0;
    // The prompt tells what arrived, so it waits for the bag's answer.
    if (promptLanguageId != -1) {
        ActionCaster::instance()->addPrompt(
            languageText(promptLanguageId,
                         {{"name", item_row::textOf(row, "name")}, {"num", std::to_string(n)}}));
    }
    // The boost follows the amount the bag reports as added, not the amount asked for.
    if (bigType == ITEM_SPECIAL) handleSpecialItem(row, clampToInt(added));
    return slotId;
}

// Adds the boosts of a special item, written as property|amount pairs parted by commas. With count
// 2, "3|20,5|1" adds 40 to property 3 and 2 to property 5. Rows of a type other than 1 have no
// boost, and an entry without an amount is skipped.
void BagMgr::handleSpecialItem(const eng::ValueMap& row, int count) {
    if (row.empty() || count <= 0) return;
    if (row.at("type").asInt() != 1) return;
    std::vector<std::string> entries;
    strsplit(item_row::textOf(row, "value"), ',', entries);
    for (const std::string& entry : entries) {
        std::vector<std::string> parts;
        strsplit(entry, '|', parts);
        if (parts.size() < 2) continue;
        // Multiplied in 64 bits and clamped afterwards, so a large count cannot wrap around.
        const int64_t amount = static_cast<int64_t>(to_int(parts[1])) * count;
        if (CharInfo* hero = GameContext::charInfo)
            hero->addOtherProp(to_int(parts[0]), clampToInt(amount), false);
    }
    if (inited) updateHeroProp();
}

// Puts on equipment from the bag and leaves the piece worn so far in the same bag slot. The checks
// come before the first change, so a refusal there leaves bag and position as they were.
bool BagMgr::placeEquip(Slot* bagSlot) {
    EquipItem* item = bagSlot ? Item::toEquipItem(bagSlot->getItem()) : nullptr;
    if (!item) return false;
    if (!item->canPlace()) {
        castPrompt(languageText(TEXT_WRONG_JOB));
        return false;
    }
    SlotList* equipBag = bag(BAG_EQUIP);
    EquipSlot* worn = getMatchEquipSlot(item->getType());
    if (!equipBag || !equipBag->contains(bagSlot) || !worn) return false;
    // Every gem of the equipment worn so far must find a place first.
    if (EquipItem* old = worn->getItem()) {
        const int gems = old->getDiamondCount();
        SlotList* gemBag = bag(BAG_DIAMOND);
        // With 50 places of which 48 are taken, three gems do not fit and the change is refused
        // before any gem is removed.
        if (gems > 0 && (!gemBag || gemBag->getCapacity() - gemBag->getNum() < gems)) return false;
        if (EquipPropMgr::instance()->removeEquipDiamond(worn, false) > 0)
            ActionCaster::instance()->castPromptTips(languageText(TEXT_GEMS_OUT));
    }
    // Holds the slot until the end, as removing it from the bag may drop the last other reference.
    eng::RefPtr<Slot> keep(bagSlot);
    bagSlot->swapItem(*worn);
    // Nothing was worn there before, so the swap left the bag slot without an item.
    if (!bagSlot->getItem()) equipBag->removeSlot(bagSlot);
    equipBag->setDirty();
    updateHeroProp();
    saveEquipChange();
    return true;
}

// Takes off a worn piece and puts it into the equipment bag. An already empty position counts as
// success.
bool BagMgr::removeEquip(EquipSlot* worn) {
    if (!worn || !equipSlots.contains(worn)) return false;
    EquipItem* item = worn->getItem();
    if (!item) return true;
    SlotList* equipBag = bag(BAG_EQUIP);
    if (!equipBag || !item->canRemove()) return false;
    // The bag takes the item before the position lets go of it, so if the bag refuses, the piece
    // stays worn.
    if (!equipBag->addSlot(Slot::create(item))) return false;
    worn->clearItem();
    equipBag->setDirty();
    updateHeroProp();
    saveEquipChange();
    return true;
}

// Moves as many as fit from a bag slot to the bar, and a partial move is a success. If a cell
// takes 10 and holds 7, a bag slot of 5 gives 3 and keeps 2.
bool BagMgr::placeMagicItem(Slot* bagSlot, bool showPrompt, bool save, bool fullValue) {
    MagicItem* item = bagSlot ? Item::toMagicItem(bagSlot->getItem()) : nullptr;
    if (!item || !item->canPlace()) return false;
    SlotList* magicBag = bag(BAG_MAGIC);
    if (!magicBag || !magicBag->contains(bagSlot)) return false;
    const int id = item->getId();
    MagicSlot* cell = getMatchMagicSlot(id, true);
    if (!cell) {
        if (showPrompt) castPrompt(languageText(TEXT_BAR_FULL));
        return false;
    }
    // An empty cell has no item to ask for its remaining room, so the limit comes from the id.
    const int room = cell->getItem() ? cell->getRemainNum() : MagicItem::getMaxNum(id);
    // Whether an already full cell counts as success is the caller's choice.
    if (room <= 0) return fullValue;
    const int k = std::min(room, bagSlot->getNum());
    if (k <= 0) return false;
    // The cell's new item is made before anything moves.
    eng::RefPtr<MagicItem> fresh;
    if (!cell->getItem()) {
        fresh = MagicItem::create(id);
        if (!fresh) return false;
    }
    // Taken from the bag first; if that fails, the cell has not been touched.
    if (!magicBag->removeSlotItem(bagSlot, k)) return false;
    // The new item starts at count 0, so the next line can add k for both new and filled cells.
    if (fresh) cell->setItem(fresh.get(), 0, true);
    cell->setNum(cell->getNum() + k);
    if (save) saveMagicChange();
    return true;
}

bool BagMgr::placeMagicItem(int id, bool showPrompt, bool save, bool fullValue) {
    SlotList* magicBag = bag(BAG_MAGIC);
    Slot* slot = magicBag ? magicBag->getItemSlot(id) : nullptr;
    return slot && placeMagicItem(slot, showPrompt, save, fullValue);
}

// Puts everything into the bag and then, if asked, fills the bar from there. With place set, false
// can also mean that the items are in the bag but found no cell.
bool BagMgr::addMagicItem(int id, int n, bool place, bool refresh, bool save) {
    SlotList* magicBag = bag(BAG_MAGIC);
    if (!magicBag || Item::getBigType(id) != ITEM_MAGIC) return false;
    if (magicBag->addItem(id, n) == 0) return false;
    if (!place) return true;
    // A full cell counts as success here, since the items already lie in the bag.
    const bool placed = placeMagicItem(id, false, save, true);
    if (refresh) GameContext::updateMagicItemLayer();
    return placed;
}

// Returns a cell's stack to the bag as a whole or not at all. An empty cell counts as success, and
// a cell with count 0 is cleared without touching the bag.
bool BagMgr::removeMagicItem(MagicSlot* cell, bool save) {
    if (!cell || !magicSlots.contains(cell)) return false;
    MagicItem* item = cell->getItem();
    if (!item) return true;
    const int num = cell->getNum();
    if (num > 0) {
        SlotList* magicBag = bag(BAG_MAGIC);
        if (!magicBag || !item->canRemove()) return false;
        const int id = item->getId();
        // Asked first, so a bag with room for only part of the stack is refused before anything is
        // added.
        if (!magicBag->canAddItem(id, num)) return false;
        if (magicBag->addItem(id, num) == 0) return false;
    }
    cell->setItem(nullptr, num, true);
    if (save) saveMagicChange();
    return true;
}

// Swaps two cells by building the bar anew: in a bar of four, 0 and 2 give the order 2, 1, 0, 3.
// The new vector holds its own references, so no cell is freed on the way.
bool BagMgr::switchMagicItem(int i, int j, bool save) {
    const int size = static_cast<int>(magicSlots.size());
    if (i < 0 || j < 0 || i >= size || j >= size) return false;
    eng::RefVector<MagicSlot> swapped;
    for (int k = 0; k < size; ++k) {
        const int from = k == i ? j : (k == j ? i : k);
        swapped.pushBack(magicSlots[static_cast<size_t>(from)]);
    }
    magicSlots.swap(swapped);
    // Only the bar is saved, as no bag has changed.
    if (save) DataCenter::instance()->updateCharMagicSlots(magicRecords());
    return true;
}

bool BagMgr::sellBagItem(Slot* slot, int n, bool showPrompt, bool save) {
    if (n <= 0 || !slot) return false;
    Item* item = slot->getItem();
    if (!item || !item->canSell()) return false;
    SlotList* list = bag(slot);
    // The bag was found by the item's id, so a worn slot gets this far too; contains refuses it.
    if (!list || !list->contains(slot) || slot->getNum() < n) return false;
    GlobalInfo* wallet = GameContext::globalInfo;
    // Checked before anything is removed, so items are not taken without an account to pay into.
    if (!wallet) {
        ENG_LOGW(kTag, "no account to pay into: nothing sold");
        return false;
    }
    // Worked out before the removal, which may free the item, and in 64 bits because count times
    // price can exceed an int.
    const int64_t price = static_cast<int64_t>(n) * item->getGold();
    if (!list->removeSlotItem(slot, n)) return false;
    // A positive amount is always taken (a wallet past its limit keeps the
    // largest amount).
    if (wallet->addMoney(price, REASON_SELL, false)) {
        if (showPrompt) castPrompt(languageText(TEXT_SOLD, {{"num", std::to_string(price)}}));
        if (save) {
            DataCenter::instance()->updateCharBagSlots(false);
            eng::Engine::get().eventHub().dispatchCustom("Update_Money");
        }
    }
    return true;
}

// Sells all sellable stacks of the chosen colours in one bag. Equipment is not sold but handed to
// EquipPropMgr to be decomposed.
bool BagMgr::quickSell(int bagType, const std::vector<bool>& colours, bool showPrompt) {
    if (bagType == BAG_EQUIP) return EquipPropMgr::instance()->quickDecompose(colours, showPrompt);
    SlotList* list = bag(bagType);
    if (!list) return false;
    GlobalInfo* wallet = GameContext::globalInfo;
    if (!wallet) {
        ENG_LOGW(kTag, "no account to pay into: nothing sold");
        return false;
    }
    // Gathered first and removed afterwards, so the list is not changed while it is being walked.
    std::vector<Slot*> sold;
    int64_t total = 0;
    for (Slot* slot : list->getSlots()) {
        Item* item = slot ? slot->getItem() : nullptr;
        if (!item || !item->canSell() || slot->getNum() <= 0) continue;
        const int color = item->getColor();
        // Colours count from 1 and the choices from 0: colour 3 is decided by colours[2]. A colour
        // beyond the choices is kept.
        if (color < 1 || color > static_cast<int>(colours.size()) ||
            !colours[static_cast<size_t>(color - 1)])
            continue;
        sold.push_back(slot);
        total += static_cast<int64_t>(slot->getNum()) * item->getGold();
    }
    // Reached with nothing removed yet, so stacks that would bring no money stay in the bag.
    if (total == 0) return false;
    for (Slot* slot : sold) list->removeSlot(slot, false);
    if (!wallet->addMoney(total, REASON_QUICK_SELL, false)) return false;
    if (showPrompt) {
        std::string text = ResourceManager::instance().getLangData(TEXT_SOLD);
        strreplace(text, "|0|", std::to_string(total));
        castPrompt(text);
    }
    setBagFlushState(bagType, true);
    DataCenter::instance()->updateCharBagSlots(false);
    return true;
}

}  // namespace zib
