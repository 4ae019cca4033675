/*
 * Keeps the state shared by the objects of a battle: identity, scene pointer, position, camp,
 * facing, range set and hit records. The scene is stored before the entry hook runs and forgotten
 * between the two exit hooks, so subclasses can register and unregister themselves there.
 * Hostility and facing are worked out from the camp and x position held here.
 */
#include "world/object.h"

#include <atomic>
#include <cmath>
#include <string>

#include "app/audio.h"
#include "engine/core/node.h"
#include "unit/sprite_event.h"
#include "world/game_scene.h"

#include "app/audio.h"
#include "unit/sound_names.h"
#include "unit/sprite_event.h"

namespace zib {

namespace {

// Starting at 1 matters: lastHitSeqno() answers 0 for an attacker that never hit, and canBeHitBy()
// needs a strictly greater number, so an object's very first sequence can land.
std::atomic<uint32_t> nextSeqno{1};

}  // namespace

Object::Object(int type, int id)
    : guid_{static_cast<uint32_t>(type), static_cast<uint32_t>(id)},
      id_(static_cast<uint32_t>(id)),
      kind_(static_cast<uint32_t>(type)),
      attackSeqno_(nextSeqno.fetch_add(1)) {}

Object::~Object() = default;

void Object::enterScene(GameScene* scene, const float* position) {
    scene_ = scene;
    onEnterScene(position);
}

void Object::exitScene() {
    // This hook still sees the scene through getScene(), which is how PickupObj takes itself off
    // it; postExitScene() finds null.
    preExitScene();
    scene_ = nullptr;
    postExitScene();
}

void Object::onEnterScene(const float* /*position*/) {}

void Object::update(float /*dt*/) {}

bool Object::isInDungeon() const {
    return scene_ && scene_->isDungeon();
}

void Object::initPos(float x, float y) {
    x_ = x;
    y_ = y;
}

void Object::setPos(float x, float y, float z) {
    x_ = x;
    y_ = y;
    z_ = z;
}

void Object::setPos(const Vector3& v) {
    x_ = v.x;
    y_ = v.y;
    z_ = v.z;
}

float Object::distance(const Object& o) const {
    const double dx = x_ - o.x_;
    const double dy = y_ - o.y_;
    const double dz = z_ - o.z_;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

float Object::distanceX(const Object& o) const {
    return std::fabs(x_ - o.x_);
}
float Object::distanceY(const Object& o) const {
    return std::fabs(y_ - o.y_);
}
float Object::distanceZ(const Object& o) const {
    return std::fabs(z_ - o.z_);
}

bool Object::isHostile(const Object& other) const {
    const int mine = camp_;
    const int theirs = other.camp_;
    if (theirs == CAMP_AID || theirs == CAMP_COMPANION) return false;
    // Camp 250 looking at 251 is not hostile, but 251 looking at 250 falls through to the last
    // line and is. Equal camps, 0 included, are never hostile.
    if ((mine == CAMP_HERO || mine == CAMP_MOB) && theirs == CAMP_FRIENDLY_MOB) return false;
    if (mine == CAMP_FRIENDLY_MOB && theirs == CAMP_HERO) return false;
    return mine != theirs;
}

void Object::setFacingTo(const Object* other) {
    if (!canChangeFacing_ || !other) return;
    // Equal x faces right. The virtual setFacing() is called so that a subclass's own facing logic
    // runs.
    setFacing(other->x_ < x_ ? FACING_LEFT : FACING_RIGHT);
}

void Object::addInRangeObject(const Object* object) {
    if (object) inRangeObjects_.insert(object->getGuid());
}

void Object::removeInRangeObject(const Object* object) {
    if (object) inRangeObjects_.erase(object->getGuid());
}

void Object::handleSound(const SpriteEvent& event) {
    if (event.text.empty()) return;
    Audio::playEffect(pickEventSound(event.text), false, 1.0f, 0.0f, 1.0f);
}

uint32_t Object::lastHitSeqno(const GUID& attacker) const {
    auto it = hitRecords_.find(attacker.key());
    return it == hitRecords_.end() ? 0 : it->second;
}

void Object::setDisplayNode(eng::Node* node) {
    displayNode_ = node;
}

void Object::setShadowNode(eng::Node* node) {
    shadowNode_ = node;
}

}  // namespace zib
