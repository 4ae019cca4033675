#include "world/game_scene.h"

#include "app/game_context.h"
#include "engine/base/log.h"
#include "save/data_center.h"
#include "world/battle_scene.h"
#include "world/level_manager.h"

namespace zib {

GameScene::GameScene(int levelId, BattleScene* scene) : levelId_(levelId), scene_(scene) {}

GameScene::~GameScene() {
    if (GameContext::gameScene == this) GameContext::gameScene = nullptr;
    LevelManager::instance()->clearLevel(this);
}

void GameScene::battleStart() {
    if (battleState == READY) battleState = RUNNING;
}

void GameScene::battlePause(bool withBack) {
    if (scene_) scene_->battlePause(withBack);
    DataCenter::instance()->updateData(0);
    DataCenter::instance()->flush(false);
}

void GameScene::battleResume() {
    if (scene_) scene_->battleResume();
}

void GameScene::endRemoveBuff() {
    // not built yet: battle-only buffs (units and buffs).
}

void GameScene::heroRevive() {
    ENG_LOGI("battle", "hero revive: not built yet");
}

void GameScene::updateHeroLv(bool /*show*/) {}

void GameScene::endPetsAutoFishing() {
    ENG_LOGI("battle", "petsEndAutoFishing");
}

}  // namespace zib
