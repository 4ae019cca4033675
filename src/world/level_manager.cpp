#include "world/level_manager.h"

#include "app/app_seams.h"
#include "engine/base/log.h"

namespace zib {

LevelManager* LevelManager::instance() {
    static LevelManager manager;
    return &manager;
}

void LevelManager::startLevel(int levelId) {
    level_ = std::make_unique<Level>(levelId, seam::levelKind(levelId));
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

}  // namespace zib
