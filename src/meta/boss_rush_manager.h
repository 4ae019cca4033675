#pragma once
// The boss rush: a daily ladder of five battles. Each rung draws a level from
// its pool (only levels whose previous level is cleared) and a colour by the
// rung's weights; colour and boss-rush level scale the mobs and the crystal
// reward, and a finished ladder raises the boss-rush level at the next daily
// refresh. The state lives in the account (GameContext::globalInfo) and the
// simple record "BossRushRecord"/"isEveryDayChallengeEnd". One instance made
// on first use. Main thread only.
#include <vector>

namespace zib {

// A row of "bossrushColorData" or "bossrushRateData".
struct BossRushRatio {
    float atkRate = 0.0f;
    float defRate = 0.0f;
    float hpRate = 0.0f;
    float crysRate = 0.0f;
};

// Plain object: it holds no engine objects, so it outlives engines freely.
class BossRushManager {
public:
    static constexpr int LADDER_LENGTH = 5;
    static constexpr int COLOURS = 5;
    static constexpr int FULL_REFRESHES = 3;
    static constexpr int TOP_RATE_LEVEL = 100;
    static constexpr const char* RECORD_TABLE = "BossRushRecord";
    static constexpr const char* RECORD_KEY = "isEveryDayChallengeEnd";

    static BossRushManager* instance();
    static void destroyInstance();

    // The account values (defaults without an open archive).
    int getLv() const;
    int getLevelNum() const;
    int getLevelId() const;
    int getColor() const;
    int getRefreshTimes() const;
    void resetRefreshTimes();
    void reduceRefreshTimes();

    void updateEveyDayFlag(int flag);
    bool isEveryDayChallengeEnd() const;

    // Draws the current rung when nothing is drawn yet.
    void init();
    // Draws a level and a colour for rung n; the same level drawn again never
    // comes back in the colour it had. Without a candidate (or a colour
    // weight) nothing changes. False then.
    bool refreshLevel(int levelNumber);
    // Starts the battle of the current level.
    void challenge();
    // After a won battle: the next rung (not past 5), drawn, refreshes full.
    void goToNext();
    // Only at rung 5: boss-rush level + 1, back to rung 1, drawn, refreshes full.
    void levelUp();
    // At the day change: a finished ladder levels up, otherwise the ladder
    // restarts at rung 1; the daily record is cleared either way.
    void refreshEveryDay();

    // The colour row of the current colour (zeros without one).
    BossRushRatio getCurPropRatio() const;
    // Refills and returns the level multipliers: attack, defence, hit points,
    // crystals. Above level 100 row 100 grows by 1.05 per level.
    const std::vector<float>& getCurLvPropRatio();
    // Crystals of the current battle: rung "crys" x colour "crysRate" x level
    // multiplier, in single precision, truncated.
    int getCyrsNum();

    BossRushManager() = default;

private:
    std::vector<float> levelRatio;
};

}  // namespace zib
