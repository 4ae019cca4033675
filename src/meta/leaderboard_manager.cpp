/*
 * Hands out the one shared manager and resets its battle id between scenes.
 */
#include "meta/leaderboard_manager.h"

namespace zib {

LeaderboardManager* LeaderboardManager::instance() {
    static LeaderboardManager manager;
    return &manager;
}

void LeaderboardManager::endBattle() {
    battleId_ = NO_BATTLE;
}

}  // namespace zib
