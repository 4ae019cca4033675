#pragma once
// One bag: an ordered list of slots with a capacity and a bag type, able to
// stack items, add, remove and count them, and to tell the bag manager that
// the bag must be saved. The list holds one reference to each slot. Counts
// and room are computed in 64 bits: special items stack to the int limit.
// Main thread only.
#include <cstdint>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/ref_containers.h"
#include "items/slot.h"

namespace zib {

// An item id and a count, the element of a room test for several kinds.
struct ItemCfg {
    int id = 0;
    int num = 0;
};

class SlotList : public eng::Ref {
public:
    // Autoreleased; an empty list (bag type -1).
    static SlotList* create(int capacity);
    bool init(int cap);

    int getCapacity() const { return capacity; }
    int getBagType() const { return bagType; }
    void setBagType(int type) { bagType = type; }
    const eng::RefVector<Slot>& getSlots() const { return slots; }

    int getNum() const { return static_cast<int>(slots.size()); }
    // The sum of the counts of the slots holding the id (at most the int
    // limit).
    int getItemNum(int id) const;
    int64_t getItemNum64(int id) const;
    // The first slot holding the id, or null.
    Slot* getItemSlot(int id) const;
    Slot* getSlotById(int slotId) const;
    bool contains(const Slot* slot) const { return slots.contains(slot); }

    // Appends the slot (retained) and marks the bag dirty; false when the
    // list is full.
    bool addSlot(Slot* slot);
    // Removes that very slot (released); false when it is not here. With
    // markDirty the bag is marked dirty.
    bool removeSlot(Slot* slot, bool markDirty = true);
    // Takes n (above 0, at most the slot's count) from a slot of this list;
    // a slot left at 0 leaves the list. False (nothing changed) otherwise.
    bool removeSlotItem(Slot* slot, int n);
    // Removes n items of an id, from the slot nearest the end first; as many
    // as there are when fewer are held.
    void removeItem(int id, int n);
    // Adds n items of an id: partial stacks first, then new slots of at most
    // a stack each while the list has room. Returns the slot id of the last
    // slot that received items, 0 when none did (an id without a row, n of 0
    // or less, or a full list); items beyond the room are not added.
    int addItem(int id, int n);
    // The same, also telling how many were added.
    int addItem(int id, int n, int64_t& added);
    // Whether n (above 0) items of an id fit: the free slots' room plus the
    // room left in the partial stacks of that id.
    bool canAddItem(int id, int n) const;
    // Whether all of the items fit at once (counts summed per id; entries of
    // 0 or less ask for nothing).
    bool canAddItems(const std::vector<ItemCfg>& items) const;

    // Marks the bag dirty with the bag manager (a list of type -1 is not
    // one of its bags and is ignored there).
    void setDirty();

    SlotList() = default;

private:
    int64_t freeSlots() const;

    int capacity = -1;
    eng::RefVector<Slot> slots;
    int bagType = -1;
};

}  // namespace zib
