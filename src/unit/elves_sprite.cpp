/*
 * Builds a skeleton figure and keeps at most one particle trail for it. init prepares the
 * skeleton, starts the trail and then looks up the bone that update reads. Where the trail hangs
 * decides who moves it: as a child it follows the figure through the node tree, while on the
 * battle view update has to place it each frame and the destructor has to take it down.
 */
#include "unit/elves_sprite.h"

#include <iterator>
#include <string>

#include "app/game_context.h"
#include "engine/base/log.h"
#include "engine/nodes/particles.h"
#include "skeleton/skeleton_node.h"
#include "unit/unit.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kParticleNames[] = {"", "green", "blue", "purple", "orange"};

}  // namespace

ElvesSprite* ElvesSprite::createWithData(SkeletonDataPtr data, int particleIndex, float scale,
                                         Unit* unit) {
    return createFor<ElvesSprite>(unit, std::move(data), particleIndex, scale);
}

ElvesSprite::ElvesSprite() = default;

ElvesSprite::~ElvesSprite() {
    // A trail on the battle layer goes with its figure.
    if (particle_) particle_->removeFromParent();
    particle_ = nullptr;
}

bool ElvesSprite::init(SkeletonDataPtr data, int particleIndex, float scale) {
    if (!GameNode::init()) return false;
    prepareMainUnit(std::move(data), scale);
    selfUpdate();
    playParticle(particleIndex);
    particleBone_ = findBone("partical");
    return true;
}

void ElvesSprite::onSkeletonDataChanged() {
    UnitSprite::onSkeletonDataChanged();
    // The bone belongs to the skeleton, so the pointer is looked up again whenever the data
    // changes.
    particleBone_ = findBone("partical");
}

void ElvesSprite::playParticle(int index) {
    // A new figure already holds index 0, so init with 0 stops here and has no trail.
    if (index == particleIndex_) return;
    if (particle_) particle_->removeFromParent();
    particle_ = nullptr;
    // Stored before the range check, so asking again for the same unknown index returns early and
    // warns only once.
    particleIndex_ = index;
    if (index < 0 || index >= static_cast<int>(std::size(kParticleNames))) {
        ENG_LOGW("sprite", "companion particle %d is unknown: no trail", index);
        return;
    }
    const std::string name = kParticleNames[index];
    if (name.empty()) return;
    eng::ParticleSystem* trail = eng::ParticleSystem::create(name + ".plist");
    if (!trail) return;
    trail->setScale(3.5f * scale_);
    eng::Node* layer = nullptr;
    if (unit_) {
        GameScene* world = unit_->getScene();
        BattleScene* scene = world ? world->getBattleScene() : nullptr;
        layer = scene ? scene->getBattleView() : GameContext::getBattleView();
    }
    if (layer) {
        trail->setPositionType(eng::ParticleSystem::PositionType::Free);
        layer->addChild(trail);
    } else {
        trail->setPosition(0.0f, 0.0f);
        addChild(trail, -1);
    }
    particle_ = trail;
}

void ElvesSprite::update(float dt) {
    UnitSprite::update(dt);
    // A trail of this figure's own moves with it.
    if (!particle_ || particle_->parent() == this) return;
    const float facing = unit_ ? static_cast<float>(unit_->getFacing()) : 1.0f;
    const float bx = particleBone_ ? particleBone_->worldX : 0.0f;
    const float by = particleBone_ ? particleBone_->worldY : 0.0f;
    // Facing mirrors x only. A figure at (200, 100) with scale 0.5, facing -1 and the bone at (40,
    // 60) puts the trail at (180, 130).
    particle_->setPosition(positionX() + scale_ * bx * facing, positionY() + scale_ * by);
}

}  // namespace zib
