/*
 * Runs a companion that floats behind its owner and switches between two states, idling and
 * following. init() builds the sprite and the controller from the weapon's record; the owner is
 * stored as that controller's target, so setOwner() has an effect only after init() has succeeded.
 * While idle, the end of each animation either picks the next one or, if the owner is too far off,
 * starts the follow state. That state aims at a point behind the owner and resets the run speed
 * from the distance on its updates.
 */
#include "unit/elves.h"

#include <algorithm>

#include "app/game_context.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "unit/magic_weapon.h"
#include "unit/magic_weapon_manager.h"
#include "unit/sprite_event.h"
#include "unit/state_manager.h"
#include "unit/unit_physics.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "elves";
// The follow speed: the distance covered in 0.9 s.
constexpr float kCatchUpSeconds = 0.9f;

}  // namespace

// ---- Elves -----------------------------------------------------------------------

Elves::Elves(int weaponId, int id) : AIUnit(ELVES, id), weaponId_(weaponId) {
    setCamp(CAMP_COMPANION);
    setPhysics(std::make_unique<UnitPhysics>(this));
}

bool Elves::init() {
    getPhysics()->gravityOn = false;
    isFly = true;
    MagicWeapon* weapon = MagicWeaponManager::instance()->getMagicWeapon(weaponId_, nullptr, false);
    if (!weapon) {
        ENG_LOGW(kTag, "companion %d: the hero holds no magic weapon %d", getId(), weaponId_);
        return false;
    }
    const eng::ValueMap* record = MagicWeapon::getMagicWeaponData(weaponId_);
    if (!record) {
        ENG_LOGW(kTag, "companion %d: no MagicWeapenData %d", getId(), weaponId_);
        return false;
    }
    // The lookups above come first so that a missing weapon or record returns before a sprite or
    // controller exists.
    CellReader cells("MagicWeapenData");
    scale = cells.floatOf(*record, "scale");
    const std::string avatar = cells.textOf(*record, "avatar");
    SkeletonDataPtr data = ResourceManager::instance().getSkeletonData(avatar, -1, 1);
    ElvesSprite* sprite =
        data ? ElvesSprite::createWithData(data, weapon->color, scale, this) : nullptr;
    if (!sprite || !sprite->getSkeleton()) {
        ENG_LOGW(kTag, "companion of weapon %d: no skeleton \"%s\"", weaponId_, avatar.c_str());
        return false;
    }
    // The same sprite is kept twice: here under its own type for getElvesSprite(), and in the base
    // unit as the general display.
    elvesSprite_ = sprite;
    setSprite(sprite);
    changeController(new ElvesController());
    // Only a starting value: the follow state overwrites it as soon as it measures a distance
    // above 0.
    runSpeed = RUN_SPEED;
    return true;
}

void Elves::setOwner(Unit* owner) {
    if (BaseController* c = getController()) c->setTarget(owner);
}

Unit* Elves::getOwner() const {
    BaseController* c = getController();
    return c ? c->getTarget() : nullptr;
}

float Elves::getOffPosX() const {
    const Unit* owner = getOwner();
    return owner && owner->getFacing() == FACING_LEFT ? OFFSET_X : -OFFSET_X;
}

void Elves::update(float dt) {
    // The states go first, so what they decide this frame is in place when physics, animation and
    // display run.
    getStateManager()->update(dt);
    AIUnit::update(dt);
    getPhysics()->refresh(dt);
    updateAnimation();
    refreshDisplay(dt);
}

void Elves::handleSound(const SpriteEvent& event) {
    if (GameContext::isPloting) return;
    AIUnit::handleSound(event);
}

void Elves::onEnterScene(const float* position) {
    const float px = position ? position[0] : getPositionX();
    const float py = position ? position[1] : getPositionY();
    // The unit and then its sprite are placed before the scene takes it in. A null position means
    // it enters where it already stands.
    setPos(px, py, 1.0f);
    if (UnitSprite* sprite = getSprite()) sprite->setPos(getViewX(), getViewY());
    if (GameScene* world = getScene()) world->enter(this);
}

// ---- Controller and states ------------------------------------------------------------

void ElvesController::setupStates() {
    StateManager* m = me_->getStateManager();
    m->add(STATE_IDLE, &ElvesIdleState::instance());
    m->add(STATE_FOLLOW, &ElvesFollowState::instance());
}

ElvesIdleState& ElvesIdleState::instance() {
    // One object serves all companions, so the state must keep no data of its own; whatever
    // belongs to a companion is read from the unit passed in.
    static ElvesIdleState state;
    return state;
}

void ElvesIdleState::enter(Unit* unit, void* data) {
    IdleState::instance().enter(unit, data);
    // Set after the shared idle entry, so that this name is the last one requested. The cycle then
    // goes on with "stand_3".
    unit->setChangeAnimName("stand_2");
}

bool ElvesIdleState::handleMessage(Unit* unit, const StateMessage& message) {
    if (message.id != StateMessage::ANIM_COMPLETE) return true;
    auto* elves = dynamic_cast<Elves*>(unit);
    Unit* owner = elves ? elves->getOwner() : nullptr;
    // Checked only when an animation ends, so a companion may lag until then. Its resting place,
    // 100 aside and 80 up, is about 128 from the owner in a straight line, below the 150 limit, so
    // resting there does not set it off again.
    if (owner && unit->distance(*owner) > Elves::FOLLOW_DISTANCE) {
        unit->changeState(STATE_FOLLOW);
        return true;
    }
    static const char* const kCycle[] = {"stand_1", "stand_2", "stand_3", "stand_4"};
    const std::string& current = unit->getCurAnimName();
    if (current.empty()) {
        unit->setChangeAnimName(kCycle[0]);
        return true;
    }
    for (size_t i = 0; i < 4; ++i) {
        if (current == kCycle[i]) {
            // The remainder wraps the cycle: after "stand_4", index 3, comes index 0, "stand_1". A
            // name outside the list changes nothing.
            unit->setChangeAnimName(kCycle[(i + 1) % 4]);
            break;
        }
    }
    return true;
}

ElvesFollowState& ElvesFollowState::instance() {
    static ElvesFollowState state;
    return state;
}

void ElvesFollowState::updateDestPos(Unit* unit) {
    auto* elves = dynamic_cast<Elves*>(unit);
    auto* c = dynamic_cast<AIController*>(unit->getController());
    Unit* owner = elves ? elves->getOwner() : nullptr;
    if (!c || !owner) return;
    // The side depends on the owner's facing, so the goal jumps across when the owner turns: at x
    // 500 it is 400 facing right and 600 facing left.
    c->setDestPos(Vector3(owner->getPositionX() + elves->getOffPosX(),
                          owner->getPositionY() + elves->getOffPosY(), owner->getPositionZ()));
}

void ElvesFollowState::update(float dt, Unit* unit) {
    auto* elves = dynamic_cast<Elves*>(unit);
    Unit* owner = elves ? elves->getOwner() : nullptr;
    FollowState::update(dt, unit);
    if (!owner) return;
    const float d = unit->distance(*owner);
    // The distance is to the owner, not to the goal behind it. At 450 the speed is 500, and from
    // 900 on it stays at 1000. A distance of 0 keeps the former speed rather than setting it to 0.
    if (d > 0.0f)
        unit->runSpeed = static_cast<int>(
            std::min(d / kCatchUpSeconds, static_cast<float>(Elves::MAX_FOLLOW_SPEED)));
}

}  // namespace zib
