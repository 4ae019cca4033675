#include "world/battle_scene.h"

#include "app/game_context.h"
#include "engine/base/log.h"
#include "ui/battle_ui_layer.h"
#include "ui/input_layer.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

BattleScene* BattleScene::create(int levelId) {
    return eng::createAuto<BattleScene>(levelId);
}

bool BattleScene::init(int levelId) {
    if (!eng::Scene::init()) return false;
    setName("BattleScene");
    levelId_ = levelId;
    if (GameContext::gameScheduler) setScheduler(GameContext::gameScheduler);
    world_ = std::make_unique<GameScene>(levelId, this);
    // not built yet: the battle view, map, HUD and controls; the HUD and the
    // controls are empty layers so the shell's glue has its targets.
    canvasLayer_ = eng::Node::create();
    canvasLayer_->setName("BattleView");
    addChild(canvasLayer_, 0);
    battleUILayer_ = BattleUILayer::create();
    addChild(battleUILayer_, 9);
    showInputLayer();
    return true;
}

BattleScene::~BattleScene() {
    if (GameContext::battleScene == this) GameContext::battleScene = nullptr;
    if (world_ && GameContext::gameScene == world_.get()) GameContext::gameScene = nullptr;
}

void BattleScene::onEnterTransitionFinished() {
    eng::Scene::onEnterTransitionFinished();
    if (started_) return;
    started_ = true;
    GameContext::battleScene = this;
    GameContext::gameScene = world_.get();
    GameContext::getCastLayer();
    LevelManager::instance()->setGameScene(world_.get());
    LevelManager::instance()->startLevel(levelId_);
    world_->battleStart();
    scheduleUpdate();
    ready_ = true;
}

void BattleScene::update(float dt) {
    if (world_) world_->update(dt);
}

void BattleScene::battlePause(bool pause) {
    eng::Scheduler* game = GameContext::gameScheduler;
    if (!game) return;
    if (pause) {
        // Every target, those already paused included, so a second pause
        // still knows all of them.
        pausedTargets_ = game->pauseAllTargets();
        paused_ = true;
    } else {
        game->resumeTargets(pausedTargets_);
        pausedTargets_.clear();
        paused_ = false;
    }
}

void BattleScene::clearPause() {
    if (GameContext::gameScheduler) GameContext::gameScheduler->resumeTargets(pausedTargets_);
    pausedTargets_.clear();
    paused_ = false;
    removeChildByName("pauseBack");
}

void BattleScene::clearShadow() {
    if (inputLayer_) inputLayer_->setVisible(true);
    if (battleUILayer_) battleUILayer_->setVisible(true);
}

void BattleScene::playSkeletonAnim(skel::SkeletonNode* skeleton, const std::string& animation,
                                   int count, std::function<void()> callback) {
    if (world_) world_->playSkeletonAnim(skeleton, animation, count, std::move(callback));
}

void BattleScene::showInputLayer() {
    if (inputLayer_) {
        inputLayer_->setVisible(true);
        return;
    }
    inputLayer_ = InputLayer::create();
    addChild(inputLayer_, 10);
}

}  // namespace zib
