#pragma once
// A magic item: carried in the four-cell magic-item bar for battle.
#include "items/item.h"

namespace zib {

class MagicItem : public Item {
public:
    // Autoreleased; null for an id without a row.
    static MagicItem* create(int id);

    // Language text 29 for type 0, 28 for type 1, else "".
    std::string getTypeName() override;
    // "maxTake": the most one bar cell holds of it.
    int getMaxNum();
    static int getMaxNum(int id);

    MagicItem() { kind = ITEM_MAGIC; }
};

}  // namespace zib
