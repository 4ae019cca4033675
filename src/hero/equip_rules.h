#pragma once
// The money rules of changing equipment, apart from the items they change:
// what strengthening a worn position costs and how far it may go, paying a
// gold-and-diamond price only when both are covered, and which material gems
// may be fed to a gem. The equipment manager applies them to its slots.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zib {

class GlobalInfo;

struct StrengthPlan {
    enum Stop {
        // Every step asked for has a cost row.
        NONE,
        // The position would pass one level above the hero: nothing is done.
        HERO_LEVEL,
        // The cost rows ran out: steps is what remains.
        TOP_LEVEL,
    };
    int steps = 0;
    int64_t gold = 0;
    int64_t cash = 0;
    Stop stop = NONE;
};

namespace equip_rules {

constexpr const char* STRENGTH_TABLE = "EquipStrengthGoldData";
// Language texts: the hero's level is too low; the position is at its top.
constexpr int TEXT_HERO_LEVEL = 46;
constexpr int TEXT_TOP_LEVEL = 565;
// Decomposed into (followed by the items); "{item} x{num}"; gems fed.
constexpr int TEXT_DECOMPOSED = 40;
constexpr int TEXT_ITEM_COUNT = 500;
constexpr int TEXT_GEMS_FED = 534;
constexpr int TEXT_BAG_FULL = 533;
constexpr int REASON_STRENGTH_GOLD = 1103;
constexpr int REASON_STRENGTH_CASH = 116;
constexpr int REASON_FEED_GOLD = 1119;

// The steps from a position at level to level + times that the hero's level
// allows (at most one level above the hero) and that have a cost row (the
// row of each level costs the step from it), with their summed "gold" and
// "diamond". times <= 0 plans nothing.
StrengthPlan planStrength(int level, int times, int heroLevel);

// Takes gold and cash together: false, nothing taken, unless both are
// covered (checkMoneyEnough / checkCashEnough show their prompts).
bool payBoth(GlobalInfo& account, int64_t gold, int goldReason, int64_t cash, int cashReason);

// Strengthens a worn position at strengthLevel by up to times steps for the
// selected hero: refused with prompt 46 past one level above the hero, cut to
// the steps that have cost rows (prompt 565 when a single step has none),
// paid only when both costs are covered. On success the level is raised,
// applied runs (the caller puts the level on its position and stores it),
// then the hero's properties are recomputed, "Update_Money" dispatched and
// "EQUIP_STRENGTH" reported. False, nothing paid or changed, otherwise.
bool strengthenPosition(int& strengthLevel, int times, const std::function<void()>& applied = {});

// The prompt tips of a language text, followed by more text.
void showTips(int languageId, const std::string& more = "");

// Gold that feeding a material gem of that experience costs.
constexpr int64_t feedCost(int exp) {
    return int64_t{exp} * 100;
}

// A feed list, by slot id, is sound when it is not empty, names no slot twice
// (one gem would be paid for twice) and does not name the target (feeding a
// gem to itself would destroy it and pay for nothing).
bool validFeedList(int targetSlotId, const std::vector<int>& materialSlotIds);

}  // namespace equip_rules
}  // namespace zib
