#pragma once
// The level flow: the level being played and what the scene switches set on
// it. One per process, built on first use. Main thread only.
//
// not built yet: waves, kills, what locks and releases a scene, following
// portals and scene changes, passed scenes, random levels and the cut-scene
// stepper; this holds the current level, the leading flag, the scene lock
// and the map configuration, its frame does nothing and no cut scene runs.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "world/level.h"

namespace zib {

class GameScene;
struct SceneData;

class LevelManager {
public:
    static constexpr int HOME_LEVEL = 999;
    static constexpr int GUIDE_LEVEL = 9001;

    static LevelManager* instance();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // The battle world of the level (not owned); null outside a battle.
    void setGameScene(GameScene* world) { gameScene_ = world; }
    GameScene* getGameScene() const { return gameScene_; }
    // Makes the level of that id (its kind from its description) current.
    void startLevel(int levelId);
    // Forgets the level and the world; for the end of a battle world.
    void clearLevel(const GameScene* world);

    // 0 when no level was started.
    int getCurrentLevelID() const { return level_ ? level_->getId() : 0; }
    // Null when no level was started.
    const Level* getLevel() const { return level_.get(); }
    bool isHome() const { return getCurrentLevelID() == HOME_LEVEL; }
    // The scene (map section) of the level now shown.
    // not built yet: the level's scenes; 0 (none) meanwhile.
    int getCurrentCutSceneID() const { return 0; }
    bool isGuideLevel() const { return getCurrentLevelID() == GUIDE_LEVEL; }
    static bool isGuideLevel(int levelId) { return levelId == GUIDE_LEVEL; }

    // The map configuration of the scene ("mapConfigData" row "mapConfig"):
    // scene scale, parallax speeds and camera focus into physics::env, the
    // world's several-platforms flag, the hidden skill buttons. A scene
    // without a row changes nothing: the last configured values stay.
    void levelConfig(const SceneData& scene);

    // While locked, portals cannot be used. A change shows or hides the
    // "go" hint and switches the scene's portals (GameContext::enableGo).
    // not built yet: the waves that release the lock.
    void setSceneLock(bool locked);
    bool isScenelocked() const { return sceneLocked_; }
    // Whether the scene was passed before.
    // not built yet: the passed scenes of the level; none meanwhile.
    bool hasPass(int /*sceneId*/) const { return false; }
    // The hero at (x, y) may leave through a portal.
    // not built yet: following the portal (scene change, world map, the
    // battle's end); logged meanwhile.
    void checkPortals(float x, float y);

    // Moves the hero to the scene of that id, at the named portal.
    // not built yet: scene changes; logged meanwhile.
    void changeScene(int sceneId, const std::string& portal);

    // Builds a random layout for the level id before it is entered.
    void randMap(int levelId);

    // The level flow's step of a battle frame (waves, portals, the finish
    // condition).
    void update() {}
    // Whether the cut-scene stepper holds the battle (no cut scene runs yet).
    bool isCutsceneNow() const { return false; }
    // Starts the cut-scene stepper on a record and moves the level's scene
    // state to step: logged meanwhile.
    void startCutscene(int record, int step);

    // A reactor of that data id is gone from the current scene: it is not
    // placed again when the scene comes back.
    void reactorDestroyed(int reactorId);
    bool isReactorDestroyed(int sceneId, int reactorId) const;
    // The level's mission start: on an endless dungeon the next stage.
    // not built yet: the endless dungeon's stages; logged meanwhile.
    void missionStart();

    // Set by the battle switch; its meaning belongs to the level flow.
    bool isLeading = false;

private:
    LevelManager() = default;

    std::unique_ptr<Level> level_;
    GameScene* gameScene_ = nullptr;
    bool sceneLocked_ = false;
    // Scene number -> the reactor ids destroyed in it.
    std::map<int, std::set<int>> destroyedReactors_;
};

}  // namespace zib
