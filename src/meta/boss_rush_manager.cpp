/*
 * Runs a daily ladder of boss levels: it draws a level and a colour for the current rung, starts
 * the battle, and works out the ratios and the crys amount that follow from them. Progress is read
 * from and written to GlobalInfo, and the daily flag sits in a DataCenter record. Moving along the
 * ladder sets the rung, draws with refreshLevel and then restores the refreshes. Without an
 * account the getters give defaults and the changes do nothing.
 */
#include "meta/boss_rush_manager.h"

#include <cmath>
#include <string>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "save/data_center.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "bossrush";
constexpr const char* kLevelTable = "bossrushLevelData";
constexpr const char* kColorTable = "bossrushColorData";
constexpr const char* kRateTable = "bossrushRateData";

BossRushManager* gInstance = nullptr;

GlobalInfo* account() {
    return GameContext::globalInfo;
}

const eng::ValueMap& rowOf(const char* table, int id) {
    return TemplateReader::getInstance()->getTemplateById(table, std::to_string(id));
}

BossRushRatio ratioOf(const char* table, int id) {
    CellReader cells(table);
    const eng::ValueMap& row = rowOf(table, id);
    return {cells.floatOf(row, "atkRate"), cells.floatOf(row, "defRate"),
            cells.floatOf(row, "hpRate"), cells.floatOf(row, "crysRate")};
}

std::vector<int> splitIds(const std::string& text) {
    std::vector<std::string> parts;
    strsplit(text, '|', parts);
    std::vector<int> ids;
    for (const std::string& part : parts) {
        const int id = to_int(part);
        // Parts that convert to 0 are dropped: "101|0|102" gives 101 and 102.
        if (id != 0) ids.push_back(id);
    }
    return ids;
}

}  // namespace

BossRushManager* BossRushManager::instance() {
    if (!gInstance) gInstance = new BossRushManager();
    return gInstance;
}

void BossRushManager::destroyInstance() {
    delete gInstance;
    // Cleared so that the next instance call builds a new manager instead of returning the deleted
    // one.
    gInstance = nullptr;
}

int BossRushManager::getLv() const {
    return account() ? account()->getBossRushLv() : 1;
}
int BossRushManager::getLevelNum() const {
    return account() ? account()->getBossRushLevelNum() : 1;
}
// An id of -1 means that no level is drawn, which is what init tests for.
int BossRushManager::getLevelId() const {
    return account() ? account()->getBossRushLevelId() : -1;
}
int BossRushManager::getColor() const {
    return account() ? account()->getBossRushLevelColor() : -1;
}
int BossRushManager::getRefreshTimes() const {
    return account() ? account()->getBossRushRefreshTimes() : FULL_REFRESHES;
}

void BossRushManager::resetRefreshTimes() {
    if (account()) account()->setBossRushRefreshTimes(FULL_REFRESHES);
}

void BossRushManager::reduceRefreshTimes() {
    if (account()) account()->setBossRushRefreshTimes(account()->getBossRushRefreshTimes() - 1);
}

void BossRushManager::updateEveyDayFlag(int flag) {
    if (DataCenter* dc = GameContext::dataCenter)
        dc->updateSimpleRecord(RECORD_TABLE, RECORD_KEY, flag);
}

bool BossRushManager::isEveryDayChallengeEnd() const {
    DataCenter* dc = GameContext::dataCenter;
    // Only the value 1 counts as finished. Without a DataCenter the answer is false, and
    // refreshEveryDay then takes the unfinished branch.
    return dc && dc->getSimpleRecord(RECORD_TABLE, RECORD_KEY) == 1;
}

void BossRushManager::init() {
    // Draws only when nothing is stored, so an earlier draw is kept and calling init again does
    // not reroll it.
    if (getLevelId() == -1) refreshLevel(getLevelNum());
}

