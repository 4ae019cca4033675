/*
 * Holds the rules of a level in play: which scene is current, what a kill counts for, when the
 * level is finished and how the battle is graded. LevelFactory::make picks the subclass from the
 * description's type; after that update drives waves and timers, mobDie records kills, and
 * updateFinishCondition judges from the state these leave behind. The subclasses' mobDie calls
 * Level::mobDie first, so their own steps see counters that include the present kill. Scenes,
 * descriptions and score rows are read through pointers to tables the level does not own.
 */
#include "world/level.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/game_options.h"
#include "data/level_data.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/battle_ui_layer.h"
#include "meta/justice_manager.h"
#include "world/battle_statistics.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "level";

// May be null, so callers test the result before using it.
GameScene* world() {
    return LevelManager::instance()->getGameScene();
}

BattleUILayer* hud() {
    GameScene* w = world();
    return w ? w->getBattleUI() : nullptr;
}

int clampToInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Shared empty values let the getters below return a reference even when no scene is set; a local
// object would be gone by the time the caller read it.
const std::string kNoMap;
const std::vector<PortalData> kNoPortals;
const std::vector<SpawnReactor> kNoReactors;

}  // namespace

// ---- The base ------------------------------------------------------------------------

int Level::kindOf(int levelType) {
    // LevelFactory::make switches on the same type numbers, so a new kind has to be added in both
    // places, or it falls back to NORMAL here or to NormalLevel there.
    switch (levelType) {
        case SURVIVE:
        case HUNT:
        case EXPEDITION:
        case ENDLESS:
        case WORLD_BOSS:
        case TRIAL:
        case MOB_DUNGEON:
        case BOSS_DUNGEON:
        case PK:
            return levelType;
        case 13:
            // The bonus dungeon is a mob dungeon with a timer of its own.
            return MOB_DUNGEON;
        default:
            return NORMAL;
    }
}

Level::Level(int levelId, const LevelData* data, const LevelDescData* desc, int type)
    : descType_(desc ? desc->type : 0),
      type_(type),
      levelId_(levelId),
      levelData_(data),
      desc_(desc) {
    // The level starts in the first scene of the table. currentScene_ points into data, so data
    // must outlive the level.
    if (data && !data->scenes.empty()) setCurrentScene(&data->scenes.begin()->second);
    JusticeManager::getInstance()->buildJusticeQuest();
}

Level::~Level() {
    // Undoes the constructor's build on the same shared manager, so when one level replaces
    // another, the order of destroying the old and making the new matters.
    JusticeManager::getInstance()->destroyJusticeQuest();
}

void Level::setCurrentScene(const SceneData* scene) {
    currentScene_ = scene;
    // Without a scene the id is 0, and the getters fall back to the empty values.
    currentSceneId_ = scene ? scene->scene : 0;
}

const std::string& Level::getLevelMapId() const {
    return currentScene_ ? currentScene_->map : kNoMap;
}

const std::vector<PortalData>& Level::getCurrentScenePortals() const {
    return currentScene_ ? currentScene_->portals : kNoPortals;
}

const std::vector<SpawnReactor>& Level::getCurrentSceneReactors() const {
    return currentScene_ ? currentScene_->reactors : kNoReactors;
}

const SceneData* Level::getFinalSceneData() const {
    if (!levelData_) return nullptr;
    for (const auto& [id, scene] : levelData_->scenes)
        if (isFinalScene(scene)) return &scene;
    return nullptr;
}

void Level::mobDie(unsigned /*instanceId*/, unsigned mobId) {
    // The index operator starts an unseen mob id at 0, so the first kill makes it 1.
    ++killsByMob_[mobId];
    ++totalKills_;
}

bool Level::normalFinish() const {
    // Both parts are needed: killing the mobs of an earlier scene does not finish the level.
    return currentScene_ && isFinalScene(*currentScene_) &&
           LevelManager::instance()->isAllMobDied();
}

