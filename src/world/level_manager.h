#pragma once
// The flow of the level being played: its Level, its scenes one after
// another with their mob waves handed out on kill quotas, the scene lock
// that holds the hero until no mob is left, the portal watch and the scene
// changes, the scenes passed and the reactors destroyed, the cut-scene
// stepper, random waves and random levels. One per process, built on first
// use; the battle world calls it each battle frame and on every counted mob
// death. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/battle_manager.h"
#include "world/cut_scene_manager.h"
#include "world/level.h"
#include "world/spawn_data.h"

namespace zib {

class GameScene;
class Mob;
struct LevelData;
struct SceneData;

class LevelManager {
public:
    static constexpr int HOME_LEVEL = 999;
    static constexpr int GUIDE_LEVEL = 9001;
    // The scene whose clearing plays plot chapter 315.
    static constexpr int PLOT_CLEAR_SCENE = 2001;
    static constexpr int PLOT_CLEAR_CHAPTER = 315;
    // The cut scene of the boss dialog.
    static constexpr int BOSS_CUT_SCENE = 101;
    // Caps of a scene's random waves.
    static constexpr int MAX_RANDOM_WAVES = 10;
    static constexpr int MAX_RANDOM_MOBS = 100;
    // A random wave stops drawing at this many different mobs.
    static constexpr size_t RANDOM_WAVE_KINDS = 4;
    // The portal target that leads to the menu.
    static constexpr const char* WORLD_MAP = "worldMap";

    static LevelManager* instance();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // ---- Lifecycle and flow ----------------------------------------------------------
    // The battle world of the level (not owned); null outside a battle.
    void setGameScene(GameScene* world) { gameScene_ = world; }
    GameScene* getGameScene() const { return gameScene_; }
    // createLevel, then startLevel().
    void startLevel(int levelId);
    // The level of that id replaces the one held (never leaked); none when
    // its set-up fails.
    void createLevel(unsigned levelId);
    // Running; no scene passed, no reactor destroyed; the level's first
    // scene starts.
    void startLevel();
    // Kills and waves from 0; a passed scene gets no waves; the dropped
    // pickups go; the scene's first entry is recorded and saved; battle mode.
    void startScene(const SceneData& scene);
    // The step of a battle frame: nothing with "disableLevel", without a
    // level or unless it runs; the cut-scene stepper in cut-scene mode; the
    // survive and endless kinds their own update; the wave spawner and the
    // portal watch otherwise.
    void update(float dt);
    void updateBattle(float dt);
    // The entry's mob at its spawn point of the map after its delay; null
    // when it cannot be made (logged).
    Mob* spawnMob(const SpawnMob& spawn);
    // A counted mob death: the kills of the current wave, then the level's
    // own count.
    void mobDie(unsigned instanceId, unsigned mobId);
    bool updateFinishCondition();
    // The grade 0-3 of the battle (its score into the statistics); 3
    // without a level.
    int calcGrade(BattleStatistics& statistics);
    void finishLevel();
    void pauseLevel();
    void deleteLevel();
    // Forgets the level and the world, when world is the one held (or
    // null): the end of a battle world.
    void clearLevel(const GameScene* world);

    // ---- Portals and scene changes ---------------------------------------------------
    // The hero at (x, y): a trial's final portal ends the battle; the first
    // usable portal of the scene's links leads to its scene, or to the menu
    // for "worldMap". Nothing while a plot plays or a scene change runs.
    void checkPortals(float x, float y);
    // The current scene is passed; the level's current scene becomes that
    // one; the change is performed behind the cover (at the next update
    // meanwhile). A scene the level lacks is refused (logged).
    void changeScene(int sceneId, const std::string& targetPortal);
    void performChangeScene();
    // The current scene again (a trial continued after a death).
    void resetCurScene();
    // Changes only when the value does: the go hint and the portals follow.
    void setSceneLock(bool locked);
    bool isScenelocked() const { return sceneLocked_; }
    bool hasPass(int sceneId) const { return passedScenes_.count(sceneId) != 0; }
    // Whether a scene change waits for the cover or runs.
    bool isChangingScene() const { return changingScene_; }
    const std::string& getTargetPortalName() const { return targetPortalName_; }

