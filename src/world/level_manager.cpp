/*
 * Runs the level being played: it spawns the current scene's waves, counts their kills, locks the
 * way on while mobs remain and moves the hero through portals from scene to scene. While the level
 * runs, update() either plays a cut scene, hands over to a level kind that spawns for itself, or
 * does the wave and portal work. Kills come back through mobDie, which lets the next wave spawn. A
 * scene change has two halves: changeScene records the target, and performChangeScene later
 * replaces the map. Random scenes and waves are written into the level records, where the rest
 * reads them.
 */
#include "world/level_manager.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/battle_ui_layer.h"
#include "gui/input_layer.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "meta/guide_manager.h"
#include "meta/trial_manager.h"
#include "save/data_center.h"
#include "unit/elves.h"
#include "unit/mob.h"
#include "unit/unit.h"
#include "unit/unit_physics.h"
#include "util/utils.h"
#include "world/battle_scene.h"
#include "world/camera.h"
#include "world/game_scene.h"
#include "world/map.h"
#include "world/plot_manager.h"
#include "world/plot_trigger.h"
#include "world/portal.h"

namespace zib {

namespace {

constexpr const char* kTag = "level";
// The hero stance that lets the portal check run while the hero cannot walk.
constexpr int kPortalStance = 3;
// The plot chapter's delay after the plot scene is cleared.
constexpr float kPlotClearDelay = 0.2f;
// The trial's scene without its counters, its reward item and the guide a
// scene change ends.
constexpr int kTrialNoCountScene = 9305;
constexpr int kTrialRewardItem = 700001;
constexpr int kSceneChangeGuide = 1105;
// The plot and guide trigger kinds of a scene's entry.
constexpr int kPlotSceneTrigger = 2;
constexpr int kGuideSceneTrigger = 5;
// The hero's state after a scene change.
constexpr int kHeroIdle = 1;
// A chapter holds five levels; there are five chapters.
constexpr unsigned kLevelsPerChapter = 5;
constexpr unsigned kChapters = 5;

}  // namespace

// One manager serves the whole program and is built on first use. It outlives each battle, so
// clearLevel has to drop the world pointer and the level; nothing else ends their stay here.
LevelManager* LevelManager::instance() {
    static LevelManager manager;
    return &manager;
}

// ---- Lifecycle ---------------------------------------------------------------------

void LevelManager::startLevel(int levelId) {
    createLevel(static_cast<unsigned>(levelId));
    startLevel();
}

void LevelManager::createLevel(unsigned levelId) {
    // The old level goes first: a level's construction and destruction
    // frame the chivalry challenge of the battle.
    level_.reset();
    // The factory returns null when the level's init fails. The manager then holds no level, which
    // is why the methods here test level_ before they use it.
    level_ = LevelFactory::make(static_cast<int>(levelId));
}

// Clears what the previous play left before the state becomes RUNNING, so update() never works on
// old waves. The first scene is only entered in the bookkeeping here: unlike performChangeScene,
// this loads no map and moves no hero.
void LevelManager::startLevel() {
    passedScenes_.clear();
    destroyedReactors_.clear();
    spawnList_.clear();
    waves_.clear();
    quotas_.clear();
    killsInWave_ = waveIndex_ = wavesSpawned_ = 0;
    stepType_ = 0;
    changingScene_ = false;
    changePending_ = false;
    sceneId_ = 0;
    if (!level_) return;
    level_->setLevelState(Level::RUNNING);
    if (const SceneData* first = level_->getCurrentScene()) startScene(*first);
}

// Resets the wave counters and takes a copy of the scene's waves, so clearing them later leaves
// the level record whole. Quotas have to go with the waves: waveQuota prefers a recorded quota,
// and one from the last scene would close a wave of this scene at the wrong number of kills.
void LevelManager::startScene(const SceneData& scene) {
    killsInWave_ = waveIndex_ = wavesSpawned_ = 0;
    spawnList_.clear();
    quotas_.clear();
    plotClearStarted_ = false;
    // A scene left earlier never spawns its waves again.
    if (hasPass(scene.scene))
        waves_.clear();
    else
        waves_ = scene.waves;
    if (gameScene_) gameScene_->clearDropoutObjs();
    DataCenter* save = DataCenter::instance();
    save->setGlobalSceneFirstEnter(scene.scene);
    save->flush(false);
    stepType_ = 0;
    sceneId_ = scene.scene;
}

void LevelManager::update(float dt) {
    // A waiting change comes before the state test, so it is also carried out when the level is
    // paused or finished. It uses up this update; the new scene's first wave spawns on a later
    // one.
    if (changePending_ && level_) {
        performChangeScene();
        return;
    }
    if (option::disableLevel || !level_ || level_->getLevelState() != Level::RUNNING) return;
    // During a cut scene neither waves nor portals advance, so no wave spawns and no scene change
    // starts from here until the step type is back at 0.
    if (stepType_ != 0) {
        cutSceneManager_.update(dt);
        return;
    }
    const int type = level_->getType();
    // These kinds spawn their own waves. The scene's waves, the lock and the portal check in
    // updateBattle are not run for them.
    if (type == Level::SURVIVE || type == Level::ENDLESS) {
        level_->update(dt);
        return;
    }
    updateBattle(dt);
}

// The kills that close a wave: the mobs really made once that is known, before that the complete
// lines of the wave. With three lines, one of them incomplete, and one mob that cannot be made,
// the answer is 2 while the wave is spawning and 1 afterwards. Past the last wave it is 0.
size_t LevelManager::waveQuota(size_t index) const {
    if (index < quotas_.size()) return quotas_[index];
    if (index >= waves_.size()) return 0;
    return static_cast<size_t>(std::count_if(waves_[index].begin(), waves_[index].end(),
                                             [](const SpawnMob& s) { return s.complete; }));
}

// Runs after the quota is recorded, because mobDie is the other place that closes a wave and no
// death comes from a wave without mobs. It stops at wavesSpawned_, so a wave that has not spawned
// is never skipped; the next one gets its turn on the next update.
void LevelManager::skipEmptyWaves() {
    // A wave none of whose mobs could be made is cleared as it spawns.
    while (waveIndex_ < wavesSpawned_ && waveIndex_ < static_cast<int>(waves_.size()) &&
           static_cast<size_t>(killsInWave_) >= waveQuota(static_cast<size_t>(waveIndex_))) {
        ++waveIndex_;
        killsInWave_ = 0;
    }
}

void LevelManager::updateBattle(float /*dt*/) {
    if (!gameScene_) return;
    // waveIndex_ counts the waves cleared and wavesSpawned_ the waves begun. Equal means no wave
    // is open: at 0 and 0 the first wave spawns and the pair becomes 0 and 1, and only when its
    // kills make it 1 and 1 does the second follow.
    if (waveIndex_ == wavesSpawned_ && waveIndex_ < static_cast<int>(waves_.size())) {
        spawnList_ = waves_[static_cast<size_t>(waveIndex_)];
        // Raised before the mobs are made, since mobDie closes only a wave that already counts as
        // spawned.
        ++wavesSpawned_;
        size_t made = 0;
        for (const SpawnMob& spawn : spawnList_) {
            if (!spawn.complete) {
                ENG_LOGW(kTag, "scene %d wave %d: a mob line without its three fields is left out",
                         sceneId_, waveIndex_ + 1);
                continue;
            }
            if (spawnMob(spawn)) ++made;
        }
        spawnList_.clear();
        if (quotas_.size() <= static_cast<size_t>(waveIndex_))
            quotas_.resize(static_cast<size_t>(waveIndex_) + 1, 0);
        // The quota is what was made, not what was listed. Otherwise a mob that never appeared
        // would be waited for, the wave would stay open and the scene would stay locked.
        quotas_[static_cast<size_t>(waveIndex_)] = made;
        ENG_LOGI(kTag, "scene %d: wave %d of %zu spawns %zu mobs", sceneId_, waveIndex_ + 1,
                 waves_.size(), made);
        skipEmptyWaves();
    }
    if (isAllMobDied()) {
        setSceneLock(false);
        // This branch is reached on every update while the scene is clear, so the flag holds the
        // chapter to one start until startScene resets it.
        if (sceneId_ == PLOT_CLEAR_SCENE && !plotClearStarted_) {
            plotClearStarted_ = true;
            PlotManager::instance()->startChapter(PLOT_CLEAR_CHAPTER, true, kPlotClearDelay,
                                                  nullptr);
        }
    } else {
        setSceneLock(true);
    }
    Unit* hero = gameScene_->heroUnit();
    if (!hero) return;
    const UnitPhysics* physics = hero->getPhysics();
    if (hero->canWalk() || (physics && physics->stance() == kPortalStance))
        checkPortals(hero->getPositionX(), hero->getPositionY());
}

Mob* LevelManager::spawnMob(const SpawnMob& spawn) {
    if (!gameScene_) return nullptr;
    Mob* mob = gameScene_->genMobBySpawn(spawn.mobId, spawn.spawnIndex, spawn.delay,
                                         spawn.entryType, spawn.entryName, spawn.facing);
    if (!mob)
        ENG_LOGW(kTag, "scene %d: mob %d at point %d is left out of the wave's kills", sceneId_,
                 spawn.mobId, spawn.spawnIndex);
    return mob;
}

// Counts the death towards the open wave and then passes it to the level, whose kind may keep its
// own totals for the finish. The count returns to 0 as a wave closes, so quotas are per wave and
// not running totals.
void LevelManager::mobDie(unsigned instanceId, unsigned mobId) {
    ++killsInWave_;
    if (waveIndex_ < static_cast<int>(waves_.size()) && waveIndex_ < wavesSpawned_ &&
        static_cast<size_t>(killsInWave_) >= waveQuota(static_cast<size_t>(waveIndex_))) {
        ++waveIndex_;
        killsInWave_ = 0;
    }
    if (level_) level_->mobDie(instanceId, mobId);
}

bool LevelManager::updateFinishCondition() {
    return level_ && level_->updateFinishCondition();
}

// Without a level the statistics stay untouched and the worst grade is returned.
int LevelManager::calcGrade(BattleStatistics& statistics) {
    return level_ ? level_->calcGrade(statistics) : Level::WORST_GRADE;
}

void LevelManager::finishLevel() {
    // Only the state changes. update() stops the battle work, but the level stays in place, so its
    // statistics can still be graded until it is deleted or replaced.
    if (level_) level_->setLevelState(Level::FINISHED);
}

void LevelManager::pauseLevel() {
    if (level_) level_->setLevelState(Level::PAUSED);
}

void LevelManager::deleteLevel() {
    level_.reset();
}

void LevelManager::clearLevel(const GameScene* world) {
    // A world that is not the current one changes nothing here, so an old world torn down after a
    // new one has taken its place does not wipe the new battle. A null world clears whatever is
    // held.
    if (world && world != gameScene_) return;
    gameScene_ = nullptr;
    deleteLevel();
    destroyedReactors_.clear();
    passedScenes_.clear();
    spawnList_.clear();
    waves_.clear();
    quotas_.clear();
    sceneLocked_ = false;
    stepType_ = 0;
    changingScene_ = false;
    changePending_ = false;
    sceneId_ = 0;
}

// ---- Portals and scene changes ---------------------------------------------------------

void LevelManager::setSceneLock(bool locked) {
    // updateBattle asks for a lock state on every update; only a real change is passed on to the
    // game context.
    if (locked == sceneLocked_) return;
    sceneLocked_ = locked;
    GameContext::enableGo(!locked);
}

// Looks for a portal the hero at x, y can enter and acts on its link. It does nothing while a plot
// plays or a change is under way: changeScene has then already switched the scene id, and the new
// scene's links would be matched against the old map.
void LevelManager::checkPortals(float x, float y) {
    if (GameContext::isPloting || changingScene_ || !gameScene_ || !level_ ||
        gameScene_->isChangingScene())
        return;
    const SceneData* scene = getCurrentSceneData();
    Map* map = gameScene_->getMap();
    // In a trial's final scene a finished level ends at a portal that has both flags, without
    // looking at its link. This stands before the position test, and the return keeps a second
    // portal from ending the battle again in the same call.
    if (level_->getType() == Level::TRIAL && scene && isFinalScene(*scene) && map &&
        updateFinishCondition()) {
        for (const auto& [name, portal] : map->getPortals()) {
            if (!portal->canChangeScene() || !portal->isPassFlag()) continue;
            ENG_LOGI(kTag, "trial level %d: portal %s ends the battle", getCurrentLevelID(),
                     name.c_str());
            if (BattleScene* battle = gameScene_->getBattleScene()) battle->battleEnd();
            return;
        }
    }
    if (!scene || !map) return;
    Portal* portal = gameScene_->checkEnterPortal(scene->portals, eng::Vec2{x, y});
    if (!portal) return;
    // The scene's link of that portal names where it leads.
    const PortalData* link = nullptr;
    // The world returns only the portal object, so the link is found by looking each name up on
    // the map and comparing pointers. If two links name the same portal, the first one counts.
    for (const PortalData& l : scene->portals) {
        if (map->getPortal(l.name) != portal) continue;
        link = &l;
        break;
    }
    if (!link) return;
    // This target is a marker and not a portal name, so it is caught before changeScene, which
    // would look for a scene to go with it.
    if (link->targetPortal == WORLD_MAP) {
        ENG_LOGI(kTag, "scene %d: portal %s leads to the world map", sceneId_, link->name.c_str());
        GameContext::switchToMenuScene(-1);
        return;
    }
    // performChangeScene prefers a revive position held by the profile to the target portal, so a
    // trial resets it before the hero goes through.
    if (level_->getType() == Level::TRIAL && GameContext::charInfo)
        GameContext::charInfo->resetRevivePos();
    changeScene(link->targetScene, link->targetPortal);
}

// Records the change without touching the map. From here until performChangeScene is done, the
// scene id and the level's current scene name the target while the old map still stands;
// changingScene_ marks that span.
void LevelManager::changeScene(int sceneId, const std::string& targetPortal) {
    const LevelData* data = level_ ? level_->getLevelData() : nullptr;
    const SceneData* target = nullptr;
    if (data) {
        auto it = data->scenes.find(sceneId);
        if (it != data->scenes.end()) target = &it->second;
    }
    // Refused before any state is changed, so the hero stays in the present scene and can still
    // use its other portals. A random scene left out by randMap ends up here when a portal leads
    // to it.
    if (!target) {
        ENG_LOGW(kTag, "level %d has no scene %d; the change to it is refused", getCurrentLevelID(),
                 sceneId);
        return;
    }
    const int from = sceneId_;
    passedScenes_.emplace(from, true);
    sceneId_ = sceneId;
    level_->setCurrentScene(target);
    targetPortalName_ = targetPortal;
    changingScene_ = true;
    ENG_LOGI(kTag, "scene %d: change to scene %d at portal %s", from, sceneId,
             targetPortal.c_str());
    // The change deletes the old map and its portals: it never runs inside
    // the portal or the cut scene that asked for it. The cover's fade ends
    // in the "UIEvent" flow 12; a world without its battle scene has no
    // cover, and its change waits for the level flow's next step.
    if (gameScene_ && gameScene_->getBattleScene())
        gameScene_->enterChangeEffect();
    else
        changePending_ = true;
}

void LevelManager::performChangeScene() {
    changePending_ = false;
    // The level can be gone by the time the change is due. The mark is dropped as well, since
    // checkPortals would otherwise stay off.
    if (!level_ || !level_->getCurrentScene()) {
        changingScene_ = false;
        return;
    }
    GameScene* world = gameScene_;
    if (world) world->cleanDebugBox();
    // The wave list and counters must belong to the new scene before the next updateBattle, and
    // drops are cleared while the old map is still there.
    startScene(*level_->getCurrentScene());
    if (world) world->changeMap(level_->getLevelMapId());
    // The scene holds the hero until its first update finds no mob left.
    setSceneLock(true);
    Unit* hero = world ? world->heroUnit() : nullptr;
    CharInfo* profile = GameContext::charInfo;
    if (hero) {
        // A held revive position wins over the portal and also resumes the battle; the target
        // portal's name is used only without one.
        if (profile && profile->hasRevivePos()) {
            world->battleResume();
            const auto [rx, ry] = profile->getRevivePos();
            hero->setPos(rx, ry, 0.0f);
        } else {
            const eng::Vec2 at = world->getPortPos(targetPortalName_);
            hero->setPos(at.x, at.y, 0.0f);
        }
        hero->changeState(kHeroIdle, nullptr);
        // The elves stand at offsets from the hero, so they are moved only after the hero has its
        // new position.
        for (Unit* unit : world->getUnits()) {
            auto* elves = dynamic_cast<Elves*>(unit);
            if (!elves) continue;
            elves->setPos(hero->getPositionX() + elves->getOffPosX(),
                          hero->getPositionY() + elves->getOffPosY(), 0.0f);
        }
    }
    if (Camera* camera = world ? world->getCamera() : nullptr) camera->relocate();
    PlotTrigger::instance().checkTrigger(kPlotSceneTrigger, sceneId_, 0.0f, nullptr);
    GuideManager* guides = GuideManager::instance();
    guides->checkTrigger(kGuideSceneTrigger, std::to_string(sceneId_));
    // The reward is added only when the bag holds none, so entering the scene again with it still
    // there gives no second one.
    if (TrialManager::instance()->isRewardScene() &&
        BagMgr::instance()->getItemNum(kTrialRewardItem) == 0)
        BagMgr::instance()->addItem(kTrialRewardItem, 1);
    if (guides->getCurGuide() == kSceneChangeGuide) guides->guideEndCallBack(true);
    if (BattleScene* battle = world ? world->getBattleScene() : nullptr) battle->hideGuideImg();
    if (InputLayer* input = world ? world->getInputLayer() : nullptr) {
        input->changeVisibleInGuide();
        input->checkVisibleSkillBtnsAndItemBtn();
    }
    if (level_->getType() == Level::TRIAL) {
        if (BattleUILayer* hud = world ? world->getBattleUI() : nullptr)
            hud->changeTrialNumsVisible(sceneId_ != kTrialNoCountScene);
    }
    if (world) world->exitChangeEffect();
    // Cleared last, once the hero, the triggers and the controls are set for the new scene, so no
    // portal check runs on one that is half set up.
    changingScene_ = false;
    ENG_LOGI(kTag, "scene %d entered at portal %s", sceneId_, targetPortalName_.c_str());
}

void LevelManager::resetCurScene() {
    if (gameScene_)
        if (BattleUILayer* hud = gameScene_->getBattleUI()) hud->resetInfo();
    // The name passed is the member that changeScene assigns to. That is a self-assignment, which
    // std::string allows.
    changeScene(sceneId_, targetPortalName_);
}

// ---- Reactors ----------------------------------------------------------------------------

void LevelManager::reactorDestroyed(int reactorId) {
    // Filed under the current scene and kept across scene changes, so a scene entered again still
    // knows its destroyed reactors. startLevel and clearLevel forget them.
    destroyedReactors_[sceneId_].emplace(reactorId, true);
}

bool LevelManager::isReactorDestoryed(int sceneId, int reactorId) const {
    auto it = destroyedReactors_.find(sceneId);
    return it != destroyedReactors_.end() && it->second.count(reactorId) != 0;
}

// ---- Random waves and random levels ------------------------------------------------------

void LevelManager::randMob(SceneData& scene) {
    // A scene without random lines keeps the waves it has. With them, the old waves are dropped
    // first, so calling this again draws anew and does not append.
    if (!scene.randomMob) return;
    scene.waves.clear();
    std::vector<std::string> lines;
    splitLines(*scene.randomMob, lines);
    if (lines.empty()) {
        ENG_LOGW(kTag, "scene %d: no random mob lines; no wave", scene.scene);
        return;
    }
    int waveCount = scene.randomMobWave;
    int perWave = scene.randomMobNum;
    if (waveCount > MAX_RANDOM_WAVES) {
        ENG_LOGW(kTag, "scene %d: %d random waves, %d are made", scene.scene, waveCount,
                 MAX_RANDOM_WAVES);
        waveCount = MAX_RANDOM_WAVES;
    }
    if (perWave > MAX_RANDOM_MOBS) {
        ENG_LOGW(kTag, "scene %d: %d random mobs a wave, %d are made", scene.scene, perWave,
                 MAX_RANDOM_MOBS);
        perWave = MAX_RANDOM_MOBS;
    }
    // Without this, a count of 0 or less would add waves with no mobs in them.
    if (perWave <= 0) return;
    eng::Random& random = eng::Engine::get().random();
    // An index from 0 to n - 1. For n = 0 the range would be 0 to -1, so an empty line list has to
    // be turned away beforehand.
    auto pick = [&random](size_t n) {
        return static_cast<size_t>(random.intIn(0, static_cast<int64_t>(n) - 1));
    };
    for (int w = 0; w < waveCount; ++w) {
        std::vector<SpawnMob> wave;
        std::set<int> kinds;
        // Each turn adds one mob, so the loop ends even if the lines hold a single kind. Drawing a
        // kind again fills a place but does not raise the kind count: draws of mobs 7, 7, 9 make
        // three mobs and two kinds. Once the kind limit is reached, the remaining places repeat
        // mobs already drawn, so no further kind comes in.
        while (static_cast<int>(wave.size()) < perWave && kinds.size() < RANDOM_WAVE_KINDS) {
            wave.push_back(parseMob(lines[pick(lines.size())]));
            kinds.insert(wave.back().mobId);
        }
        // The rest are copies of what the wave already holds.
        while (static_cast<int>(wave.size()) < perWave) wave.push_back(wave[pick(wave.size())]);
        scene.waves.push_back(std::move(wave));
    }
}

void LevelManager::randMap(int levelId) {
    // The level keeps a raw pointer to its current scene, which lies inside the map cleared below;
    // drawing again would leave it dangling.
    if (level_ && level_->getLevelId() == levelId) {
        // Its scenes are the ones the battle stands on.
        ENG_LOGW(kTag, "level %d is in play; its random scenes are not drawn again", levelId);
        return;
    }
    ResourceManager& store = ResourceManager::instance();
    const RandLevelData* rand = store.getRandLevelData(levelId);
    if (!rand) {
        ENG_LOGW(kTag, "level %d has no random-level record; nothing is drawn", levelId);
        return;
    }
    LevelData* level = store.getLevelData(levelId);
    // An existing record is emptied and refilled in place, so pointers to the record itself stay
    // good. Pointers to its old scenes do not.
    if (level) {
        level->scenes.clear();
    } else {
        RecordPtr<LevelData> made = makeRecord<LevelData>();
        made->id = levelId;
        // The raw pointer is taken before the record is moved into the store, because made is
        // empty afterwards.
        level = made.get();
        store.insertLevelData(levelId, std::move(made));
    }
    TemplateReader* templates = TemplateReader::getInstance();
    CellReader cells("randMapData");
    eng::Random& random = eng::Engine::get().random();
    for (const auto& [sceneId, source] : rand->scenes) {
        std::vector<std::string> ids;
        strsplit(source.lottoMap, '|', ids);
        // Empty parts are removed so that a stray separator is never drawn: "12||15|" leaves 12
        // and 15, each with an even chance.
        ids.erase(std::remove(ids.begin(), ids.end(), std::string()), ids.end());
        if (ids.empty()) {
            ENG_LOGW(kTag, "random level %d scene %d: no \"lottoMap\"; the scene is left out",
                     levelId, sceneId);
            continue;
        }
        const std::string& drawn =
            ids[static_cast<size_t>(random.intIn(0, static_cast<int64_t>(ids.size()) - 1))];
        const eng::ValueMap& row = templates->getTemplateById("randMapData", drawn);
        if (row.empty()) {
            ENG_LOGW(kTag,
                     "random level %d scene %d: \"randMapData\" has no row %s; the scene "
                     "is left out",
                     levelId, sceneId, drawn.c_str());
            continue;
        }
        // The drawn row gives the map and whatever is not overwritten below. Number, final flag
        // and portals come from the random-level record, so links between scenes hold whichever
        // map is drawn. The scene number has to equal the key it is stored under: startScene makes
        // it the current id, and getCurrentSceneData looks that id up as a key.
        SceneData scene = record::readScene(cells, row);
        scene.level = source.level;
        scene.type = source.type;
        scene.scene = source.scene;
        scene.final = source.final;
        scene.bgm = source.bgm;
        scene.loop = source.loop;
        scene.sp = source.sp;
        scene.portals = source.portals;
        scene.firstEnter = 0;
        ENG_LOGI(kTag, "random level %d scene %d: map row %s (%s)", levelId, sceneId, drawn.c_str(),
                 scene.map.c_str());
        level->scenes[sceneId] = std::move(scene);
    }
}

namespace {

// "a|b": both parts as floats; a value without both leaves them.
void readPair(const eng::ValueMap& row, const char* key, float& x, float& y) {
    const eng::Value* v = row.find(key);
    if (!v) return;
    std::vector<std::string> parts;
    strsplit(v->asString(), '|', parts);
    // "0.5|1" sets x to 0.5 and y to 1. A lone "0.5" changes neither, so a pair is never half
    // updated.
    if (parts.size() < 2) {
        ENG_LOGW("level", "mapConfigData: \"%s\" is \"%s\", not two values joined by |", key,
                 v->asString().c_str());
        return;
    }
    x = to_float(parts[0]);
    y = to_float(parts[1]);
}

void readFloat(const eng::ValueMap& row, const char* key, float& out) {
    if (const eng::Value* v = row.find(key)) out = v->asFloat();
}

}  // namespace

// Writes the scene's settings into variables shared by the whole program. They outlast the scene:
// without a row everything stays as the last configuration left it, and a scale or speed missing
// from the row keeps its earlier value.
void LevelManager::levelConfig(const SceneData& scene) {
    const eng::ValueMap& row =
        TemplateReader::getInstance()->getTemplateById("mapConfigData", to_string(scene.mapConfig));
    if (row.empty()) return;
    namespace env = physics::env;
    readFloat(row, "sceneScale", env::sceneScale);
    readPair(row, "farSpeed", env::farSpeedX, env::farSpeedY);
    readFloat(row, "cameraFocusY", env::cameraFocusY);
    readFloat(row, "focusOffX", env::focusOffX);
    readPair(row, "mid1Speed", env::mid1SpeedX, env::mid1SpeedY);
    readPair(row, "mid2Speed", env::mid2SpeedX, env::mid2SpeedY);
    readPair(row, "frontSpeed", env::frontSpeedX, env::frontSpeedY);
    if (gameScene_) gameScene_->setMultiPlatform(row.at("multyPlat").asInt() == 1);
    GameContext::isHideSkillBtns_ = row.at("isHideSkillBtn").asInt() == 1;
    ENG_LOGD("level", "scene %d: map configuration %d applied", scene.scene, scene.mapConfig);
}

// ---- Cut scenes ----------------------------------------------------------------------------

void LevelManager::showDia(float /*delay*/) {
    // The delay is ignored; the boss cut scene starts at once. Step 1 is not 0, the value that
    // stands for battle.
    startCutscene(BOSS_CUT_SCENE, 1);
}

void LevelManager::startCutscene(int record, int step) {
    // The cut scene is set up before the scene state changes, so whatever reacts to the new state
    // finds this record loaded.
    cutSceneManager_.init(static_cast<unsigned>(record));
    changeSceneState(step);
    ENG_LOGI(kTag, "cut scene %d starts (scene state %d)", record, step);
}

void LevelManager::missionStart() {
    if (level_) level_->missionStart();
}

// ---- Queries ---------------------------------------------------------------------------------

const LevelData* LevelManager::getCurrentLevelData() const {
    return level_ ? level_->getLevelData() : nullptr;
}

// Looks the scene up by the manager's own id, so during a change it already gives the target
// scene. Null without a level record or when the record has no such scene.
const SceneData* LevelManager::getCurrentSceneData() const {
    const LevelData* data = getCurrentLevelData();
    if (!data) return nullptr;
    auto it = data->scenes.find(sceneId_);
    return it == data->scenes.end() ? nullptr : &it->second;
}

bool LevelManager::isCurrentSceneFinal() const {
    const SceneData* scene = getCurrentSceneData();
    return scene && isFinalScene(*scene);
}

unsigned LevelManager::getCurrentChapterID() const {
    // Ids count from 0 and chapters from 1: id 7 gives 7 / 5 = 1, so chapter 2. Ids from 25 up
    // stay in chapter 5, and so does a negative id, which turns into a huge number in the unsigned
    // cast.
    const unsigned chapter = static_cast<unsigned>(getCurrentLevelID()) / kLevelsPerChapter;
    return chapter < kChapters ? chapter + 1 : kChapters;
}

unsigned LevelManager::getCurrentLevelNumber() const {
    // The place within the chapter, 0 to 4: id 7 gives 2. It is not capped as the chapter is, so
    // id 27 also gives 2, in chapter 5.
    return static_cast<unsigned>(getCurrentLevelID()) % kLevelsPerChapter;
}

bool LevelManager::isNoMob() const {
    // Without a world there is nothing to fight, so the answer is true.
    return !gameScene_ || gameScene_->isNoMob();
}

bool LevelManager::isAllMobDied() const {
    // Both halves are needed: between two waves no mob stands although more are to come, and after
    // the last wave's quota a mob outside that count may still be alive. A scene without waves is
    // clear as soon as no mob stands. The equality works because waveIndex_ is raised only while
    // it is below the number of waves.
    return isNoMob() && waveIndex_ == static_cast<int>(waves_.size());
}

}  // namespace zib
