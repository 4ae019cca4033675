/*
 * Places the hero's display and its shadow in the draw order and plays a short rising picture when
 * a buff starts; both factories pass their arguments on to createFor.
 */
#include "unit/player_sprite.h"

#include "engine/nodes/sprite.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "skeleton/skeleton_node.h"

namespace zib {

PlayerSprite* PlayerSprite::createWithName(const std::string& name, int skin, float scale,
                                           Unit* unit) {
    return createFor<PlayerSprite>(unit, name, skin, scale);
}

PlayerSprite* PlayerSprite::createWithData(SkeletonDataPtr data, float scale, Unit* unit) {
    return createFor<PlayerSprite>(unit, std::move(data), scale);
}

PlayerSprite::PlayerSprite() = default;

PlayerSprite::~PlayerSprite() {
    stateEffect_ = nullptr;
}

void PlayerSprite::setDepth(float z) {
    // At z 300 the hero gets 1000 - 299 = 701 and the shadow 700, so the hero covers its own
    // shadow.
    setLocalZOrder(1000 - static_cast<int>(z - 1.0f));
    if (eng::Node* shadow = getShadowNode()) shadow->setLocalZOrder(1000 - static_cast<int>(z));
}

int PlayerSprite::playAddBuffMovie(const std::string& icon) {
    if (icon.empty()) return 0;
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(icon);
    if (!picture) return 1;
    picture->setPosition(0.0f, 120.0f);
    addChild(picture, 10);
    // RemoveSelf has to come last: nothing else here takes the picture off the hero.
    picture->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, {0.0f, 180.0f}),
                                             eng::FadeOut::create(0.2), eng::RemoveSelf::create()));
    return 1;
}

}  // namespace zib
