#pragma once
// The trial tower: levels 91 to 100, each opened by clearing the one before
// (a record at difficulty 0 in the account), with the best clear time of each
// level kept in "G_TrialRec" and a daily stock of trial tickets topped up to
// 15. One process-wide instance made on first use; it reads the account state
// of the open archive (GameContext::globalInfo) and the save database. Main
// thread only.

namespace zib {

// Plain object: it holds no engine objects, so it outlives engines freely.
class TrialManager {
public:
    static constexpr int FIRST_LEVEL = 91;
    static constexpr int LAST_LEVEL = 100;
    static constexpr int FULL_TIMES = 15;
    static constexpr int REWARD_SCENE = 93010;
    // Achievement kind fed with every cleared trial level.
    static constexpr int ACHIEVE_TRIAL = 19;

    // Made and kept on first use; destroyInstance drops it (end of an engine).
    static TrialManager* instance();
    static void destroyInstance();

    // 91 is always open; another level when it or the level before it has a
    // record. False without an open archive.
    bool isOpen(int level) const;
    // Tickets of 14 or fewer become 15; more are left as they are.
    void refreshTimes();
    // Switches to the battle of the level (100 on a random map, with the
    // last-level flag); false when the switch was refused.
    bool enter(int level);
    bool isLastLevel() const;
    // In the last level, the reward cut scene after the final boss is playing.
    bool isRewardScene() const;
    // Keeps the clear time when the level has none yet or it is shorter.
    void setLastTrialTime(int level, float seconds);
    // At hero selection: feeds the trial achievement with each level from 91
    // on while it has a record, at most through 100.
    void checkGotAchieves();

    int getLastTrialLevel() const { return lastTrialLevel; }
    // The magic weapon of the trial being played (its trial door stores
    // it as it enters the level); -1 when there is none.
    int getWeaponId() const { return weaponId; }
    void setWeaponId(int id) { weaponId = id; }

    TrialManager() = default;

private:
    int lastTrialLevel = -1;
    int weaponId = -1;
};

}  // namespace zib
