// The battle world's camera step, the parallax of the map's planes and the
// battle layer's view scale.
#include <utility>

#include "data/game_options.h"
#include "engine/base/log.h"
#include "engine/core/node.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "unit/unit.h"
#include "unit/unit_physics.h"
#include "world/battle_scene.h"
#include "world/camera.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

// A front plane whose vertical factor is this moves with the battle layer.
constexpr float kFrontWithBattle = -1.0f;

// The parallax factors of the planes, per axis.
struct Planes {
    float farX, farY, mid1X, mid1Y, mid2X, mid2Y, frontX, frontY;
};

void shiftBy(eng::Node* layer, float dx, float dy) {
    if (layer) layer->setPosition(layer->positionX() + dx, layer->positionY() + dy);
}

}  // namespace

void GameScene::updateCamera(float dt) {
    camera_->update(dt);

    namespace env = physics::env;
    Planes f{env::farSpeedX,  env::farSpeedY,  env::mid1SpeedX,  env::mid1SpeedY,
             env::mid2SpeedX, env::mid2SpeedY, env::frontSpeedX, env::frontSpeedY};
    int offset = 0;
    if (LevelManager::instance()->isHome()) {
        // The home town's own depth, looking straight ahead.
        f.frontX = 1.4f;
        f.mid2X = 0.33f;
        f.mid1X = 0.17f;
        f.mid2Y = 0.33f;
        f.mid1Y = 0.2f;
    } else {
        offset = static_cast<int>(env::focusOffX + camera_->getFocusOffXChange());
    }
    camera_->setMoveUpYChanged(0.0f);
    // The camera looks ahead of the hero, on the side it faces.
    const UnitPhysics* physics = hero_ ? hero_->getPhysics() : nullptr;
    const bool facesLeft = physics && physics->getDirX() == -1;
    camera_->setFocusOffX(static_cast<float>(facesLeft ? -offset : offset));

    const float cx = camera_->getX();
    const float cy = camera_->getY();
    eng::Node* battle = battleLayer();
    BattleScene* s = scene_;
    eng::Node* far = s ? s->getFarLayer() : nullptr;
    eng::Node* mid1 = s ? s->getMidLayer1() : nullptr;
    eng::Node* mid2 = s ? s->getMidLayer2() : nullptr;
    eng::Node* front = s ? s->getFrontLayer() : nullptr;

    // Vertically the planes move by their share of the camera's step; the
    // battle layer stands where the camera says.
    const float dy = cy - lastCameraY_;
    if (dy != 0.0f) {
        shiftBy(mid1, 0.0f, -dy * f.mid1Y);
        shiftBy(mid2, 0.0f, -dy * f.mid2Y);
        shiftBy(far, 0.0f, -dy * f.farY);
    }
    if (battle) battle->setPositionY(-cy);
    if (f.frontY == kFrontWithBattle) {
        if (front) front->setPositionY(-cy);
    } else if (dy != 0.0f) {
        shiftBy(front, 0.0f, -dy * f.frontY);
    }
    lastCameraY_ = cy;

    const float dx = cx - lastCameraX_;
    if (dx != 0.0f) {
        shiftBy(mid1, -dx * f.mid1X, 0.0f);
        shiftBy(mid2, -dx * f.mid2X, 0.0f);
        shiftBy(far, -dx * f.farX, 0.0f);
        shiftBy(front, -dx * f.frontX, 0.0f);
    }
    lastCameraX_ = cx;
    if (battle) battle->setPositionX(-cx);
}

void GameScene::setSceneScale(float scale) {
    if (scale == sceneScale_) return;
    sceneScale_ = scale;
    if (eng::Node* battle = battleLayer()) {
        battle->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        battle->setScale(scale);
    }
}

void GameScene::initConfig() {
    setSceneScale(physics::env::sceneScale);
}

void GameScene::scaleTo(float scale, float duration, float delay, std::function<void()> callback) {
    eng::Node* battle = battleLayer();
    const eng::Size size = getCurrentMapSize();
    if (!battle || !(size.width > 0.0f) || !(size.height > 0.0f)) {
        ENG_LOGW("battle", "level %d: no map to zoom", levelId_);
        return;
    }
    // The layer spans the map and pivots on the hero: the zoom closes in on
    // it.
    const float hx = hero_ ? hero_->getPositionX() : 0.0f;
    const float hy = hero_ ? hero_->getPositionY() : 0.0f;
    battle->setContentSize(size);
    battle->setAnchorPoint(eng::Vec2(hx / size.width, hy / size.height));
    std::vector<eng::FiniteTimeAction*> steps{eng::ScaleTo::create(duration, scale),
                                              eng::DelayTime::create(delay)};
    if (callback)
        if (eng::CallFunc* call = eng::CallFunc::create(std::move(callback))) steps.push_back(call);
    if (eng::Sequence* sequence = eng::Sequence::create(steps)) battle->runAction(sequence);
}

}  // namespace zib
