#pragma once
// The owner of the player's possessions: the archive's five bags (one slot
// list per BAGTYPE), the selected hero's six worn-equipment positions and the
// four cells of the magic-item bar. Every reward, shop, drop and screen gives
// and takes items through it. It loads everything from the save documents
// when a hero is selected (init) and marks bags for saving when they change;
// the save database rewrites the documents from it. Bagua pieces are counted
// and added through it but kept by the bagua manager.
//
// Operations that cannot act return false (0, null) and change nothing. Main
// thread only.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/base/value.h"
#include "items/slot.h"
#include "items/slot_list.h"
#include "save/save_records.h"

namespace zib {

enum BAGTYPE {
    BAG_ITEM = 0,     // normal items, fish among them ("G_Bag")
    BAG_EQUIP = 1,    // "G_Bag_Equip"
    BAG_DIAMOND = 2,  // gems, "G_Bag_Diamond"
    BAG_MAGIC = 3,    // "G_Bag_Magic"
    BAG_SPECIAL = 4,  // "G_Bag_Specail"
};

class BagMgr {
public:
    static constexpr int BAG_COUNT = 5;
    static constexpr int EQUIP_SLOT_COUNT = 6;
    static constexpr int MAGIC_SLOT_COUNT = 4;
    // The bags have no practical limit.
    static constexpr int BAG_CAPACITY = 2147483647;
    // Default worn equipment per job and position (none in this game).
    static constexpr int DEFAULT_EQUIP[3][EQUIP_SLOT_COUNT] = {};
    // Sale reasons of the wallet.
    static constexpr int REASON_SELL = 1009;
    static constexpr int REASON_QUICK_SELL = 1010;
    // Language texts of the prompts.
    static constexpr int TEXT_WRONG_JOB = 244;
    static constexpr int TEXT_BAR_FULL = 509;
    static constexpr int TEXT_GEMS_OUT = 546;
    static constexpr int TEXT_SOLD = 210;
    // "ItemData" "type" of a caught fish.
    static constexpr int FISH_TYPE = 17;

    // Made empty on first use; registers itself as GameContext::bagMgr.
    static BagMgr* instance();
    // Releases every bag, slot and item and forgets the instance (the end of
    // an engine: the host at exit, a test's teardown).
    static void destroyInstance();

    BagMgr(const BagMgr&) = delete;
    BagMgr& operator=(const BagMgr&) = delete;

    // --- Loading and saving --------------------------------------------------

    // Rebuilds the bags, the worn equipment and the bar from the open
    // archive's cached documents (the previous ones are released); dirty
    // marks count from then on. Call when a hero is selected.
    void init();
    void initBag();
    void initEquip();
    void initMagic();
    bool isInited() const { return inited; }
    // Ignored before init and for bag type -1. A true flag rewrites the
    // special bag at once and the others through the delayed bag refresh
    // (one rewrite 1 s later, however many changes come in between).
    void setBagFlushState(int bagType, bool flag);
    bool getBagFlushState(int bagType) const;

    // What the documents store: the filled slots of a bag in order, the six
    // worn positions, the four bar cells (empty ones as none).
    std::vector<BagItemRecord> bagRecords(int bagType) const;
    std::vector<EquipSlotRecord> equipRecords() const;
    std::vector<std::optional<MagicSlotRecord>> magicRecords() const;
    // The save form of one item with a count.
    static BagItemRecord itemRecord(Item* item, int num);

    // --- Look-ups ------------------------------------------------------------

    // Big types 0-6 -> {0, 1, 2, -1, -1, 3, 4}; anything else -1.
    static int getBagTypeByBigType(int bigType);
    // Null for a type without a bag (and before init).
    SlotList* bag(int bagType) const;
    SlotList* bagOfId(int itemId) const;
    SlotList* bag(Item* item) const;
    // The bag of the slot's item; for an empty slot, the bag holding a slot
    // with its slot id.
    SlotList* bag(Slot* slot) const;

    // Counts owned; pieces are counted in the bagua bag.
    int getItemNum(int id) const;
    // Null for slot ids of 10000 or less.
    Slot* getSlotById(int id, int slotId) const;
    // The worn slot of an equipment type 0-5 (0 the weapon); null otherwise.
    EquipSlot* getMatchEquipSlot(int type) const;
    // With wornFirst, the worn slot of the id's type when it holds that id;
    // else the first slot of the equipment bag holding it; or null.
    Slot* getEquipSlot(int id, bool wornFirst) const;
    int getTotalEquipStrengthLevel() const;
    // The first bar cell holding the id; failing that, with allowEmpty, the
    // first empty cell; else null.
    MagicSlot* getMatchMagicSlot(int id, bool allowEmpty) const;
    const eng::RefVector<EquipSlot>& getEquipSlots() const { return equipSlots; }
    const eng::RefVector<MagicSlot>& getMagicSlots() const { return magicSlots; }

