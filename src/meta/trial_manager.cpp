/*
 * Decides which trial levels are open and starts their battles, working from the account's level
 * records and the save data. Both are reached through GameContext and may be null, in which case
 * queries answer false and updates do nothing.
 */
#include "meta/trial_manager.h"

#include "account/global_info.h"
#include "app/game_context.h"
#include "hero/achievement_manager.h"
#include "save/data_center.h"
#include "world/level_manager.h"

namespace zib {

namespace {
TrialManager* gInstance = nullptr;

bool cleared(const GlobalInfo& account, int level) {
    return account.getLevelRecord(level, 0) != nullptr;
}
}  // namespace

TrialManager* TrialManager::instance() {
    if (!gInstance) gInstance = new TrialManager();
    return gInstance;
}

// Clearing the pointer lets the next instance() start afresh, with no weapon; pointers fetched
// earlier are dead.
void TrialManager::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

bool TrialManager::isOpen(int level) const {
    // Comes before the account check, so the first level is open even with no archive.
    if (level == FIRST_LEVEL) return true;
    const GlobalInfo* account = GameContext::globalInfo;
    if (!account) return false;
    return cleared(*account, level - 1) || cleared(*account, level);
}

void TrialManager::refreshTimes() {
    GlobalInfo* account = GameContext::globalInfo;
    if (account && account->getTrialTimes() <= FULL_TIMES - 1) account->setTrialTimes(FULL_TIMES);
}

bool TrialManager::enter(int level) {
    const bool last = level == LAST_LEVEL;
    return GameContext::switchToBattleScene(level, true, last, 0, last);
}

bool TrialManager::isLastLevel() const {
    return LevelManager::instance()->getCurrentLevelID() == LAST_LEVEL;
}

bool TrialManager::isRewardScene() const {
    return isLastLevel() && LevelManager::instance()->getCurrentCutSceneID() == REWARD_SCENE;
}

void TrialManager::setLastTrialTime(int level, float seconds) {
    DataCenter* dc = GameContext::dataCenter;
    if (!dc) return;
    const float stored = dc->getTrialResultTime(level);
    // -1 stands for no time yet, so any result replaces it; after 42.5, a run of 40 is stored and
    // one of 45 is not.
    if (stored == -1.0f || seconds < stored) dc->setTrialData(level, seconds);
}

void TrialManager::checkGotAchieves() {
    const GlobalInfo* account = GameContext::globalInfo;
    if (!account) return;
    // Stops at the first gap: with records for 91, 92 and 94, only 91 and 92 are fed.
    for (int level = FIRST_LEVEL; level <= LAST_LEVEL && cleared(*account, level); ++level)
        AchievementManager::instance().update(ACHIEVE_TRIAL, level);
}

}  // namespace zib
