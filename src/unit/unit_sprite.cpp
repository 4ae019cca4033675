#include "unit/unit_sprite.h"

#include <algorithm>
#include <cfloat>

#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "skeleton/attachment.h"
#include "skeleton/skeleton_node.h"
#include "unit/sprite_event.h"
#include "unit/unit.h"

namespace zib {

UnitSprite* UnitSprite::createWithName(const std::string& name, int skin, float scale, Unit* unit) {
    auto data = ResourceManager::instance().getSkeletonData(name, skin, 0);
    if (!data) {
        ENG_LOGW("unit", "no skeleton \"%s\" (skin %d) for a unit display", name.c_str(), skin);
        return nullptr;
    }
    return createWithData(std::move(data), scale, unit);
}

UnitSprite* UnitSprite::createWithData(std::shared_ptr<const skel::SkeletonData> data, float scale,
                                       Unit* unit) {
    return eng::createAuto<UnitSprite>(std::move(data), scale, unit);
}

bool UnitSprite::init(std::shared_ptr<const skel::SkeletonData> data, float scale, Unit* unit) {
    if (!data || !GameNode::init()) return false;
    unit_ = unit;
    scale_ = scale;
    skeleton_ = skel::SkeletonNode::create(std::move(data));
    if (!skeleton_) return false;
    skeleton_->setAnimation(0, "stand_1", true);
    skeleton_->setScale(scale);
    addChild(skeleton_, 0);
    // The root bone sits at the sprite's origin.
    if (skel::Bone* root = skeleton_->findBone("root"))
        skeleton_->setPosition(-root->x * scale, -root->y * scale);
    skeleton_->setCompleteListener([this](int track, int) { onComplete(track); });
    skeleton_->selfUpdate();
    return true;
}

UnitSprite::~UnitSprite() {
    if (skeleton_) skeleton_->setCompleteListener(nullptr);
}

void UnitSprite::setFacing(int facing) {
    setScaleX(static_cast<float>(facing));
}

void UnitSprite::playStateAnimation(const std::string& name, int loops) {
    loopsDone_ = 0;
    loopsWanted_ = loops;
    skeleton_->clearTracks();
    skeleton_->setAnimation(0, name, loops != 1, std::max(loops, 1), loops <= 0);
}

bool UnitSprite::hasAnimation(const std::string& name) const {
    return skeleton_->hasAnimation(name);
}

std::string UnitSprite::currentAnimationName() const {
    return skeleton_->currentAnimationName(0);
}

bool UnitSprite::hasEntries() const {
    return skeleton_->hasEntries();
}

void UnitSprite::setTimeScale(float scale) {
    skeleton_->setTimeScale(scale);
}

float UnitSprite::getTimeScale() const {
    return skeleton_->timeScale();
}

void UnitSprite::setToSetupPose() {
    skeleton_->setToSetupPose();
}

void UnitSprite::freeRootBone() {
    skeleton_->freeRootMotion();
}

void UnitSprite::clearEffect(bool /*all*/) {}

bool UnitSprite::getBodyBox(Rect2D& out) const {
    skel::Slot* slot = skeleton_->findSlot(BODY_BOX);
    const skel::Attachment* a = skeleton_->getAttachment(BODY_BOX, BODY_BOX);
    if (!slot || !a || a->type() != skel::AttachmentType::BoundingBox) return false;
    const auto* box = static_cast<const skel::BoxAttachment*>(a);
    const std::vector<float> v = box->worldVertices(*slot);
    if (v.size() < 2) return false;
    // Start from the lowest float, so a box wholly left of or below the
    // origin keeps its true edges.
    Rect2D r{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        r.minX = std::min(r.minX, v[i]);
        r.maxX = std::max(r.maxX, v[i]);
        r.minY = std::min(r.minY, v[i + 1]);
        r.maxY = std::max(r.maxY, v[i + 1]);
    }
    out = r;
    return true;
}

void UnitSprite::getHitTrigPos(float& x, float& y) const {
    x = y = 0.0f;
    if (skel::Bone* bone = skeleton_->findBone("htgr")) {
        x = bone->worldX * scale_;
        y = bone->worldY * scale_;
    }
}

void UnitSprite::update(float /*dt*/) {}

void UnitSprite::onComplete(int track) {
    if (track != 0) return;
    if (loopsWanted_ > 0 && ++loopsDone_ < loopsWanted_) return;
    if (loopsWanted_ > 0) loopsDone_ = loopsWanted_ = 0;
    if (!unit_) return;
    SpriteEvent e;
    e.type = SpriteEvent::ANIM_COMPLETE;
    unit_->handleAnimationEvent(e);
}

}  // namespace zib
