#include "unit/base_sprite.h"

#include <algorithm>
#include <cfloat>
#include <set>

#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/render/shader.h"
#include "skeleton/attachment.h"
#include "skeleton/skeleton_node.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "sprite";

// The slots that hold the hero's six weapon looks.
constexpr const char* kWeaponSlots[] = {"101", "102", "103", "104", "105", "106"};

}  // namespace

BaseSprite* BaseSprite::createWithName(const std::string& name, int skin, float scale) {
    return eng::createAuto<BaseSprite>(name, skin, scale);
}

BaseSprite* BaseSprite::createWithData(SkeletonDataPtr data, float scale) {
    return eng::createAuto<BaseSprite>(std::move(data), scale);
}

BaseSprite::BaseSprite() = default;

BaseSprite::~BaseSprite() {
    // Something else may hold the skeleton a while longer (an after-image
    // distortion does): it must not call back into a sprite that is gone.
    clearListeners();
    // Children still scheduled (the sprite left its parent without clean-up)
    // would be kept by their scheduler for good.
    for (eng::Node* child : children()) child->cleanup();
    attachments_.clear();
    bones_.clear();
    slots_.clear();
}

void BaseSprite::clearListeners() {
    if (!skeleton_) return;
    skeleton_->setStartListener(nullptr);
    skeleton_->setEndListener(nullptr);
    skeleton_->setCompleteListener(nullptr);
    skeleton_->setEventListener(nullptr);
}

bool BaseSprite::init(const std::string& name, int skin, float scale) {
    if (!GameNode::init()) return false;
    name_ = name;
    skin_ = skin;
    // The skinned data is stored under the name with the skin number.
    const std::string key = skin >= 0 ? name + to_string(skin) : name;
    SkeletonDataPtr data = ResourceManager::instance().getSkeletonData(key, -1, 0);
    if (!data) ENG_LOGW(kTag, "no skeleton %s: the sprite shows nothing", key.c_str());
    prepareMainUnit(std::move(data), scale);
    selfUpdate();
    return true;
}

bool BaseSprite::init(SkeletonDataPtr data, float scale) {
    if (!GameNode::init()) return false;
    prepareMainUnit(std::move(data), scale);
    selfUpdate();
    return true;
}

void BaseSprite::prepareMainUnit(SkeletonDataPtr data, float scale) {
    if (!data) return;
    scale_ = scale;
    skeleton_ = skel::SkeletonNode::create(std::move(data));
    slots_.clear();
    if (!skeleton_) return;
    skeleton_->setAnimation(0, ANIM_NAME_IDLE, true);
    addChild(skeleton_.get(), 0);
    skeleton_->setScale(scale);
    setupMainUnit();
}

void BaseSprite::setupMainUnit() {
    if (!skeleton_) return;
    skeleton_->setStartListener([this](int track) { eventStartListener(track); });
    skeleton_->setEndListener([this](int track) { eventEndListener(track); });
    skeleton_->setCompleteListener(
        [this](int track, int loopCount) { eventCompleteListener(track, loopCount); });
    skeleton_->setEventListener(
        [this](int track, const skel::Event& event) { eventCustomListener(track, event); });
}

void BaseSprite::selfUpdate() {
    if (skeleton_) skeleton_->selfUpdate();
}

void BaseSprite::setPos(float x, float y) {
    setPosition(x, y);
}

void BaseSprite::setDepth(float z) {
    setLocalZOrder(1000 - static_cast<int>(z));
}

bool BaseSprite::setAnimation(int track, const std::string& name, bool loop, int repeat,
                              bool endless) {
    if (!skeleton_) return false;
    skeleton_->clearTracks();
    return skeleton_->setAnimation(track, name, loop, repeat, endless) != nullptr;
}

bool BaseSprite::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return skeleton_ && skeleton_->addAnimation(track, name, loop, delay) != nullptr;
}

bool BaseSprite::hasAnimation(const std::string& name) const {
    return skeleton_ && skeleton_->hasAnimation(name);
}

int BaseSprite::getEventNumber(const std::string& animation, const std::string& eventName) const {
    return skeleton_ ? skeleton_->countEvents(animation, eventName) : 0;
}

void BaseSprite::setSkin(const std::string& skinName) {
    if (!skeleton_) return;
    skeleton_->setSkin(skinName);
    // Attachments come from the skin: what was measured before may differ.
    attachments_.clear();
}

