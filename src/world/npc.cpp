#include "world/npc.h"

#include <string>
#include <vector>

#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "unit/npc_sprite.h"
#include "unit/unit_physics.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "npc";

}  // namespace

Npc::Npc(int npcId, int number) : Unit(NPC, number), npcId_(npcId) {
    setPhysics(std::make_unique<UnitPhysics>(this));
}

bool Npc::init() {
    ResourceManager& store = ResourceManager::instance();
    data_ = store.getNpcData(npcId_);
    if (!data_) {
        ENG_LOGW(kTag, "NPC %d has no NpcData record", npcId_);
        return false;
    }
    const float scale = data_->scale > 0.0f ? data_->scale : 1.0f;
    auto skeleton = store.getSkeletonData(data_->avatar, -1, 0);
    if (!skeleton) {
        ENG_LOGW(kTag, "NPC %d: no skeleton \"%s\"; it shows nothing", npcId_,
                 data_->avatar.c_str());
        return true;
    }
    // "1|time0|time1|state": a display of two alternating states.
    std::vector<std::string> params;
    strsplit(data_->avatarParams, '|', params);
    NpcSprite* sprite = nullptr;
    if (params.size() >= 4 && to_int(params[0]) == 1) {
        StateNpcSprite* states = StateNpcSprite::createWithData(skeleton, scale, this);
        if (states) states->setParams(to_float(params[1]), to_float(params[2]), to_int(params[3]));
        sprite = states;
    } else {
        sprite = NpcSprite::createWithData(skeleton, scale, this);
    }
    if (!sprite) {
        ENG_LOGW(kTag, "NPC %d: skeleton \"%s\" cannot be shown", npcId_, data_->avatar.c_str());
        return true;
    }
    setSprite(sprite);
    if (data_->shadow == 1) sprite->initShadow(0);
    if (!data_->idleAni.empty()) sprite->setAnimation(0, data_->idleAni, true);
    return true;
}

void Npc::onEnterScene(const float* position) {
    Unit::onEnterScene(position);
    if (UnitSprite* sprite = getSprite()) sprite->setPos(getViewX(), getViewY());
    ENG_LOGI(kTag, "NPC %d (%d) enters at (%.0f, %.0f)", npcId_, getId(), getPositionX(),
             getPositionY());
}

void Npc::update(float dt) {
    Unit::update(dt);
    if (!(data_ && data_->isStatic)) getPhysics()->refresh(dt);
    updateAnimation();
    refreshDisplay(dt);
}

}  // namespace zib