bool Level::updateFinishCondition() {
    return normalFinish();
}

// ---- Grading -------------------------------------------------------------------------

int Level::getScoreByOption(const LevelScoreData* rows, int option, int value,
                            std::vector<std::vector<int>>& items) {
    if (!rows || rows->ids.empty()) return 0;
    // The three lists are read side by side, so the shortest sets the limit and a row lacking an
    // id, argument or score is ignored.
    const size_t n = std::min({rows->ids.size(), rows->arg.size(), rows->score.size()});
    if (n == 0) return 0;
    switch (option) {
        case SCORE_MAX_COMBO:
        case SCORE_BATTLE_TIME:
        case SCORE_HP_PERCENT: {
            // Less time is better; more of the others.
            bool found = false;
            // The best row is the one with the highest score among those that hold, whatever their
            // order; on a tie the earlier row stays. With arguments 30, 50, 100 and scores 100,
            // 200, 300, a combo of 60 holds for the first two rows and earns 200.
            size_t best = 0;
            for (size_t i = 0; i < n; ++i) {
                const bool holds =
                    option == SCORE_BATTLE_TIME ? value <= rows->arg[i] : value >= rows->arg[i];
                if (!holds) continue;
                if (!found || rows->score[i] > rows->score[best]) best = i;
                found = true;
            }
            if (!found) return 0;
            // A best score of zero or below is still returned, but gets no entry in the item list.
            if (rows->score[best] > 0) items.push_back({rows->ids[best]});
            return rows->score[best];
        }
        case SCORE_DAMAGE_TAKEN:
            // All or nothing: a single point of damage forfeits the score, and otherwise the first
            // row is paid in full.
            if (value > 0) return 0;
            items.push_back({rows->ids[0]});
            return rows->score[0];
        case SCORE_KNOCK_DOWNS:
        case SCORE_MAGIC_ITEMS: {
            if (value <= 0) return 0;
            // Scored per occurrence from the first row: a value of 3 with a row score of -50 gives
            // -150. The item then carries id, count and result, where the other options carry the
            // id alone. The product is taken in 64 bits and clamped, so a large count cannot wrap.
            const int result = clampToInt(static_cast<int64_t>(value) * rows->score[0]);
            items.push_back({rows->ids[0], value, result});
            return result;
        }
        default:
            return 0;
    }
}

int Level::getGradeByScore(int score, const std::vector<int>& thresholds) {
    // Thresholds pair with grades by position and the first one met wins, so they must run from
    // the highest down. With 900, 700, 500 a score of 750 misses the first and takes grades[1]. If
    // the list is shorter than grades, the grades without a threshold cannot be earned.
    for (size_t i = 0; i < std::size(grades) && i < thresholds.size(); ++i)
        if (score >= thresholds[i]) return grades[i];
    return WORST_GRADE;
}

int Level::getGradeByScore(int score) const {
    return desc_ ? getGradeByScore(score, desc_->score) : WORST_GRADE;
}

int Level::calcGrade(BattleStatistics& statistics) {
    const ResourceManager& store = ResourceManager::instance();
    // The lambda ties the grading to the loaded tables; the overload below works with whatever
    // rules it is handed.
    return calcGrade(statistics, [&store](int option) -> const LevelScoreData* {
        return store.getLevelScoreData(option);
    });
}

int Level::calcGrade(BattleStatistics& statistics, const ScoreRules& rules) const {
    // Cleared first, because getScoreByOption appends; grading the same statistics twice would
    // otherwise list each item twice.
    statistics.scoreOptions.clear();
    // The loop reads values[option - 1], so this list must follow the order of the SCORE_
    // constants, and those must run from 1 to 6. A new option needs its measure at the matching
    // place.
    const int values[] = {
        statistics.highestCombo, statistics.damageToHero,   static_cast<int>(statistics.battleTime),
        statistics.knockDowns,   statistics.magicItemsUsed, statistics.hpPercent};
    // Summed in 64 bits and narrowed once at the end. Penalties can take the sum below zero, but
    // the stored score stops at 0.
    int64_t score = BASE_SCORE;
    for (int option = SCORE_MAX_COMBO; option <= SCORE_HP_PERCENT; ++option)
        score += getScoreByOption(rules ? rules(option) : nullptr, option, values[option - 1],
                                  statistics.scoreOptions);
    statistics.score = std::max(0, clampToInt(score));
    return getGradeByScore(statistics.score);
}