void BaseSprite::setSkin(int skinNumber) {
    skin_ = skinNumber;
    if (!skeleton_) return;
    const std::string key = name_ + to_string(skinNumber);
    SkeletonDataPtr data = ResourceManager::instance().getSkeletonData(key, -1, 0);
    if (!data) {
        ENG_LOGW(kTag, "no skeleton %s: the skin stays", key.c_str());
        return;
    }
    skeleton_->setSkeletonData(std::move(data));
    onSkeletonDataChanged();
    skeleton_->setSkin(std::string(SKIN_NAME) + to_string(skinNumber));
}

void BaseSprite::onSkeletonDataChanged() {
    // The bones belong to the replaced skeleton and the attachments to the
    // replaced data, which may be gone once the store lets it go.
    attachments_.clear();
    bones_.clear();
    slots_.clear();
}

void BaseSprite::setShadowGLProgram(int shaderId) {
    if (!skeleton_) return;
    eng::ShaderProgram* program = ResourceManager::instance().getShader(shaderId);
    if (!program) {
        ENG_LOGW(kTag, "no shader %d for the skeleton %s", shaderId, name_.c_str());
        return;
    }
    skeleton_->setProgram(program);
}

void BaseSprite::setSlotVisible(int weaponId) {
    if (!skeleton_) return;
    const std::string wanted = to_string(weaponId);
    for (const char* name : kWeaponSlots) {
        if (skel::Slot* slot = skeleton_->findSlot(name)) slot->color.a = wanted == name ? 1.0f : 0;
    }
}

void BaseSprite::swapWeaponById(int weaponId) {
    if (!skeleton_) return;
    skeleton_->setAttachment(SLOT_NAME_WEAPON_2, to_string(weaponId));
}

skel::Bone* BaseSprite::findBone(const std::string& name) {
    if (!skeleton_) return nullptr;
    auto it = bones_.find(name);
    if (it != bones_.end()) return it->second;
    skel::Bone* bone = skeleton_->findBone(name);
    bones_.emplace(name, bone);
    return bone;
}

bool BaseSprite::getCustomBoundingBox(const std::string& attachment, Rect2D& out,
                                      const std::string& slotName) {
    if (!skeleton_) return false;
    auto it = attachments_.find(attachment);
    if (it == attachments_.end())
        it = attachments_.emplace(attachment, skeleton_->getAttachment(slotName, attachment)).first;
    const skel::Attachment* a = it->second;
    if (!a || a->type() != skel::AttachmentType::BoundingBox) return false;
    auto si = slots_.find(slotName);
    if (si == slots_.end()) si = slots_.emplace(slotName, skeleton_->findSlot(slotName)).first;
    skel::Slot* slot = si->second;
    if (!slot) return false;
    // Boxes are measured many times a frame (every projectile against every
    // unit): the vertices go into storage kept for it.
    const auto& box = static_cast<const skel::BoxAttachment&>(*a);
    std::vector<float>& v = boxVertices_;
    v.resize(static_cast<size_t>(box.vertices.count) * 2);
    box.vertices.computeWorld(*slot, v.data());
    if (v.size() < 2) return false;
    // The maxima start at the lowest float, so a box wholly left of or below
    // the origin keeps its true edges.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        minX = std::min(minX, v[i]);
        maxX = std::max(maxX, v[i]);
        minY = std::min(minY, v[i + 1]);
        maxY = std::max(maxY, v[i + 1]);
    }
    out =
        Rect2D{minX + boxOffset_.x, minY + boxOffset_.y, maxX + boxOffset_.x, maxY + boxOffset_.y};
    return true;
}

void BaseSprite::getCollisionBox(Rect2D& out) {
    getCustomBoundingBox(BOUNDING_BOX_BATTACK, out, BOUNDING_BOX_BATTACK);
}

void BaseSprite::getHitCollisionBox(Rect2D& out, const std::string& name) {
    getCustomBoundingBox(name, out, name);
}

const char* BaseSprite::wrapAnimName(const std::string& name) {
    // Elements of a set never move, so their texts stay where they are.
    static std::set<std::string, std::less<>> names;
    return names.insert(name).first->c_str();
}

}  // namespace zib
