#pragma once
// The record of one battle inside its world: rewards, kills and deaths, the
// hero's hit points at the end, money and experience gained, score and
// grade, battle time, damage, combos, magic items, knock-downs, scenes
// entered and the trial time text. The grading and the result screens read
// it.
#include <string>
#include <vector>

namespace zib {

struct BattleStatistics {
    struct Reward {
        int itemId = 0;
        int count = 0;
        // The bag slot that received the items.
        int slotId = 0;
        bool operator==(const Reward&) const = default;
    };

    std::vector<Reward> rewards;
    int heroDeaths = 0;
    int hpPercent = 0;
    int kills = 0;
    int moneyGained = 0;
    int expGained = 0;
    int score = 0;
    // 0 best, 3 worst.
    int grade = 3;
    std::vector<std::vector<int>> scoreOptions;
    // Seconds.
    float battleTime = 0.0f;
    int damageToMobs = 0;
    int damageToHero = 0;
    int highestCombo = 0;
    int magicItemsUsed = 0;
    int knockDowns = 0;
    int scenesEntered = 0;
    // Seconds of a trial as decimal text.
    std::string trialTime = "0";

    // Adds to the first reward of the item when it landed in the same slot;
    // otherwise (and for a new item) appends a reward.
    void setReward(int itemId, int count, int slotId);
    // hp x 100 / maxHp, in 64 bits; 0 when maxHp is not positive.
    void setHpPercent(int hp, int maxHp);
    // Reads the trial time, adds dt and writes it back in the shortest text
    // that reads back as the same number, so the clock neither drifts nor
    // stops however long the trial runs. A text that is no number counts as
    // 0.
    void addTrialTime(double dt);
    double getTrialTime() const;
};

}  // namespace zib