// ---- Survive -------------------------------------------------------------------------

SurviveDungeonLevel::SurviveDungeonLevel(int levelId, const LevelData* data,
                                         const LevelDescData* desc)
    : Level(levelId, data, desc, SURVIVE), targetWaves_(desc ? desc->levelArg1 : 0) {
    // Waves are taken from the last scene of the table, not from the current one; update and
    // mobDie use the same source.
    const SceneData* last = lastScene();
    if (!last) return;
    int total = 0;
    for (size_t i = 0; i < last->waves.size() && i < quotas_.size(); ++i) {
        for (const SpawnMob& spawn : last->waves[i])
            if (spawn.complete) ++total;
        // Quotas are running totals because totalKills_ is not reset between waves: waves of 5, 4
        // and 6 mobs give 5, 9 and 15. Spawns not marked complete are left out here and skipped in
        // update, so the two tests must stay alike.
        quotas_[i] = total;
    }
    if (last->waves.size() > quotas_.size())
        ENG_LOGW(kTag, "survive level %d: %zu waves, only the first %d are played", levelId,
                 last->waves.size(), QUOTAS);
}

const SceneData* SurviveDungeonLevel::lastScene() const {
    if (!levelData_ || levelData_->scenes.empty()) return nullptr;
    return &levelData_->scenes.rbegin()->second;
}

void SurviveDungeonLevel::update(float /*dt*/) {
    // mobDie just raises this flag, so the next wave is made in a later update and not in the
    // middle of handling a kill. It is lowered before spawning, so each raise gives one wave at
    // most.
    if (!spawnPending_) return;
    spawnPending_ = false;
    const SceneData* last = lastScene();
    // After the last wave waveIndex_ points past the end, and nothing more is spawned.
    if (!last || waveIndex_ >= static_cast<int>(last->waves.size()) || waveIndex_ >= QUOTAS) return;
    LevelManager* flow = LevelManager::instance();
    for (const SpawnMob& spawn : last->waves[static_cast<size_t>(waveIndex_)]) {
        if (!spawn.complete) continue;
        // With quotas 5, 9, 15, one failed spawn in the second wave leaves 5, 8, 14; the wave
        // already cleared keeps its figure.
        if (flow->spawnMob(spawn)) continue;
        // A mob that cannot be made is never killed: it leaves every quota
        // from this wave on.
        for (size_t j = static_cast<size_t>(waveIndex_); j < quotas_.size(); ++j)
            if (quotas_[j] > 0) --quotas_[j];
    }
}

void SurviveDungeonLevel::mobDie(unsigned instanceId, unsigned mobId) {
    Level::mobDie(instanceId, mobId);
    const SceneData* last = lastScene();
    const int played = last ? static_cast<int>(std::min<size_t>(last->waves.size(), QUOTAS)) : 0;
    if (waveIndex_ >= played) return;
    // waveIndex_ is both the wave in play and the number of waves cleared. With quotas 5, 9, 15,
    // the ninth kill moves it from 1 to 2, and the HUD is then shown 2.
    if (totalKills_ < quotas_[static_cast<size_t>(waveIndex_)]) return;
    ++waveIndex_;
    spawnPending_ = true;
    if (BattleUILayer* h = hud()) h->updateLevelMSG(waveIndex_);
}

bool SurviveDungeonLevel::updateFinishCondition() {
    // waveIndex_ stops at the number of waves played, at most QUOTAS, so the target from levelArg1
    // must not be larger than that.
    return waveIndex_ >= targetWaves_;
}

