#include "world/level_manager.h"

#include "data/resource_manager.h"
#include "engine/base/log.h"

namespace zib {

LevelManager* LevelManager::instance() {
    static LevelManager manager;
    return &manager;
}

void LevelManager::startLevel(int levelId) {
    // The kind is the "type" column of the level's description.
    level_ = std::make_unique<Level>(levelId, ResourceManager::instance().getLevelType(levelId));
}

void LevelManager::clearLevel(const GameScene* world) {
    if (world && world != gameScene_) return;
    gameScene_ = nullptr;
    level_.reset();
}

void LevelManager::randMap(int levelId) {
    // not built yet: random levels (the random-map template of the level).
    ENG_LOGI("level", "random map for level %d is not built yet", levelId);
}

void LevelManager::startCutscene(int record, int step) {
    ENG_LOGI("level", "cut scene %d (scene step %d) is not built yet", record, step);
}

void LevelManager::changeScene(int sceneId, const std::string& portal) {
    ENG_LOGI("level", "scene change to %d at \"%s\" is not built yet", sceneId, portal.c_str());
}

}  // namespace zib
