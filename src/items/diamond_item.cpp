/*
 * Builds gems and works out what they add to a hero: base properties come straight from the
 * template row, level gains from the row's strength columns times the levels above the first. Exp
 * is a running total that a level-up does not reduce, so the curve's thresholds are totals too.
 * The level picks the threshold at index level - 1, which is why it must never fall below 1.
 */
#include "items/diamond_item.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/equip_data.h"
#include "data/resource_manager.h"
#include "util/utils.h"

namespace zib {

DiamondItem* DiamondItem::create(int id, int level, int exp) {
    return eng::createAuto<DiamondItem>(id, level, exp);
}

bool DiamondItem::init(int newId, int givenLevel, int givenExp) {
    if (!Item::init(newId)) return false;
    exp = givenExp;
    // Levels start at 1; a stored 0 (or less) is a new gem's level.
    level = givenLevel >= 1 ? givenLevel : 1;
    // Tests the level as given, not the corrected one: (1, 0) takes the row's exp, while (0, 0)
    // becomes level 1 with exp 0. The level is not raised to match this exp here; that waits for
    // the next addExp.
    if (givenLevel == 1 && givenExp == 0) exp = item_row::intOf(getData(), "exp");
    return true;
}

namespace {

PropData gemProp(const eng::ValueMap& row) {
    PropData p;
    p.atk = item_row::intOf(row, "atk");
    p.def = item_row::intOf(row, "def");
    p.maxHp = item_row::intOf(row, "hp");
    p.crtRate = item_row::intOf(row, "crit");
    return p;
}

// steps x gain, kept in the int range (a stored level may be anything).
int32_t times(int64_t steps, int gain) {
    const int64_t v = steps * gain;
    return clampToInt(v);
}

PropData gemStrengthProp(const eng::ValueMap& row, int level) {
    // Widened before the subtraction, so even the lowest int cannot overflow. Level 4 with a gain
    // of 5 gives 3 steps and adds 15; level 1 adds nothing.
    const int64_t steps = static_cast<int64_t>(level) - 1;
    PropData p;
    p.atk = times(steps, item_row::intOf(row, "strengthAtkAdd"));
    p.def = times(steps, item_row::intOf(row, "strengthDefAdd"));
    p.maxHp = times(steps, item_row::intOf(row, "strengthHpAdd"));
    p.crtRate = times(steps, item_row::intOf(row, "strengthCritAdd"));
    return p;
}

}  // namespace

PropData DiamondItem::getProp() {
    return gemProp(getData());
}

PropData DiamondItem::getProp(int id) {
    return gemProp(Item::getData(id));
}

PropData DiamondItem::getStrengthProp() {
    return gemStrengthProp(getData(), level);
}

PropData DiamondItem::getStrengthProp(int id, int level) {
    return gemStrengthProp(Item::getData(id), level);
}

const DiamondStrengthData* DiamondItem::curve() {
    return ResourceManager::instance().getDiamondStrengthData(
        item_row::intOf(getData(), "strengthExpRequire"));
}

int DiamondItem::addExp(int amount) {
    if (amount <= 0) return exp;
    const int64_t sum = static_cast<int64_t>(exp) + amount;
    // Saturates instead of wrapping: a negative total would fall below every threshold.
    exp = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                : static_cast<int>(sum);
    if (const DiamondStrengthData* t = curve()) {
        // One large amount can pass several thresholds. With 100, 300, 600, a level 1 gem going
        // from 50 to 350 exp ends at level 3; the bound stops it at level 4, one past the last
        // threshold.
        const int n = static_cast<int>(t->exps.size());
        while (level <= n && exp >= t->exps[static_cast<size_t>(level - 1)]) ++level;
    }
    return exp;
}

bool DiamondItem::isMaxLevel() {
    const DiamondStrengthData* t = curve();
    return level > (t ? static_cast<int>(t->exps.size()) : 0);
}

int DiamondItem::getNextLevel() {
    return isMaxLevel() ? level : level + 1;
}

int DiamondItem::getLvMaxExp() {
    const DiamondStrengthData* t = curve();
    // Must come before the top-level test: with an empty curve isMaxLevel is true and back() would
    // have no element to return.
    if (!t || t->exps.empty()) return 0;
    if (isMaxLevel()) return t->exps.back();
    return t->exps[static_cast<size_t>(level - 1)];
}

int DiamondItem::getMaxExp() {
    const DiamondStrengthData* t = curve();
    return t && !t->exps.empty() ? t->exps.back() : 0;
}

}  // namespace zib
