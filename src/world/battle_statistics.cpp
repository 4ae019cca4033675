/*
 * Merges battle rewards by item and slot, and keeps the trial clock as text that is parsed,
 * increased and formatted again on each addition.
 */
#include "world/battle_statistics.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace zib {

void BattleStatistics::setReward(int itemId, int count, int slotId) {
    for (Reward& r : rewards) {
        if (r.itemId != itemId) continue;
        if (r.slotId == slotId) {
            r.count += count;
            return;
        }
        // Later entries of the item are not searched: grants in slots 1, 2 and 2 leave three
        // entries.
        break;
    }
    rewards.push_back(Reward{itemId, count, slotId});
}

void BattleStatistics::setHpPercent(int hp, int maxHp) {
    // The division truncates, so 1 of 200 hit points gives 0.
    hpPercent = maxHp > 0 ? static_cast<int>(static_cast<int64_t>(hp) * 100 / maxHp) : 0;
}

double BattleStatistics::getTrialTime() const {
    double value = 0.0;
    const char* begin = trialTime.data();
    const char* end = begin + trialTime.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars also accepts inf and nan, hence the finite check; it ignores trailing characters,
    // so 12x reads as 12.
    if (ec != std::errc() || ptr == begin || !std::isfinite(value)) return 0.0;
    return value;
}

void BattleStatistics::addTrialTime(double dt) {
    const double sum = getTrialTime() + dt;
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, sum);
    if (ec != std::errc()) return;
    // to_chars writes no terminator, so ptr marks the end.
    trialTime.assign(buffer, ptr);
}

}  // namespace zib