// ---- Hunt and expedition -------------------------------------------------------------

HuntDungeonLevel::HuntDungeonLevel(int levelId, const LevelData* data, const LevelDescData* desc)
    : Level(levelId, data, desc, HUNT), killTarget_(desc ? desc->levelArg1 : 0) {}

void HuntDungeonLevel::mobDie(unsigned instanceId, unsigned mobId) {
    Level::mobDie(instanceId, mobId);
    if (BattleUILayer* h = hud()) h->updateLevelMSG(totalKills_);
}

bool HuntDungeonLevel::updateFinishCondition() {
    // Each kill counts, whatever the mob; the expedition below counts a single mob id.
    return totalKills_ >= killTarget_;
}

ExpeditionDungeonLevel::ExpeditionDungeonLevel(int levelId, const LevelData* data,
                                               const LevelDescData* desc)
    : Level(levelId, data, desc, EXPEDITION),
      targetMob_(desc ? static_cast<unsigned>(desc->levelArg1) : 0u),
      targetCount_(desc ? static_cast<unsigned>(desc->levelArg2) : 0u) {}

bool ExpeditionDungeonLevel::updateFinishCondition() {
    auto it = killsByMob_.find(targetMob_);
    // A mob id not yet killed has no entry and counts as 0.
    return (it == killsByMob_.end() ? 0u : it->second) >= targetCount_;
}

// ---- Endless -------------------------------------------------------------------------

EndlessDungeonLevel::EndlessDungeonLevel(int levelId, const LevelData* data,
                                         const LevelDescData* desc, const Table& table)
    : Level(levelId, data, desc, ENDLESS), table_(table) {}

bool EndlessDungeonLevel::init() {
    // An empty table is not a failure: the level still runs, and its waves come and go without
    // spawning.
    if (table_.empty())
        ENG_LOGW(kTag, "endless level %d: the infinity table is empty; no wave will spawn",
                 levelId_);
    return true;
}

void EndlessDungeonLevel::update(float dt) {
    GameScene* w = world();
    // The next wave is prepared only once the field is empty, and not at all between a boss's
    // death and missionStart.
    if (bossBreak_ || !w || !w->isNoMob()) return;
    waveTimer_ += dt;
    // Runs once per wave, in the first update that finds the field empty. The number is raised at
    // the start of the pause, so the HUD already shows the wave that spawnWave will draw when the
    // pause is over.
    if (!waveStarted_) {
        ++waveNum_;
        if (BattleUILayer* h = hud()) h->setTitleNum(waveNum_);
        w->statisticTimeToZero();
        w->stopTime(true);
        waveStarted_ = true;
    }
    if (waveTimer_ < WAVE_PAUSE) return;
    // Timer and flag are reset before spawning, so the next empty field begins a full pause with a
    // new number.
    waveTimer_ = 0.0f;
    waveStarted_ = false;
    w->stopTime(false);
    spawnWave();
}