// Draws in two steps, first an open level of the rung and then a colour by weight. Both are stored
// at the end, so a failed draw leaves the former level and colour together as a pair.
bool BossRushManager::refreshLevel(int levelNumber) {
    GlobalInfo* info = account();
    if (!info) return false;
    CellReader cells(kLevelTable);
    const eng::ValueMap& row = rowOf(kLevelTable, levelNumber);
    std::vector<int> candidates;
    for (int id : splitIds(cells.textOf(row, "lottoLevel"))) {
        const int previous = info->getPreLevel(id);
        // A previous level of 0 means no precondition; otherwise the account must already have
        // that level.
        if (previous == 0 || info->hasLevel(previous)) candidates.push_back(id);
    }
    if (candidates.empty()) {
        ENG_LOGW(kTag, "rung %d has no open level to draw", levelNumber);
        return false;
    }
    const int64_t pick =
        eng::Engine::get().random().intIn(0, static_cast<int64_t>(candidates.size()) - 1);
    const int levelId = candidates[static_cast<size_t>(pick)];

    std::vector<int> weights;
    // Index 0 belongs to colour 1, hence the shift by one when the drawn index is stored.
    for (int c = 1; c <= COLOURS; ++c)
        weights.push_back(cells.intOf(row, "rate" + std::to_string(c)));
    const int storedColour = info->getBossRushLevelColor();
    // Drawing the same level again must change its colour, so the stored one gets weight 0: colour
    // 3 clears index 2. The range test keeps an unset colour of -1 from indexing outside the
    // vector.
    if (levelId == info->getBossRushLevelId() && storedColour >= 1 && storedColour <= COLOURS)
        weights[static_cast<size_t>(storedColour - 1)] = 0;
    const int colourIndex = roll(weights);
    // A negative index means that roll found nothing to pick, as when the sole weighted colour was
    // just cleared.
    if (colourIndex < 0) {
        ENG_LOGW(kTag, "rung %d has no colour left to draw", levelNumber);
        return false;
    }
    info->setBossRushLevelColor(colourIndex + 1);
    info->setBossRushLevelId(levelId);
    return true;
}

void BossRushManager::challenge() {
    const int levelId = getLevelId();
    // Covers -1 for nothing drawn as well as 0, neither of which is a level to load.
    if (levelId <= 0) return;
    GameContext::switchToBattleScene(levelId, true, false, 0, false);
}

void BossRushManager::goToNext() {
    GlobalInfo* info = account();
    // The last rung has no next one; the step from there to rung 1 of a higher level belongs to
    // levelUp.
    if (!info || info->getBossRushLevelNum() >= LADDER_LENGTH) return;
    info->setBossRushLevelNum(info->getBossRushLevelNum() + 1);
    refreshLevel(info->getBossRushLevelNum());
    resetRefreshTimes();
}

void BossRushManager::levelUp() {
    GlobalInfo* info = account();
    // Acts only from the last rung; from any other one the level, the rung and the draw stay as
    // they are.
    if (!info || info->getBossRushLevelNum() != LADDER_LENGTH) return;
    info->setBossRushLv(info->getBossRushLv() + 1);
    info->setBossRushLevelNum(1);
    refreshLevel(1);
    resetRefreshTimes();
}

void BossRushManager::refreshEveryDay() {
    GlobalInfo* info = account();
    if (!info) return;
    // A finished ladder raises the level through levelUp. An unfinished one keeps the level but
    // starts again at rung 1 with a new draw.
    if (isEveryDayChallengeEnd()) {
        levelUp();
    } else {
        info->setBossRushLevelNum(1);
        refreshLevel(1);
        resetRefreshTimes();
    }
    // Cleared last, because the branch above depends on the flag of the day that ended.
    updateEveyDayFlag(0);
}

BossRushRatio BossRushManager::getCurPropRatio() const {
    return ratioOf(kColorTable, getColor());
}

const std::vector<float>& BossRushManager::getCurLvPropRatio() {
    // The result lives in a member that each call refills, so a caller that needs the values
    // beyond the next call must copy them.
    levelRatio.clear();
    const int level = getLv();
    BossRushRatio row = ratioOf(kRateTable, level <= TOP_RATE_LEVEL ? level : TOP_RATE_LEVEL);
    float factor = 1.0f;
    // Levels above the table use its top row, raised by 5 percent per level, compounded: two
    // levels above give 1.05 * 1.05 = 1.1025.
    if (level > TOP_RATE_LEVEL)
        factor = static_cast<float>(std::pow(static_cast<double>(1.05f), level - TOP_RATE_LEVEL));
    // The order is fixed: getCyrsNum takes the crys ratio from index 3.
    levelRatio = {row.atkRate * factor, row.defRate * factor, row.hpRate * factor,
                  row.crysRate * factor};
    return levelRatio;
}

int BossRushManager::getCyrsNum() {
    CellReader cells(kLevelTable);
    const float crys = cells.floatOf(rowOf(kLevelTable, getLevelNum()), "crys");
    const float colour = getCurPropRatio().crysRate;
    const float level = getCurLvPropRatio()[3];
    const float total = crys * colour * level;
    // The cast drops the fraction: a crys of 10 with a colour ratio of 1.5 and a level ratio of
    // 1.05 makes 15.75 and returns 15.
    return static_cast<int>(total);
}

}  // namespace zib
