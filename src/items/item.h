#pragma once
// Everything the player can own is an item: a small reference-counted object
// that knows its template id, its kind and its template row, plus (in the
// subclasses) the few values that vary between two copies of one id. The
// kind follows from the six-digit id; everything else is read from the row,
// which belongs to the content store and is fetched once. Main thread only.
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/value.h"

namespace eng {
class Sprite;
}

namespace zib {

class EquipItem;
class DiamondItem;
class MagicItem;
class BaguaItem;

// The kind of an item, by the leading digit of its id.
enum ITEM_BIG_TYPE {
    ITEM_INVALID = -1,
    ITEM_NORMAL = 0,   // 2xxxxx
    ITEM_EQUIP = 1,    // 1xxxxx
    ITEM_DIAMOND = 2,  // 3xxxxx, gems
    ITEM_BAGUA = 3,    // 6xxxxx, bagua pieces
    ITEM_FISH = 4,     // 5xxxxx, never built: caught fish are normal items
    ITEM_MAGIC = 5,    // 4xxxxx
    ITEM_SPECIAL = 6,  // 7xxxxx
};

class Item : public eng::Ref {
public:
    // Stack size of special items: one slot holds all of them.
    static constexpr int SPECIAL_STACK = 2147483647;
    // Icons are shown at most this wide.
    static constexpr float ICON_MAX_WIDTH = 70.0f;
    static constexpr const char* ICON_FALLBACK = "Icon/23.png";

    // Autoreleased; null for an id without a row.
    static Item* create(int id);
    // Stores the id and fetches the row; false for an id without a row.
    virtual bool init(int id);

    // The template row: fetched once by the id's kind and cached; the store's
    // shared empty row for an id without one. Owned by the content store.
    virtual const eng::ValueMap& getData();
    // Fetches the row again, for an item whose id was changed in place.
    void refreshData();
    // The display name of the item's type; "" when it has none.
    virtual std::string getTypeName();

    int getId() const { return id; }
    // Changes the id in place (the row is fetched again by refreshData).
    void setId(int newId) { id = newId; }
    int getKind() const { return kind; }
    void setKind(int value) { kind = value; }
    int getBigType() const { return getBigType(id); }
    // The row's "type" minus 1 (for equipment: the worn position 0-5).
    int getType();
    int getColor();
    // "quality" when the row has it, else the colour.
    int getQuality();
    std::string getName();
    std::string getDesc();
    std::string getIconId();
    std::string getIconId2();
    // "sellGold": the price of one.
    int getGold();
    bool canSell();

    // Autoreleased sprites: the icon (the fallback icon when its frame is not
    // loaded), scaled down to 70 points wide; the colour's backing frame.
    eng::Sprite* getIcon();
    eng::Sprite* getBack();

    // Items carry no job or level requirement: any job (-1), level 0.
    int getProf() const { return -1; }
    int getLevel() const { return 0; }
    bool isProfMatch() const;
    bool isLevelMatch() const;
    bool canPlace() const { return isProfMatch() && isLevelMatch(); }
    // True when the bag of the item's kind has room for one more slot.
    bool canRemove() const;

    // The kind field, not the id.
    bool isEquip() const { return kind == ITEM_EQUIP; }
    bool isDiamond() const { return kind == ITEM_DIAMOND; }
    bool isMagicItem() const { return kind == ITEM_MAGIC; }

    // Null for another class (or a null item).
    static EquipItem* toEquipItem(Item* item);
    static DiamondItem* toDiamondItem(Item* item);
    static MagicItem* toMagicItem(Item* item);
    static BaguaItem* toBaguaItem(Item* item);
    EquipItem* toEquipItem() { return toEquipItem(this); }
    DiamondItem* toDiamondItem() { return toDiamondItem(this); }
    MagicItem* toMagicItem() { return toMagicItem(this); }
    BaguaItem* toBaguaItem() { return toBaguaItem(this); }

    // --- By id, without an item ---------------------------------------------

    // ITEM_BIG_TYPE of an id: 100000-199999 equipment, 200000-299999 normal,
    // 300000-399999 gem, 400000-499999 magic item, 500000-599999 fish,
    // 600000-699999 bagua piece, 700000-799999 special; else -1.
    static int getBigType(int id);
    static bool isEquip(int id) { return getBigType(id) == ITEM_EQUIP; }
    static bool isDiamond(int id) { return getBigType(id) == ITEM_DIAMOND; }
    static bool isMagicItem(int id) { return getBigType(id) == ITEM_MAGIC; }
    // The row of an id from the table of its kind; the shared empty row for
    // fish, invalid ids and ids without a row. Owned by the content store.
    static const eng::ValueMap& getData(int id);
    static bool hasData(int id);
    static std::string getName(int id);
    static std::string getDesc(int id);
    static int getType(int id);
    static int getColor(int id);
    static std::string getIconId(int id);
    static eng::Sprite* getIcon(int id);
    static eng::Sprite* getBack(int id);
    // How many one slot holds: the row's "stack" for normal and magic items
    // (below 1 counts as 1), SPECIAL_STACK for special items, else 1.
    static int getItemStack(int id);
    // Language text 141 + colour; 147 + job.
    static std::string getColorName(int color);
    static std::string getProfName(int job);
    // The palette entry of a colour 1-5 (others are clamped into 1-5).
    static eng::Color4B getColor4B(int color);
    static eng::Color3B getColor3B(int color);

    Item() = default;
    ~Item() override = default;

protected:
    // The frame's sprite, scaled down to ICON_MAX_WIDTH.
    static eng::Sprite* iconSprite(const std::string& iconId);
    static eng::Sprite* backSprite(int color);
    static std::string typeNameOfNormal(int type);

    int id = -1;
    int kind = ITEM_NORMAL;

private:
    // Null until first asked.
    const eng::ValueMap* data = nullptr;
};

// Reads of a template row the item classes and item use share: a missing
// column reads 0 or ""; a cell of the wrong kind reads the same and is logged
// once per column (CellReader).
namespace item_row {
int intOf(const eng::ValueMap& row, const char* column);
std::string textOf(const eng::ValueMap& row, const char* column);
}  // namespace item_row

}  // namespace zib
