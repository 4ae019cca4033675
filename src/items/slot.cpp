/*
 * Manages the reference a cell holds to its item, and the extra rules of gem sockets and magic-bar
 * cells. An item enters a cell through holdItem, adoptItem or storeItem, and the choice decides
 * who owns which reference afterwards; the destructor releases what is left. Sockets also keep the
 * gem's own mark in step, and magic cells keep a count and a limit that are saved after each
 * successful use.
 */
#include "items/slot.h"

#include <utility>

#include "app/game_context.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "meta/item_use_manager.h"
#include "save/data_center.h"
#include "unit/player.h"

namespace zib {

namespace {

int nextSlotId() {
    static int counter = Slot::FIRST_SLOT_ID_BASE;
    return ++counter;
}

}  // namespace

Slot::Slot() : slotId(nextSlotId()) {}

Slot::~Slot() {
    if (item) item->release();
}

Slot* Slot::create(Item* item) {
    auto* slot = new Slot();
    slot->holdItem(item);
    slot->autorelease();
    return slot;
}

void Slot::holdItem(Item* newItem) {
    // Retaining first keeps the item alive when it is the one already held and this slot has its
    // last reference.
    if (newItem) newItem->retain();
    Item* old = std::exchange(item, newItem);
    if (old) old->release();
}

void Slot::adoptItem(Item* newItem) {
    // The same item again: the reference handed over replaces the one held.
    Item* old = std::exchange(item, newItem);
    if (old) old->release();
}

void Slot::swapItem(Slot& other) {
    // Exchanges the bare pointers, so no reference count changes; maxNum and a gem's socket mark
    // are left alone too.
    std::swap(item, other.item);
}

void Slot::clearItem() {
    holdItem(nullptr);
}

DiamondSlot* Slot::toDiamondSlot() {
    return dynamic_cast<DiamondSlot*>(this);
}

MagicSlot* Slot::toMagicSlot() {
    return dynamic_cast<MagicSlot*>(this);
}

EquipSlot* Slot::toEquipSlot() {
    return dynamic_cast<EquipSlot*>(this);
}

// --- Worn positions ------------------------------------------------------------

EquipSlot* EquipSlot::create(EquipItem* equipment) {
    auto* slot = new EquipSlot();
    slot->holdItem(equipment);
    slot->autorelease();
    return slot;
}

// --- Gem sockets -------------------------------------------------------------------

DiamondSlot* DiamondSlot::create(EquipItem* owner, DiamondItem* gem) {
    if (!owner) return nullptr;
    auto* slot = new DiamondSlot();
    slot->owner = owner;
    // Retains the gem, unlike setItem, which uses up a reference of its caller.
    slot->holdItem(gem);
    if (gem) gem->setInSocket(true);
    slot->autorelease();
    return slot;
}

void DiamondSlot::setItem(DiamondItem* gem) {
    // The mark is cleared before adoptItem, whose release may destroy the old gem. Setting the
    // same gem again skips this step.
    if (DiamondItem* old = getItem(); old && old != gem) old->setInSocket(false);
    if (gem) gem->setInSocket(true);
    adoptItem(gem);
}

bool DiamondSlot::isInEquipedSlot() const {
    if (!owner) return false;
    EquipSlot* worn = BagMgr::instance()->getMatchEquipSlot(owner->getType());
    // Compares objects, not ids: a second equipment with the same id lying in a bag is not the
    // worn one.
    return worn && worn->getItem() == owner;
}

// --- Magic-bar cells ---------------------------------------------------------------

MagicSlot* MagicSlot::create(MagicItem* item, int count) {
    auto* slot = new MagicSlot();
    // With a null item the count argument is not used, and the new cell keeps the initial count of
    // 1.
    slot->setItem(item, count, true);
    slot->autorelease();
    return slot;
}

void MagicSlot::setItem(MagicItem* newItem, int count, bool manageRefs) {
    if (newItem) {
        num = count;
        maxNum = newItem->getMaxNum();
    } else {
        maxNum = 0;
    }
    if (manageRefs) {
        holdItem(newItem);
    } else {
        storeItem(newItem);
    }
}

// Hides the base getter and is not virtual: this one asks the item, while a call through a Slot
// pointer returns the stored maxNum.
int MagicSlot::getMaxNum() const {
    MagicItem* item = getItem();
    return item ? item->getMaxNum() : 0;
}

int MagicSlot::getRemainNum() const {
    return getItem() ? getMaxNum() - num : 0;
}

int MagicSlot::useItem() {
    MagicItem* item = getItem();
    if (!item || num <= 0) return 0;
    CharInfo* hero = GameContext::charInfo;
    // A refused use leaves the count and the saved document untouched. Without a hero the rules
    // get a null player.
    if (!ItemUseManager::useMagicItem(item->getData(), hero ? hero->player : nullptr, nullptr,
                                      false))
        return 0;
    num -= 1;
    // This may destroy the item, so the local pointer must not be used from here on. The save
    // follows so that it records the new count.
    if (num < 1) clearItem();
    DataCenter::instance()->updateCharMagicSlots(BagMgr::instance()->magicRecords());
    return 1;
}

// --- Bagua cells ---------------------------------------------------------------------

BaguaSlot* BaguaSlot::create(Item* piece) {
    auto* slot = new BaguaSlot();
    slot->holdItem(piece);
    slot->autorelease();
    return slot;
}

}  // namespace zib