void EndlessDungeonLevel::spawnWave() {
    if (table_.empty()) {
        ENG_LOGW(kTag, "endless level %d: wave %d spawns nothing (no infinity table)", levelId_,
                 waveNum_);
        return;
    }
    // A key is the last wave its record covers: with keys 10, 20, 30, wave 12 uses 20. Waves
    // beyond the last key keep using the last record, so wave 35 uses 30.
    auto it = table_.lower_bound(waveNum_);
    if (it == table_.end()) it = std::prev(table_.end());
    // Kept for mobDie, which looks up a kill's score in the record the wave was drawn from.
    tableKey_ = it->first;
    const InfinityData* record = it->second;
    if (!record) return;
    eng::Random& random = eng::Engine::get().random();
    // The list must not be empty, or the upper bound would be -1; both callers test for that
    // first. Draws are independent, so the same mob can come up more than once in a wave.
    auto draw = [&random](const std::vector<InfinityEntry>& list) {
        return list[static_cast<size_t>(random.intIn(0, static_cast<int64_t>(list.size()) - 1))];
    };
    LevelManager* flow = LevelManager::instance();
    // A boss wave holds a single boss and no ordinary mobs.
    if (waveNum_ % BOSS_EVERY == 0) {
        if (record->bosses.empty()) {
            ENG_LOGW(kTag, "endless level %d: wave %d has no boss to draw", levelId_, waveNum_);
            return;
        }
        SpawnMob boss;
        boss.mobId = draw(record->bosses).mobId;
        boss.spawnIndex = 1;
        flow->spawnMob(boss);
        return;
    }
    if (record->mobs.empty()) {
        ENG_LOGW(kTag, "endless level %d: wave %d has no mob to draw", levelId_, waveNum_);
        return;
    }
    for (int i = 1; i <= WAVE_MOBS; ++i) {
        SpawnMob mob;
        mob.mobId = draw(record->mobs).mobId;
        mob.spawnIndex = i;
        flow->spawnMob(mob);
    }
}

void EndlessDungeonLevel::mobDie(unsigned instanceId, unsigned mobId) {
    Level::mobDie(instanceId, mobId);
    // The last two decimal digits of the id decide, not the wave number. They choose the list
    // searched for the score and whether the break begins, so the ids in the bosses list must
    // follow this pattern.
    const bool boss = mobId % 100 == BOSS_REMAINDER;
    auto it = table_.find(tableKey_);
    if (it != table_.end() && it->second) {
        const std::vector<InfinityEntry>& list = boss ? it->second->bosses : it->second->mobs;
        for (const InfinityEntry& entry : list) {
            if (static_cast<unsigned>(entry.mobId) != mobId) continue;
            // The first entry with this id gives the score, even if the id is listed twice. The
            // total stops at the largest int and does not wrap.
            score_ = clampToInt(static_cast<int64_t>(score_) + entry.score);
            break;
        }
    }
    if (!boss) return;
    // Holds back update, and with it the next wave, until missionStart lowers the flag.
    bossBreak_ = true;
    if (GameScene* w = world()) {
        w->stopTime(true);
        w->statisticTimeToZero();
    }
    if (option::isRelease) {
        ResourceManager::instance().autoReleaseAtlas(false);
        ResourceManager::instance().autoReleaseSkeleton(false);
    }
    // The last argument counts the boss waves passed: if BOSS_EVERY were 5, wave 10 would give 2.
    PackageLoader::instance()->startRealLoad(NEXT_STAGE_LOAD, NEXT_STAGE_ID, waveNum_ / BOSS_EVERY);
}

void EndlessDungeonLevel::missionStart() {
    bossBreak_ = false;
    if (GameScene* w = world()) w->stopTime(false);
}

// ---- The dungeons whose counters no content sets -------------------------------------

MobDungeonLevel::MobDungeonLevel(int levelId, const LevelData* data, const LevelDescData* desc)
    : Level(levelId, data, desc, MOB_DUNGEON) {
    ENG_LOGW(kTag,
             "level %d: no content sets a mob dungeon's counters; it finishes as a normal "
             "level",
             levelId);
}

void MobDungeonLevel::update(float dt) {
    timer_ += dt;
    if (timer_ < interval_) return;
    // Restarts from zero, so time beyond the interval is dropped and a long frame leads to one
    // doUpdate, not several.
    timer_ = 0.0f;
    doUpdate();
}

void MobDungeonLevel::mobDie(unsigned instanceId, unsigned mobId) {
    Level::mobDie(instanceId, mobId);
    // Stops at 0. The finish test does not read this count.
    remaining_ = std::max(0, remaining_ - 1);
}

bool MobDungeonLevel::updateFinishCondition() {
    return normalFinish();
}

BonusDungeonLevel::BonusDungeonLevel(int levelId, const LevelData* data, const LevelDescData* desc)
    : MobDungeonLevel(levelId, data, desc) {
    interval_ = 1.0f;
}

