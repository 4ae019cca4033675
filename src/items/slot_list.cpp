/*
 * Keeps the slots of one bag and does the stack arithmetic for adding, removing, counting and
 * testing room. addItem fills existing stacks and then opens slots with items from ItemFactory,
 * while canAddItem and canAddItems work out the room beforehand without changing anything. Changes
 * are reported through setDirty, which flags the bag type with the bag manager instead of saving
 * here; removeSlot can be told to skip that.
 */
#include "items/slot_list.h"

#include <algorithm>
#include <map>

#include "app/game_context.h"
#include "engine/base/log.h"
#include "items/bag_mgr.h"
#include "items/item_factory.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "bag";

// A null slot and a slot without an item match no id.
bool holds(const Slot* slot, int id) {
    const Item* item = slot ? slot->getItem() : nullptr;
    return item && item->getId() == id;
}

}  // namespace

SlotList* SlotList::create(int capacity) {
    return eng::createAuto<SlotList>(capacity);
}

bool SlotList::init(int cap) {
    capacity = cap;
    return true;
}

int64_t SlotList::freeSlots() const {
    // The floor of 0 covers a capacity below the number of slots held, such as the initial -1.
    return std::max<int64_t>(0, static_cast<int64_t>(capacity) - getNum());
}

int64_t SlotList::getItemNum64(int id) const {
    int64_t total = 0;
    for (const Slot* slot : slots)
        if (holds(slot, id)) total += slot->getNum();
    return total;
}

int SlotList::getItemNum(int id) const {
    return clampToInt(getItemNum64(id));
}

Slot* SlotList::getItemSlot(int id) const {
    for (Slot* slot : slots)
        if (holds(slot, id)) return slot;
    return nullptr;
}

Slot* SlotList::getSlotById(int slotId) const {
    for (Slot* slot : slots)
        if (slot && slot->getSlotId() == slotId) return slot;
    return nullptr;
}

bool SlotList::addSlot(Slot* slot) {
    if (!slot || getNum() >= capacity) return false;
    slots.pushBack(slot);
    setDirty();
    return true;
}

bool SlotList::removeSlot(Slot* slot, bool markDirty) {
    if (!slot || !slots.eraseObject(slot)) return false;
    if (markDirty) setDirty();
    return true;
}

bool SlotList::removeSlotItem(Slot* slot, int n) {
    // The checks come before any change, and contains keeps a slot of another bag from being
    // altered through this list.
    if (n <= 0 || !slot || slot->getNum() < n || !slots.contains(slot)) return false;
    slot->setNum(slot->getNum() - n);
    // Removal releases the list's reference and may destroy the slot, so it is not touched
    // afterwards.
    if (slot->getNum() == 0) removeSlot(slot);
    setDirty();
    return true;
}

void SlotList::removeItem(int id, int n) {
    // Each pass searches again from the end because removals change the list. Taking 10 from slots
    // of 5, 99 and 3 empties the last one, then takes 7 from the 99 and leaves 92.
    while (n > 0) {
        Slot* last = nullptr;
        for (auto it = slots.raw().rbegin(); it != slots.raw().rend(); ++it) {
            if (holds(*it, id)) {
                last = *it;
                break;
            }
        }
        if (!last) return;
        const int count = last->getNum();
        if (count >= n) {
            removeSlotItem(last, n);
            return;
        }
        // A slot holding nothing (or less) cannot give anything: take it out
        // so the search moves on instead of finding it again.
        if (count <= 0) {
            removeSlot(last);
            continue;
        }
        removeSlotItem(last, count);
        n -= count;
    }
}

int SlotList::addItem(int id, int n) {
    int64_t added = 0;
    return addItem(id, n, added);
}

// With a stack of 99, one slot at 95 and n of 110, 4 go into that slot and two new slots get 99
// and 7. The id returned is that of the slot with 7, and added is 110.
int SlotList::addItem(int id, int n, int64_t& added) {
    added = 0;
    if (n <= 0) return 0;
    if (!Item::hasData(id)) {
        ENG_LOGW(kTag, "item %d has no template row: not added", id);
        return 0;
    }
    const int64_t stack = Item::getItemStack(id);
    int64_t left = n;
    Slot* last = nullptr;
    if (stack >= 2) {
        for (Slot* slot : slots) {
            if (left == 0) break;
            if (!holds(slot, id) || slot->getNum() >= stack) continue;
            const int64_t take = std::min(left, stack - slot->getNum());
            slot->setNum(clampToInt(slot->getNum() + take));
            left -= take;
            last = slot;
        }
    }
    while (left > 0 && getNum() < capacity) {
        // Each new slot gets an item object of its own, so two equipments added together roll
        // their skills separately.
        Item* item = ItemFactory::make(id, nullptr, "");
        if (!item) {
            ENG_LOGW(kTag, "item %d cannot be built: not added", id);
            break;
        }
        Slot* slot = Slot::create(item);
        // Slot and item are autoreleased, so leaving the loop here needs no cleanup.
        if (!addSlot(slot)) break;
        const int64_t take = std::min(left, stack);
        slot->setNum(clampToInt(take));
        left -= take;
        last = slot;
    }
    if (!last) return 0;
    added = n - left;
    // addSlot has flagged new slots already, but filling up existing ones has not, so the flag is
    // set here for both.
    setDirty();
    return last->getSlotId();
}

bool SlotList::canAddItem(int id, int n) const {
    if (n <= 0 || !Item::hasData(id)) return false;
    const int64_t stack = Item::getItemStack(id);
    // With a stack of 99, one free slot and a partial stack of 90, the room is 99 here and 108
    // after the loop below.
    int64_t room = freeSlots() * stack;
    if (n <= room) return true;
    if (stack <= 1) return false;
    // What the partial stacks still take counts as well: addItem fills them
    // before it opens new slots.
    for (const Slot* slot : slots) {
        if (holds(slot, id) && slot->getNum() < stack) room += stack - slot->getNum();
        if (n <= room) return true;
    }
    return false;
}

bool SlotList::canAddItems(const std::vector<ItemCfg>& items) const {
    // Summing per id first keeps two entries of one id from both counting the same partial stack.
    std::map<int, int64_t> wanted;
    for (const ItemCfg& cfg : items) {
        // A negative count would cancel a real one of the same id.
        if (cfg.num <= 0) continue;
        if (!Item::hasData(cfg.id)) return false;
        wanted[cfg.id] += cfg.num;
    }
    int64_t free = freeSlots();
    for (const auto& [id, count] : wanted) {
        int64_t t = count;
        const int64_t stack = Item::getItemStack(id);
        if (stack > 1) {
            const int64_t held = getItemNum64(id);
            // The room comes from the total held, as if packed into the fewest slots: with a stack
            // of 99 and 120 held, the remainder of 21 leaves room for 78.
            if (held > 0 && held % stack > 0) t -= stack - held % stack;
        }
        // Rounds up to whole slots: 100 items at a stack of 99 need (100 + 98) / 99 = 2. What fits
        // into held stacks needs none.
        const int64_t needed = t <= 0 ? 0 : (t + stack - 1) / stack;
        if (needed > free) return false;
        // The ids share the same free slots, so each one leaves fewer for the next.
        free -= needed;
    }
    return true;
}

void SlotList::setDirty() {
    if (GameContext::bagMgr) GameContext::bagMgr->setBagFlushState(bagType, true);
}

}  // namespace zib
