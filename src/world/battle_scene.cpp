#include "world/battle_scene.h"

#include "app/consts.h"
#include "app/game_context.h"
#include "engine/base/log.h"
#include "engine/core/scene.h"
#include "gui/battle_ui_layer.h"
#include "gui/input_layer.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {
namespace {
constexpr const char* kPauseBack = "pauseBack";
constexpr int kZPauseBack = 11;
}  // namespace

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

void BattleScene::battlePause(bool withBack) {
    paused_ = true;
    // Every target, those already paused included, so a second pause still
    // knows all of them.
    if (eng::Scheduler* game = GameContext::gameScheduler) pausedTargets_ = game->pauseAllTargets();
    // A second pause with the background must not leave a layer behind that
    // clearPause would not remove.
    if (withBack && !getChildByName(kPauseBack)) {
        if (eng::ColorLayer* back = eng::ColorLayer::create(Consts::PANEL_BACK_WHITE)) {
            back->setName(kPauseBack);
            addChild(back, kZPauseBack);
        }
    }
}

void BattleScene::battleResume() {
    paused_ = false;
    clearPause();
}

void BattleScene::clearPause() {
    if (GameContext::gameScheduler) GameContext::gameScheduler->resumeTargets(pausedTargets_);
    pausedTargets_.clear();
    paused_ = false;
    removeChildByName(kPauseBack);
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

void BattleScene::showGuideImg(const std::string& name, float scale) {
    ENG_LOGI("battle", "guideImg %s %g", name.c_str(), static_cast<double>(scale));
}

void BattleScene::hideGuideImg() {
    ENG_LOGI("battle", "hideGuideImg");
}

}  // namespace zib
