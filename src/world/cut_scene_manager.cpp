/*
 * Drives a dialogue record one step at a time: an init call stores the record and rewinds to step
 * 1, update polls on a timer and shows the current step once, and nextStep advances. Once the step
 * number passes the record's size, update calls the private end, which clears the dialog and hands
 * control back to the level manager. The record is only borrowed, so it must outlive the cut
 * scene.
 */
#include "world/cut_scene_manager.h"

#include "app/game_context.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/sched/actions.h"
#include "unit/joystick.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "level";
// The white-out of the boss dialog's end: its z on the running scene, the
// wait before it and its fade.
constexpr int kWhiteZ = 100;
constexpr double kWhiteWait = 2.0;
constexpr double kWhiteFade = 2.0;
// The button the end of the white-out presses.
constexpr int kWhiteOutButton = 8;

}  // namespace

void CutSceneManager::init(unsigned id) {
    initWithData(id, ResourceManager::instance().getCutSceneData(static_cast<int>(id)));
}

void CutSceneManager::init(unsigned id, int targetScene, const std::string& targetPortalName) {
    initWithData(id, ResourceManager::instance().getCutSceneData(static_cast<int>(id)), targetScene,
                 targetPortalName);
}

void CutSceneManager::initWithData(unsigned id, const CutSceneData* data, int targetScene,
                                   const std::string& targetPortalName) {
    timer_ = 0.0f;
    cutSceneId_ = static_cast<int>(id);
    step_ = 1;
    dialogShown_ = false;
    data_ = data;
    targetScene_ = targetScene;
    targetPortalName_ = targetPortalName;
}

void CutSceneManager::nextStep() {
    ++step_;
    dialogShown_ = false;
}

void CutSceneManager::update(float dt) {
    timer_ += dt;
    // The timer restarts from zero instead of keeping the excess, so a long frame still gives one
    // poll: a dt of 0.35 s counts once, not three times.
    if (timer_ < STEP_INTERVAL) return;
    timer_ = 0.0f;
    LevelManager* flow = LevelManager::instance();
    if (!data_) {
        // Without its record nothing would ever end the cut scene: waves
        // and portals would stop for the rest of the battle.
        ENG_LOGW(kTag, "cut scene %d has no record; back to the battle", cutSceneId_);
        flow->changeSceneState(0);
        return;
    }
    // Steps are numbered from 1, so a record of three steps ends when step_ reaches 4.
    if (step_ > static_cast<int>(data_->steps.size())) {
        end();
        return;
    }
    if (dialogShown_) return;
    for (const CutSceneData& step : data_->steps) {
        if (step.id != step_) continue;
        // The second argument is true for the opening step only.
        if (GameScene* world = flow->getGameScene()) world->showDialog(&step, step_ == 1);
        break;
    }
    // Keeps later polls from showing the same step again; nextStep clears it.
    dialogShown_ = true;
}

void CutSceneManager::end() {
    LevelManager* flow = LevelManager::instance();
    GameScene* world = flow->getGameScene();
    if (world) world->clearDialog();
    if (targetScene_ != 0) {
        // Copied out because the fields are cleared before changeScene needs the values.
        const int scene = targetScene_;
        const std::string portal = targetPortalName_;
        targetScene_ = 0;
        targetPortalName_.clear();
        data_ = nullptr;
        flow->changeSceneState(0);
        flow->changeScene(scene, portal);
        return;
    }
    // No scene change was requested: back to battle mode first, then only the white-out cut scene
    // goes on.
    flow->changeSceneState(0);
    data_ = nullptr;
    if (cutSceneId_ != WHITE_OUT_CUT_SCENE) return;
    if (eng::Scene* running = eng::Engine::get().runningScene()) {
        eng::Size size = eng::Engine::get().view().visibleSize();
        // The layer starts at alpha 0, waits 2 s and takes 2 s to turn opaque, so the menu switch
        // comes about 4 s after the dialog ends.
        if (auto* white =
                eng::ColorLayer::create(eng::Color4B(255, 255, 255, 0), size.width, size.height)) {
            running->addChild(white, kWhiteZ);
            white->runAction(eng::Sequence::create(
                eng::DelayTime::create(kWhiteWait), eng::FadeTo::create(kWhiteFade, 255),
                eng::CallFunc::create([] { GameContext::switchToMenuScene(-1); })));
        }
    }
    // These run at once, while the white layer is still waiting.
    option::disableCD = 1;
    Joystick::instance()->pressButton(kWhiteOutButton);
    if (world) world->battleResume();
}

}  // namespace zib
