#pragma once
// The local leaderboard: it would run special leaderboard battles, but nothing
// in the game starts one, so its battle id stays NO_BATTLE and every reader
// (the battle scene, the battle-start flow event) takes the ordinary path. The
// ranking screen shows the server's ranking instead. Made on first use, kept
// for the process; main thread only.
#include <map>
#include <string>
#include <vector>

namespace zib {

class LeaderboardManager {
public:
    static constexpr int NO_BATTLE = -1;

    struct RankEntry {
        int rank = 0;
        std::string name;
        int score = 0;
    };

    static LeaderboardManager* instance();

    LeaderboardManager(const LeaderboardManager&) = delete;
    LeaderboardManager& operator=(const LeaderboardManager&) = delete;

    // Called on every scene change: no leaderboard battle is running after it.
    void endBattle();

    int getLeaderboardBattleId() const { return battleId_; }
    bool isLeaderboardBattle() const { return battleId_ != NO_BATTLE; }
    int getRankThreshold() const { return rankThreshold_; }
    // Level id -> best score; always empty in this game.
    const std::map<int, int>& getScoreRecords() const { return scoreRecords_; }
    // Always empty in this game.
    const std::vector<RankEntry>& getRankEntries() const { return rankEntries_; }

private:
    LeaderboardManager() = default;

    int battleId_ = NO_BATTLE;
    int rankThreshold_ = -1;
    std::map<int, int> scoreRecords_;
    std::vector<RankEntry> rankEntries_;
};

}  // namespace zib
