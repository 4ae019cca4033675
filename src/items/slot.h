#pragma once
// A slot is one cell that holds an item and a count: a bag cell, a worn
// position, a gem socket, a magic-bar cell or a bagua cell. Every slot gets a
// process-wide unique id (from 10001 on, never reused, never saved) by which
// screens and managers find it again after its list changed. A slot holds one
// reference to its item. Main thread only.
#include "engine/base/ref.h"
#include "items/diamond_item.h"
#include "items/equip_item.h"
#include "items/item.h"
#include "items/magic_item.h"

namespace zib {

class DiamondSlot;
class EquipSlot;
class MagicSlot;

class Slot : public eng::Ref {
public:
    enum Kind { NORMAL = 1, EQUIP = 2, DIAMOND = 3, MAGIC = 4, BAGUA = 5 };
    // Ids are taken after incrementing this, so the first is 10001.
    static constexpr int FIRST_SLOT_ID_BASE = 10000;

    // Autoreleased: a plain bag slot holding the item (or none), count 1.
    static Slot* create(Item* item);

    virtual Item* getItem() const { return item; }
    // Moves the items (and the references to them) between two slots;
    // counts stay with their slots.
    void swapItem(Slot& other);
    // Drops the item (its reference is released); the count stays.
    void clearItem();

    int getNum() const { return num; }
    void setNum(int value) { num = value; }
    // -1 for every slot but a magic-bar cell.
    int getMaxNum() const { return maxNum; }
    int getSlotKind() const { return slotKind; }
    int getSlotId() const { return slotId; }
    // A screen's mark on the slot (a new arrival, say); false when made,
    // never saved.
    bool isMarked() const { return marked; }
    void setMarked(bool on) { marked = on; }

    bool isNormalSlot() const { return slotKind == NORMAL; }
    bool isEquipSlot() const { return slotKind == EQUIP; }
    bool isDiamondSlot() const { return slotKind == DIAMOND; }
    bool isMagicSlot() const { return slotKind == MAGIC; }
    bool isBaguaSlot() const { return slotKind == BAGUA; }
    // Null for another class.
    DiamondSlot* toDiamondSlot();
    MagicSlot* toMagicSlot();
    EquipSlot* toEquipSlot();

    Slot();
    ~Slot() override;

protected:
    // Holds the item (retained) in place of the old one (released).
    void holdItem(Item* newItem);
    // Stores the item without a retain (the caller hands over a reference)
    // and releases the old one.
    void adoptItem(Item* newItem);
    // Stores the item as it is: no retain, no release.
    void storeItem(Item* newItem) { item = newItem; }

    int maxNum = -1;
    int num = 1;
    int slotKind = NORMAL;

private:
    Item* item = nullptr;
    int slotId;
    bool marked = false;
};

// A worn-equipment position; its strengthen level belongs to the position,
// not to the equipment worn there.
class EquipSlot : public Slot {
public:
    static EquipSlot* create(EquipItem* equipment);

    EquipItem* getItem() const override { return Item::toEquipItem(Slot::getItem()); }
    int getStrengthLevel() const { return strengthLevel; }
    void setStrengthLevel(int level) { strengthLevel = level; }

    EquipSlot() { slotKind = EQUIP; }

private:
    int strengthLevel = 1;
};

// A gem socket of an equipment. The equipment owns its sockets, so the socket
// does not hold its owner.
class DiamondSlot : public Slot {
public:
    // Null without an owner.
    static DiamondSlot* create(EquipItem* owner, DiamondItem* gem);

    DiamondItem* getItem() const override { return Item::toDiamondItem(Slot::getItem()); }
    // The gem so far (if any) leaves the socket and is released; a new gem is
    // marked in a socket and stored WITHOUT a retain: the caller hands over
    // one reference it holds (retain an autoreleased gem first).
    virtual void setItem(DiamondItem* gem);
    EquipItem* getOwner() const { return owner; }
    // True when the owner is the equipment worn at its position.
    bool isInEquipedSlot() const;

    DiamondSlot() { slotKind = DIAMOND; }

private:
    EquipItem* owner = nullptr;
};

// A cell of the magic-item bar: maxNum is the item's "maxTake" (0 empty).
class MagicSlot : public Slot {
public:
    static MagicSlot* create(MagicItem* item, int count);

    MagicItem* getItem() const override { return Item::toMagicItem(Slot::getItem()); }
    // With an item: stores it and count, maxNum from its "maxTake". With
    // null: drops the item, maxNum 0, the count stays. manageRefs releases
    // the old item and retains the new one; without it the references move
    // as they are (the cell takes over one the caller holds to the new item,
    // the caller takes over the cell's to the old one).
    void setItem(MagicItem* newItem, int count, bool manageRefs);
    // "maxTake" of the item, 0 when empty.
    int getMaxNum() const;
    // Room left in the cell, 0 when empty.
    int getRemainNum() const;
    // Uses one item in battle (through the item use rules); on success the
    // count drops by 1, an emptied cell drops its item (maxNum stays until a
    // new item is set), and the magic-bar document is rewritten. Returns the use's result, 0 when
    // nothing was used.
    int useItem();

    MagicSlot() {
        slotKind = MAGIC;
        maxNum = 0;
    }
};

// A bagua cell.
class BaguaSlot : public Slot {
public:
    static BaguaSlot* create(Item* piece);

    BaguaSlot() { slotKind = BAGUA; }
};

}  // namespace zib
