#pragma once
// A gem: its level and accumulated experience. Levels follow the cumulative
// thresholds of the gem's experience curve ("strengthExpRequire" names a
// DiamondStrengthData): with n thresholds the top level is n + 1.
#include "data/prop_data.h"
#include "items/item.h"

namespace zib {

struct DiamondStrengthData;

class DiamondItem : public Item {
public:
    // Autoreleased; null for an id without a row. A level of 0 or less
    // counts as 1; a gem given level 1 and exp 0 carries the row's "exp"
    // (what a new gem gives when fed to another).
    static DiamondItem* create(int id, int level, int exp);
    bool init(int id, int level, int exp);

    std::string getTypeName() override { return ""; }

    // atk, def, maxHp, crtRate of the row.
    PropData getProp();
    static PropData getProp(int id);
    // What the levels above 1 add: (level - 1) x the row's strength gains.
    PropData getStrengthProp();
    static PropData getStrengthProp(int id, int level);

    int getExp() const { return exp; }
    // The gem's level (hides the item's level requirement, which is 0).
    int getLevel() const { return level; }
    // Adds an amount above 0 and rises through every threshold it passes;
    // returns the new exp.
    int addExp(int amount);
    bool isMaxLevel();
    int getNextLevel();
    // The threshold of the current level (the last one at the top).
    int getLvMaxExp();
    int getMaxExp();

    bool isInSocket() const { return inSocket; }
    void setInSocket(bool value) { inSocket = value; }

    DiamondItem() { kind = ITEM_DIAMOND; }

private:
    using Item::init;
    // The thresholds; null when the curve is missing (then the gem is at the
    // top already).
    const DiamondStrengthData* curve();

    bool inSocket = false;
    int exp = 0;
    int level = 1;
};

}  // namespace zib