    // ---- Reactors, random content, map configuration ----------------------------------
    // A reactor of that data id is gone from the current scene: it is not
    // placed again when the scene comes back (until the next level start).
    void reactorDestroyed(int reactorId);
    bool isReactorDestoryed(int sceneId, int reactorId) const;
    // Random waves of the scene from its candidate lines, drawn before the
    // level is entered.
    void randMob(SceneData& scene);
    // Builds the level's scenes from its random-level record, one drawn
    // "randMapData" row each; refused for the level in play.
    void randMap(int levelId);
    // The map configuration of the scene ("mapConfigData" row "mapConfig"):
    // scene scale, parallax speeds and camera focus into physics::env, the
    // world's several-platforms flag, the hidden skill buttons. A scene
    // without a row changes nothing: the last configured values stay.
    void levelConfig(const SceneData& scene);

    // ---- Cut scenes -----------------------------------------------------------------------
    void changeSceneState(Level::StepType step) { stepType_ = step; }
    Level::StepType getStepType() const { return stepType_; }
    // The boss dialog: cut scene 101 in cut-scene mode.
    void showDia(float delay);
    // The stepper on that cut scene, in scene state step.
    void startCutscene(int record, int step);
    CutSceneManager& getCutSceneManager() { return cutSceneManager_; }
    BattleManager& getBattleManager() { return battleManager_; }
    bool isCutsceneNow() const { return false; }
    void startStep(const std::string& /*text*/) {}
    void startCurrentStep() {}
    void skipCutScene() {}
    void updateBoundary() {}
    void showPortals() {}

    // The level's mission start: on an endless dungeon the next stage.
    void missionStart();

    // ---- Queries ----------------------------------------------------------------------------
    // 0 without a level.
    int getCurrentLevelID() const { return level_ ? level_->getLevelId() : 0; }
    // Null without a level.
    const Level* getLevel() const { return level_.get(); }
    Level* getLevel() { return level_.get(); }
    const LevelData* getCurrentLevelData() const;
    // Null without a level or for a scene its record lacks.
    const SceneData* getCurrentSceneData() const;
    // The current scene's id.
    int getCurrentCutSceneID() const { return sceneId_; }
    bool isCurrentSceneFinal() const;
    bool isGuideLevel() const { return getCurrentLevelID() == GUIDE_LEVEL; }
    static bool isGuideLevel(int levelId) { return levelId == GUIDE_LEVEL; }
    bool isHome() const { return getCurrentLevelID() == HOME_LEVEL; }
    unsigned getCurrentChapterID() const;
    unsigned getCurrentLevelNumber() const;
    bool isAllMobSpawn() const { return spawnList_.empty(); }
    bool isNoMob() const;
    // No mob left and every wave spawned.
    bool isAllMobDied() const;
    int getWaveIndex() const { return waveIndex_; }
    int getWavesSpawned() const { return wavesSpawned_; }
    size_t getWaveCount() const { return waves_.size(); }

    // Set by the battle switch; its meaning belongs to the level flow.
    bool isLeading = false;

private:
    LevelManager() = default;
    // The kills the wave at index needs: its entries that were spawned.
    size_t waveQuota(size_t index) const;
    // Past the waves whose quota is already met (none of their mobs could
    // be made).
    void skipEmptyWaves();

    std::vector<SpawnMob> spawnList_;
    std::vector<std::vector<SpawnMob>> waves_;
    std::unique_ptr<Level> level_;
    std::string targetPortalName_;
    CutSceneManager cutSceneManager_;
    BattleManager battleManager_;
    int sceneId_ = 0;
    GameScene* gameScene_ = nullptr;
    int killsInWave_ = 0;
    int waveIndex_ = 0;
    int wavesSpawned_ = 0;
    bool sceneLocked_ = false;
    Level::StepType stepType_ = 0;
    std::map<int, bool> passedScenes_;
    std::map<int, std::map<int, bool>> destroyedReactors_;
    // The kills each spawned wave needs (its entries that were made).
    std::vector<size_t> quotas_;
    bool changingScene_ = false;
    // A change asked for, performed at the next update.
    bool changePending_ = false;
    // The first clear of the plot scene started its chapter.
    bool plotClearStarted_ = false;
};

}  // namespace zib
