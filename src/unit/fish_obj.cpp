/*
 * Carries a fish icon along with a unit's bone and then sends it off. setData and setTarget fill
 * in what is shown and followed, enterScene moves the node to the battle layer and starts the
 * per-frame placement, and exitScene ends it with a flight that removes the node. active_
 * separates the two phases.
 */
#include "unit/fish_obj.h"

#include "app/audio.h"
#include "app/game_context.h"
#include "engine/base/log.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "gui/battle_layer.h"
#include "items/item.h"
#include "meta/fishing_manager.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_node.h"
#include "unit/unit.h"
#include "unit/unit_sprite.h"
#include "world/battle_scene.h"

namespace zib {

void FishObj::setData(const Fish* fish) {
    fish_ = fish;
    if (!fish) return;
    if (eng::Sprite* icon = Item::getIcon(fish->id))
        addChild(icon);
    else
        ENG_LOGW("fishing", "fish %d has no icon", fish->id);
}

void FishObj::setTarget(Unit* unit) {
    target_ = unit;
    bone_ = nullptr;
    UnitSprite* sprite = unit ? unit->getSprite() : nullptr;
    if (sprite && sprite->getSkeleton()) bone_ = sprite->getSkeleton()->findBone("bone_fish");
    if (unit && !bone_) ENG_LOGW("fishing", "unit %d has no bone \"bone_fish\"", unit->getId());
}

void FishObj::enterScene() {
    scheduleUpdate();
    BattleScene* scene = GameContext::battleScene;
    if (eng::Node* layer = scene ? scene->getBattleLayer() : nullptr) {
        // A node has one parent at a time, so it leaves the old one before it joins the layer.
        removeFromParent();
        layer->addChild(this, Z_ORDER);
    }
    active_ = true;
    // Places the fish at once instead of a frame later; active_ must already be true or update
    // returns without moving it.
    update(0.0f);
}

void FishObj::exitScene() {
    unscheduleUpdate();
    // From here the move action alone sets the position.
    active_ = false;
    const eng::Vec2 to =
        target_ ? eng::Vec2{target_->getPositionX(), target_->getPositionY() + LEAVE_RISE}
                : eng::Vec2{position().x, position().y + LEAVE_RISE};
    runAction(eng::Sequence::create(eng::MoveTo::create(LEAVE_SECONDS, to),
                                    eng::CallFunc::create([] { Audio::playEffect("get"); }),
                                    eng::RemoveSelf::create()));
}

void FishObj::update(float /*dt*/) {
    if (!active_ || !target_) return;
    // Without the bone the fish sits at the target's own position.
    const float bx = bone_ ? bone_->worldX : 0.0f;
    const float by = bone_ ? bone_->worldY : 0.0f;
    setPosition(target_->getPositionX() + target_->scale * bx,
                target_->getPositionY() + target_->scale * by);
}

}  // namespace zib