void BonusDungeonLevel::update(float dt) {
    // Replaces the mob dungeon's update without calling it, so doUpdate is not run from here.
    // While stopped, just timer2_ advances; while running, one full interval ends the run and
    // raises count_ by one, up to target_.
    if (!running_) {
        timer2_ += dt;
        return;
    }
    timer_ += dt;
    if (timer_ < interval_) return;
    timer_ = 0.0f;
    running_ = false;
    if (count_ < target_) ++count_;
}

BossDungeonLevel::BossDungeonLevel(int levelId, const LevelData* data, const LevelDescData* desc)
    : Level(levelId, data, desc, BOSS_DUNGEON) {
    ENG_LOGW(kTag,
             "level %d: no content sets a boss dungeon's boss count; it finishes as a "
             "normal level",
             levelId);
}

void BossDungeonLevel::mobDie(unsigned instanceId, unsigned mobId) {
    Level::mobDie(instanceId, mobId);
    --bossCounter_;
}

bool BossDungeonLevel::updateFinishCondition() {
    return normalFinish();
}

void PKDungeonLevel::mobDie(unsigned instanceId, unsigned mobId) {
    Level::mobDie(instanceId, mobId);
    // The first death of a mob ends the fight, whichever mob it was.
    finished_ = true;
}

// ---- The factory ---------------------------------------------------------------------

std::unique_ptr<Level> LevelFactory::make(int levelId) {
    const ResourceManager& store = ResourceManager::instance();
    const LevelData* data = store.getLevelData(levelId);
    const LevelDescData* desc = store.getLevelDescData(levelId);
    if (!data) ENG_LOGW(kTag, "level %d has no scenes in the level table", levelId);
    if (!desc)
        ENG_LOGW(kTag, "level %d has no description; it is played as a normal level", levelId);
    // A missing description gives type 0, which the switch below treats as a normal level.
    const int levelType = desc ? desc->levelType : 0;
    GameScene* w = world();
    Level* level = nullptr;
    switch (levelType) {
        case Level::SURVIVE:
            level = new SurviveDungeonLevel(levelId, data, desc);
            break;
        case Level::HUNT:
            level = new HuntDungeonLevel(levelId, data, desc);
            break;
        case Level::EXPEDITION:
            level = new ExpeditionDungeonLevel(levelId, data, desc);
            break;
        case Level::ENDLESS:
            level = new EndlessDungeonLevel(levelId, data, desc, store.getInfinityMap());
            // Sets the limit outright, whereas the world boss and normal levels add levelArg1 to
            // the one in place. That field has no fixed meaning: it is a time here, but waves,
            // kills or a mob id for other types.
            if (w) w->setTimeLitmit(60.0f);
            break;
        case Level::WORLD_BOSS:
            level = new WorldBossLevel(levelId, data, desc);
            if (w && desc) w->incTimeLimit(static_cast<float>(desc->levelArg1));
            break;
        case Level::TRIAL:
            level = new TrialLevel(levelId, data, desc);
            break;
        case Level::MOB_DUNGEON:
            level = new MobDungeonLevel(levelId, data, desc);
            break;
        case Level::BOSS_DUNGEON:
            level = new BossDungeonLevel(levelId, data, desc);
            break;
        case Level::PK:
            level = new PKDungeonLevel(levelId, data, desc);
            break;
        case 13:
            level = new BonusDungeonLevel(levelId, data, desc);
            break;
        default:
            level = new NormalLevel(levelId, data, desc);
            if (w && desc) w->incTimeLimit(static_cast<float>(desc->levelArg1));
            break;
    }
    // Ownership is taken before init, so a refused level is destroyed on the early return, and its
    // destructor also takes down the quests its constructor built.
    std::unique_ptr<Level> made(level);
    if (!made->init()) {
        ENG_LOGW(kTag, "level %d could not be set up", levelId);
        return nullptr;
    }
    return made;
}

}  // namespace zib