    // The price of one of the slot's item.
    int calPrice(Slot* slot) const;
    // Items used on pick-up ("isUse" 1) always fit.
    bool canAddItem(int id, int n) const;
    // Whether addItem would give all of these at once: every id has a row
    // and each bag has room for its share (a bagua piece takes one cell per
    // entry, whatever its count; entries of 0 or less ask for nothing).
    bool canAddItems(const std::vector<ItemCfg>& items) const;

    // Slot lists for the screens: the slots of a bag holding an item (with
    // profOnly, only items of the hero's job), sorted by sortType (0: bag
    // order). getFishItems: the item bag's fish; getAllEquip: the filled
    // worn slots in position order, then getBagEquip.
    void getBagEquip(std::vector<Slot*>& out, bool profOnly, int sortType) const;
    void getBagItem(std::vector<Slot*>& out, bool profOnly, int sortType) const;
    void getBagDiamond(std::vector<Slot*>& out, bool profOnly, int sortType) const;
    void getBagMagicItems(std::vector<Slot*>& out, bool profOnly, int sortType) const;
    void getFishItems(std::vector<Slot*>& out, bool profOnly, int sortType) const;
    void getAllEquip(std::vector<Slot*>& out, bool profOnly, int sortType) const;
    // 1: quality high to low; 2: quality, then gem exp, high to low; empty
    // slots last; other types leave the list as it is.
    static void sortSlots(std::vector<Slot*>& slots, int sortType);

    // --- Changing the bags ---------------------------------------------------

    // Gives n items of an id: an "isUse" item is used at once (the use's
    // result is returned), a bagua piece goes to the bagua manager (one
    // piece, whatever n), anything else into its bag, with the prompt of
    // promptLanguageId ("name", "num") unless it is -1. Returns the slot id
    // that received them; 0 for none (n of 0 or less, an id without a row or
    // a full bag).
    int addItem(int id, int n, int promptLanguageId = -1, bool save = true);
    // The lasting effect of a special item ("type" 1: "propId|amount,..."
    // raises the hero's extra properties by amount x count).
    void handleSpecialItem(const eng::ValueMap& row, int count);

    // Wears the equipment of a slot of the equipment bag: the gems of the
    // equipment worn at that position go to the gem bag, the two swap, and
    // the bags and "Equip" are rewritten. False when it cannot be worn.
    bool placeEquip(Slot* bagSlot);
    // Takes the equipment off into a new slot of the equipment bag (its gems
    // stay in it); true for an empty slot; false without room.
    bool removeEquip(EquipSlot* worn);

    // Moves magic items from a magic-bag slot into the bar: as many as the
    // matching (or first empty) cell still takes. A full cell gives
    // fullValue; no cell (prompt 509 with showPrompt) or no slot false. With
    // save the bags and "Magic" are rewritten.
    bool placeMagicItem(Slot* bagSlot, bool showPrompt, bool save, bool fullValue);
    // The same from the first magic-bag slot of the id.
    bool placeMagicItem(int id, bool showPrompt, bool save, bool fullValue);
    // Adds n magic items to the magic bag; with place also moves them into
    // the bar (and with refresh refreshes the battle's bar). False when the
    // bag took nothing, else the placement's result.
    bool addMagicItem(int id, int n, bool place, bool refresh, bool save);
    // Returns a bar cell's items to the magic bag; true for an empty cell.
    bool removeMagicItem(MagicSlot* cell, bool save);
    // Swaps bar cells i and j (0-3); with save "Magic" is rewritten.
    bool switchMagicItem(int i, int j, bool save);

    // Sells n items of a bag slot for n x "sellGold" into the wallet. Checks
    // everything first; false (nothing sold) when the item cannot be sold, n
    // is not 1 .. the slot's count, or there is no wallet.
    bool sellBagItem(Slot* slot, int n, bool showPrompt, bool save);
    // Sells every sellable slot of a bag whose colour c has colours[c - 1]
    // set; the equipment bag is decomposed instead. False when nothing sold.
    bool quickSell(int bagType, const std::vector<bool>& colours, bool showPrompt);

private:
    BagMgr();
    ~BagMgr();

    // Appends the slots of list that hold an item (job-matching with
    // profOnly) and sorts what was appended.
    static void collect(const SlotList* list, std::vector<Slot*>& out, bool profOnly, int sortType);
    // The bag documents, "Equip" and "Magic" now.
    void saveEquipChange();
    void saveMagicChange();

    // The five bags by BAGTYPE, each retained.
    eng::RefVector<SlotList> bags;
    // By equipment type (0 the weapon).
    eng::RefVector<EquipSlot> equipSlots;
    // The bar in display order.
    eng::RefVector<MagicSlot> magicSlots;
    // BAGTYPE -> the bag must be rewritten.
    std::map<int, bool> bagFlushState;
    // False until the first init; dirty marks are ignored before.
    bool inited = false;
};

}  // namespace zib
