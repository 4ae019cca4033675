/*
 * Carries a fighting unit through its life: numbers made of base values and buffs, hp and death,
 * attacks, hits taken, buffs, pets and display. update() runs one frame in a fixed order, and
 * buffsLocked keeps buffs from being deleted while it walks them. An attack starts in
 * startAttack(), finds its targets in updateAttack() and closes in finishAttack(). A hit arrives
 * at handleBeAttacked(), which either takes the hp at once or enters the hurt state with a hit
 * record; beAttacked() applies such a record. Position and facing are held by the object, its
 * physics and its sprite, so they are changed through the setters here.
 */
#include "unit/unit.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "app/audio.h"
#include "app/game_context.h"
#include "data/buff_data.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/plot_layer.h"
#include "gui/talk_pop.h"
#include "hero/char_info.h"
#include "skeleton/skeleton_node.h"
#include "unit/base_controller.h"
#include "unit/buff.h"
#include "unit/buff_manager.h"
#include "unit/group_buff.h"
#include "unit/magic_weapon_manager.h"
#include "unit/mob_sprite.h"
#include "unit/pet.h"
#include "unit/projectile.h"
#include "unit/skill.h"
#include "unit/sound_names.h"
#include "unit/state_manager.h"
#include "unit/unit_sprite.h"
#include "util/cooldown.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/plat_form.h"

namespace zib {

namespace {

constexpr const char* kTag = "unit";
// A scene effect's event asking for the battle scene's shock wave.
constexpr const char* kWaveShaderEvent = "scene_wave_shader_event";
constexpr const char* kWaveShaderEffect = "waveShader";
constexpr float kWaveShaderStrength = 0.9f;

// Magic-weapon effect kinds the unit asks.
constexpr int kWeaponRevive = 4;
constexpr int kWeaponAtkMob = 5;

// (base + flat) + base x percent / 100, the product in integers, the rest in
// double precision, truncated.
int withPercent(int base, int flat, int pct) {
    // The percentage applies to base alone: base 200, flat 15 and 10 percent give 200 + 15 + 20 =
    // 235. The 64-bit product and the clamp on return keep large values from wrapping.
    const int64_t product = static_cast<int64_t>(base) * pct;
    const double v = (static_cast<double>(base) + flat) + static_cast<double>(product) / 100.0;
    return static_cast<int>(
        std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// Without an engine the middle of the range comes back, which turns the random factor of a shake
// into 0.
double uniform01() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->random().real01() : 0.5;
}

}  // namespace

// ---- UnitRef ---------------------------------------------------------------

UnitRef::UnitRef(Unit* unit) : unit_(unit) {
    if (unit) alive_ = unit->aliveToken();
}

// Gives null once the unit has dropped its token, even if another unit now sits at the same
// address. A reference made from null holds an empty token, which counts as expired too.
Unit* UnitRef::get() const {
    return alive_.expired() ? nullptr : unit_;
}

// ---- Life of a unit --------------------------------------------------------

Unit::Unit(int type, int id)
    : GameObject(type, id),
      runSpeed(static_cast<int>(physics::env::walkSpeed)),
      cooldowns_(std::make_unique<CooldownManager>()),
      stateManager_(std::make_unique<StateManager>(this)),
      groundContact_(std::make_unique<PlatformContact>()),
      platformContact_(std::make_unique<PlatformContact>()),
      alive_(std::make_shared<const char>(0)) {}

Unit::~Unit() {
    // A unit that goes while alive (the battle ends) still holds buffs and
    // group-buff memberships: end and delete the one, leave the other, so
    // nothing keeps a pointer to it.
    releasePrey();
    // Group buffs are looked up through the scene, so they can be left only while the unit still
    // has one.
    if (getScene()) leaveGroupBuffs();
    deleteBuffsQuietly();
    controller_.reset();
    if (sprite_) {
        sprite_->detachUnit();
        sprite_->removeFromParent();
    }
    for (TalkPop* pop : talkPops_) pop->removeFromParent();
    // Dropped at the end of the body, so references to this unit still resolve during the steps
    // above and are expired before its members are destroyed.
    alive_.reset();
}

void Unit::onEnterScene(const float* position) {
    if (position) setPos(position[0], position[1], position[2]);
    if (GameScene* world = getScene()) world->enter(this);
}

void Unit::preExitScene() {
    releasePrey();
    // Has to come before the world's exit, because findGroupBuff() needs the scene to turn ids
    // into group buffs.
    leaveGroupBuffs();
    // The world takes the display (and its shadow) off the battle layer.
    if (GameScene* world = getScene()) world->exit(this);
    if (sprite_) sprite_->removeFromParent();
}

void Unit::deleteBuffsQuietly() {
    // The unit is going: there is nothing left to undo on it, and a buff's
    // remove would call into a unit half destroyed.
    std::map<int, Buff*> buffs;
    // The swap empties the unit's own map first, so nothing that runs during the deletes can find
    // a deleted buff in it.
    buffs.swap(buffs_);
    for (auto& [id, buff] : buffs) {
        buff->ended = true;
        delete buff;
    }
}

// The unit stores group buffs by id, not by pointer, so one that is gone shows up as null here and
// callers have to test for it.
GroupBuff* Unit::findGroupBuff(int id) const {
    GameScene* world = getScene();
    return world ? world->getGroupBuff(id) : nullptr;
}

void Unit::leaveGroupBuffs() {
    // Both loops walk a copy, so that removeSender() and removeTarget() are free to edit the
    // unit's sets meanwhile.
    const std::set<int> out = groupBuffsOut;
    for (int id : out) {
        if (GroupBuff* g = findGroupBuff(id)) g->removeSender(this);
    }
    groupBuffsOut.clear();
    const std::set<int> in = groupBuffsIn;
    for (int id : in) {
        if (GroupBuff* g = findGroupBuff(id)) g->removeTarget(this);
    }
    groupBuffsIn.clear();
}

// ---- Numbers -----------------------------------------------------------------

int Unit::buffProp(int prop) const {
    // A property that no buff has touched reads as 0 and so leaves the sums below unchanged.
    auto it = buffProps_.find(prop);
    return it == buffProps_.end() ? 0 : it->second;
}

int Unit::attack() const {
    return withPercent(baseAttack, buffProp(Buff::ATTACK), buffProp(Buff::ATTACK_PCT));
}

int Unit::armor() const {
    return withPercent(baseArmor, buffProp(Buff::ARMOR), buffProp(Buff::ARMOR_PCT));
}

int Unit::maxHp() const {
    return withPercent(baseMaxHp, buffProp(Buff::MAX_HP), buffProp(Buff::MAX_HP_PCT));
}

int Unit::crtRate() const {
    return baseCrtRate + buffProp(Buff::CRT_RATE);
}
int Unit::antiPer() const {
    return antiPerBase + buffProp(Buff::ANTI_PER);
}
int Unit::antiDamagePer() const {
    return antiDamagePerBase + buffProp(Buff::ANTI_DAMAGE_PER);
}
int Unit::antiDamage() const {
    return antiDamageBase + buffProp(Buff::ANTI_DAMAGE);
}

// ---- Life ----------------------------------------------------------------------

void Unit::addHp(int delta) {
    const int old = hp;
    // Added in 64 bits, then capped and floored: hp 30 of 100 becomes 0 with -50 and 100 with
    // +500. v keeps the value before the floor, -20 in the first case. A maximum below 1 also
    // leads into the death branch, even on healing.
    const int64_t sum = static_cast<int64_t>(hp) + delta;
    const int64_t v = std::min<int64_t>(sum, maxHp());
    hp = static_cast<int>(std::max<int64_t>(v, 0));
    if (v < 1) {
        // The magic weapons may keep the hero alive with a share of its hp.
        const float fraction =
            isHero() ? MagicWeaponManager::instance()->exec(kWeaponRevive, 1).asFloat() : 0.0f;
        // The share is taken of baseMaxHp, without buffs: 0.5 of 1000 brings the hero back with
        // 500 hp, and die() is not called.
        if (fraction > 0.0f)
            hp = static_cast<int>(std::clamp(static_cast<double>(baseMaxHp) * fraction, 0.0,
                                             static_cast<double>(INT32_MAX)));
        else if (isAlive())
            // Once is enough: a second death would count a second kill.
            die();
    }
    GameScene* world = getScene();
    if (!world) return;
    // A unit without a positive maximum is at 0 %.
    const int max = maxHp();
    // Both shares use the maximum as it stands now, since a death above may have ended buffs that
    // raised it. Old 50 and new 25 of 100 give 50 and 25.
    const float p0 = max > 0 ? static_cast<float>(old * 100.0 / max) : 0.0f;
    const float p1 = max > 0 ? static_cast<float>(hp * 100.0 / max) : 0.0f;
    if (isHero()) {
        // The warning follows a crossing, not a level: 25 to 15 percent switches it on, 15 to 25
        // switches it off, and 15 to 10 calls neither.
        if (p0 > 20.0f && p1 < 20.0f) world->enableWarning(true);
        if (p0 < 20.0f && p1 > 20.0f) world->enableWarning(false);
    }
    world->updateBloodBar(getType(), static_cast<int>(p0), static_cast<int>(p1));
}

void Unit::addSp(int delta) {
    if (option::disableSP) return;
    const int old = sp;
    // std::clamp requires spMax not to be below 0. With spMax 100, sp 90 plus 30 gives 100.
    sp = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(sp) + delta, 0, spMax));
    if (GameScene* world = getScene()) {
        world->updateSpBar(old, sp);
        world->updateSpBtn(sp);
    }
}

void Unit::die() {
    releasePrey();
    if (physics_) physics_->clearKeys();
    changeState(STATE_DIE);
    // When a buff's own tick kills the unit, buffsLocked is set and this call returns at once;
    // update() makes it again after its buff walk.
    dieRemoveBuff();
}

namespace {

// What the battle layer shows of a unit: its sprite, a mob's hp bar, the
// shadow.
void showUnit(Unit* unit, bool shown) {
    UnitSprite* sprite = unit->getSprite();
    if (!sprite) return;
    sprite->setVisible(shown);
    if (auto* mob = dynamic_cast<MobSprite*>(sprite)) mob->setVisibleHpBar(shown);
    if (eng::Node* shadow = sprite->getShadowNode()) shadow->setVisible(shown);
}

}  // namespace

void Unit::swallow(Unit* prey) {
    if (!prey || prey == this) return;
    showUnit(prey, false);
    prey->getSpecialState().setState(SpecialState::SWALLOW);
    prey->setAbsorber(this);
    // Swallowing the same unit again renews its state and absorber, but it is listed once, so
    // releasePrey() handles it once.
    for (const UnitRef& r : prey_)
        if (r.get() == prey) return;
    prey_.push_back(UnitRef(prey));
}

void Unit::releasePrey() {
    std::vector<UnitRef> prey;
    // The list is emptied before anything is called on the prey, so a call that comes back here
    // finds nothing left to release.
    prey.swap(prey_);
    for (const UnitRef& r : prey) {
        Unit* u = r.get();
        if (!u) continue;
        showUnit(u, true);
        u->getSpecialState().clearState(SpecialState::SWALLOW);
        // Out of the hold (whose exit forgets the absorber), on its feet or
        // falling.
        if (u->getStateManager()->isInState(STATE_BE_ABSORBED) && u->isAlive())
            u->changeState(u->onGround ? STATE_IDLE : STATE_FALL);
        // Another unit may have become the absorber in the meantime, and its claim has to stay.
        if (u->getAbsorber() == this) u->setAbsorber(nullptr);
    }
}

// Prey deleted since it was swallowed stays listed as an expired reference, so the size of the
// list would not answer this.
bool Unit::hasPrey() const {
    for (const UnitRef& r : prey_)
        if (r.get()) return true;
    return false;
}

// Adopted skills are kept apart from skills_, so getSkill() and getCastableSkill() do not see
// them. The unit owns them, and asking again for an id returns the same object; an id that makes
// no skill gives null.
Skill* Unit::adoptSkill(int id) {
    for (const auto& held : adoptedSkills_)
        if (held->getId() == id) return held.get();
    std::unique_ptr<Skill> skill = Skill::makeSkill(id);
    if (!skill) return nullptr;
    skill->setOwner(this);
    adoptedSkills_.push_back(std::move(skill));
    return adoptedSkills_.back().get();
}

bool Unit::isAlive() const {
    // Life is read from the state, not from hp: a unit whose machine has not started counts as not
    // alive, and one at 0 hp counts as alive until STATE_DIE is entered.
    return stateManager_->isStarted() && !stateManager_->isInState(STATE_DIE);
}

bool Unit::isInvincible() const {
    return specialState_.isState(SpecialState::INVINCIBLE) ||
           specialState_.isState(SpecialState::INVINCIBLE_COUNTED);
}

// Freezing counts as iron body, so a hit on a frozen unit costs hp without moving it into the hurt
// state.
bool Unit::isIronBody() const {
    return specialState_.isState(SpecialState::IRON_BODY_SKILL) ||
           specialState_.isState(SpecialState::IRON_BODY_COUNTED) ||
           specialState_.isState(SpecialState::FROZEN);
}

bool Unit::canBeAttacked() const {
    return isAlive() && !isInvincible() && !untouchable;
}

// ---- Movement verbs -----------------------------------------------------------

bool Unit::provoke() {
    if (!isAlive() || !onGround) return false;
    changeState(STATE_PROVOKE);
    // changeState() only logs when no such state is registered, and an enter may move on to
    // another state, so the outcome is read back from the machine.
    return stateManager_->isInState(STATE_PROVOKE);
}

bool Unit::defend() {
    if (!isAlive() || !onGround) return false;
    changeState(STATE_DEFEND);
    return stateManager_->isInState(STATE_DEFEND);
}

bool Unit::blink(float bx, float by, float bz) {
    if (!isAlive() || !sprite_ || !physics_ || !sprite_->hasAnimation("blink")) return false;
    // Physics may refuse the move, and then no animation is started.
    if (!physics_->blink(bx, by, bz)) return false;
    playStateAnimation("blink", 1, true);
    return true;
}

bool Unit::jumpTo(float tx, float ty, float height) {
    if (!isAlive() || !onGround || !physics_) return false;
    // With a "jump_pre" animation physics is told of the lead-in, which plays once; without it the
    // unit goes straight into "jump_up", which loops (-1).
    const bool pre = sprite_ && sprite_->hasAnimation("jump_pre");
    if (!physics_->jumpTo(tx, ty, height, pre)) return false;
    playStateAnimation(pre ? "jump_pre" : "jump_up", pre ? 1 : -1, true);
    return true;
}

void Unit::idle() {
    setChangeAnimName("stand_1");
    if (physics_) physics_->stand();
}

bool Unit::canWalk() const {
    const int state = stateManager_->currentId();
    if (state == STATE_IDLE || state == STATE_BE_HURT || state == STATE_DIE) return false;
    // startAttack() clears canMoveWhileAttacking, so each new attack holds the unit in place until
    // something sets the flag again.
    if (state == STATE_ATTACK && !canMoveWhileAttacking) return false;
    if (specialState_.isState(SpecialState::FROZEN)) return false;
    if (physics_) {
        const int stance = physics_->getForcedStance();
        if (stance == UnitPhysics::JUMP_PENDING || stance == UnitPhysics::FALLING) return false;
    }
    return true;
}

bool Unit::canAttack(int skillId) const {
    // Outside ATTACK_HOLD any id passes, even one the unit does not have. During it the skill must
    // be in skills_ and carry the flag.
    if (!specialState_.isState(SpecialState::ATTACK_HOLD)) return true;
    const Skill* skill = getSkill(skillId);
    return skill && skill->hasFlag(Skill::FLAG_CAST_WHILE_ATTACKING);
}

void Unit::changeState(int id, void* data) {
    stateManager_->change(id, data);
}

// ---- Facing and position ------------------------------------------------------

void Unit::setFacing(int facing) {
    // facingChanged_ describes the latest call only: setting the same side again clears it, and
    // physics and sprite are told just of real turns.
    if (facing == facing_) {
        facingChanged_ = false;
        return;
    }
    facingChanged_ = true;
    facing_ = facing;
    if (physics_) physics_->setDirX(facing);
    if (sprite_) sprite_->setFacing(facing);
}

void Unit::updateFacing() {
    // Physics decides the side here, and a direction of 0 counts as left.
    if (physics_) setFacing(physics_->getDirX() >= 1 ? 1 : -1);
}

void Unit::faceToAttacker(const Object* attacker) {
    // The attacker's facing is mirrored and positions are not compared: an attacker facing right
    // (1) leaves this unit facing left (-1), wherever the two stand.
    if (attacker) setFacing(-attacker->getFacing());
}

void Unit::setPos(float px, float py, float pz) {
    // Physics keeps its own coordinates, and update() and the display read them, so both copies
    // have to be written together.
    if (physics_) {
        physics_->x = px;
        physics_->y = py;
        physics_->z = pz;
    }
    Object::setPos(px, py, pz);
}

void Unit::setPosTo(float px, float py) {
    if (physics_) {
        physics_->x = px;
        physics_->y = py;
        physics_->z = 0.0f;
    }
    setPos(px, py, 0.0f);
    // The sprite moves at once instead of waiting for the next refreshDisplay(), and z has been
    // set to 0 in both copies.
    if (sprite_) sprite_->setPos(getViewX(), getViewY());
}

void Unit::getScreenPos(float& sx, float& sy) const {
    // View coordinates belong to the space of the sprite's parent. Without a sprite or parent they
    // are returned unconverted.
    eng::Vec2 p{getViewX(), getViewY()};
    if (sprite_ && sprite_->parent()) p = sprite_->parent()->convertToWorldSpace(p);
    sx = p.x;
    sy = p.y;
}

// ---- Boxes --------------------------------------------------------------------

namespace {

// Unit space to world: mirrored (and its y bounds ordered) when facing
// left, scaled, moved to the unit.
Rect2D toWorld(Rect2D box, int facing, float scale, float x, float y) {
    // Mirroring swaps the bounds, so they are ordered again: x 10..30 becomes -30..-10. With scale
    // 2 and the unit at x 100 the result is 40..80. Facing right, the bounds are taken in the
    // order given.
    if (facing == -1) {
        const float a = -box.maxX;
        const float b = -box.minX;
        box.minX = std::min(a, b);
        box.maxX = std::max(a, b);
        const float lo = std::min(box.minY, box.maxY);
        const float hi = std::max(box.minY, box.maxY);
        box.minY = lo;
        box.maxY = hi;
    }
    box.minX *= scale;
    box.minY *= scale;
    box.maxX *= scale;
    box.maxY *= scale;
    box.translate(x, y);
    return box;
}

}  // namespace

Rect2D Unit::getAttackBox() const {
    return toWorld(attackBox, facing_, scale, getPositionX(), getPositionY());
}

Rect2D Unit::getBodyBox() const {
    Rect2D body;
    if (sprite_) sprite_->getBodyBox(body);
    return toWorld(body, facing_, scale, getPositionX(), getPositionY());
}

Unit::BoxKey Unit::boxKey() const {
    // Collects the inputs of the kept boxes. Floats are stored as their bits, so the comparison is
    // exact and a NaN matches itself instead of forcing a new measurement on each call.
    BoxKey key;
    if (UnitSprite* sprite = sprite_.get()) {
        key.sprite = sprite;
        if (skel::SkeletonNode* node = sprite->getSkeleton())
            key.pose = node->skeleton().poseStamp();
        const eng::Vec2 offset = sprite->boxOffset();
        key.offsetX = std::bit_cast<uint32_t>(offset.x);
        key.offsetY = std::bit_cast<uint32_t>(offset.y);
    }
    key.x = std::bit_cast<uint32_t>(getPositionX());
    key.y = std::bit_cast<uint32_t>(getPositionY());
    key.scale = std::bit_cast<uint32_t>(scale);
    key.facing = getFacing();
    return key;
}

// Leaves out the pose and the sprite's offset, so a true result means something only after the
// caller has found both global counters unchanged.
bool Unit::keptKeyHoldsHere() const {
    return boxKey_.sprite == sprite_.get() &&
           boxKey_.x == std::bit_cast<uint32_t>(getPositionX()) &&
           boxKey_.y == std::bit_cast<uint32_t>(getPositionY()) &&
           boxKey_.scale == std::bit_cast<uint32_t>(scale) && boxKey_.facing == getFacing();
}

// Measures in up to three steps. If no skeleton was posed and no offset set anywhere since the
// last look, the cheap part of the key decides; otherwise the full key does; only when that
// differs are the boxes measured again. The reference points at the unit's own list, whose
// contents change with a later measurement.
const std::vector<HitBox>& Unit::getHitBoxes() {
    // Reading the pose stamp goes through the sprite and its skeleton; the
    // counts answer for every unit at once while nothing was posed.
    const uint64_t stamps = skel::Skeleton::stampsIssued();
    const uint64_t offsets = BaseSprite::boxOffsetsSet();
    if (boxesKept_ && stamps == stampsSeen_ && offsets == offsetsSeen_ && keptKeyHoldsHere())
        return hitBoxes_;
    const BoxKey key = boxKey();
    // Stored even if the full key then matches: the counters moved because of some other unit, and
    // the next call can take the short way again.
    stampsSeen_ = stamps;
    offsetsSeen_ = offsets;
    if (boxesKept_ && key == boxKey_) return hitBoxes_;
    measureHitBoxes(hitBoxes_);
    // From the widest empty box, so that a box that is not a number (it
    // hits nothing) leaves the others' bounds as they are.
    Rect2D bounds{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const HitBox& h : hitBoxes_) {
        bounds.minX = std::min(bounds.minX, h.rect.minX);
        bounds.minY = std::min(bounds.minY, h.rect.minY);
        bounds.maxX = std::max(bounds.maxX, h.rect.maxX);
        bounds.maxY = std::max(bounds.maxY, h.rect.maxY);
    }
    hitBounds_ = bounds;
    boxKey_ = key;
    boxesKept_ = true;
    return hitBoxes_;
}

const Rect2D& Unit::getHitBounds() {
    // Called for its effect of bringing hitBounds_ up to date. With no boxes the bounds stay
    // inverted, from FLT_MAX down to -FLT_MAX, and overlap nothing.
    getHitBoxes();
    return hitBounds_;
}

void Unit::measureHitBoxes(std::vector<HitBox>& out) {
    // The list passed in by getHitBoxes() is the kept one, so it is overwritten in place. Its
    // single entry has an empty name, which updateAttack() hands to the skill as the part that was
    // hit.
    out.resize(1);
    out[0].name.clear();
    out[0].rect = getBodyBox();
}

void Unit::getHitTrigPos(const std::string& /*name*/, float& tx, float& ty) const {
    tx = ty = 0.0f;
    if (sprite_) sprite_->getHitTrigPos(tx, ty);
}

// ---- Skills -------------------------------------------------------------------

Skill* Unit::getSkill(int id) const {
    auto it = skills_.find(id);
    return it == skills_.end() ? nullptr : it->second.get();
}

bool Unit::isSkillCooling(int id) const {
    // A skill that was never started has no cooldown entry and counts as ready.
    const Cooldown* cd = cooldowns_->getCooldown(id);
    return cd && cd->state != Cooldown::kReady;
}

Skill* Unit::getCastableSkill() const {
    // Only cooldowns are looked at: whether the unit may attack right now is for canAttack() to
    // say.
    for (const auto& [id, skill] : skills_)
        if (!isSkillCooling(id)) return skill.get();
    return nullptr;
}

bool Unit::addSkill(std::unique_ptr<Skill> skill) {
    // A skill already held under this id stays. The refused one is deleted with the parameter, so
    // the caller must not use it after a false.
    if (!skill || skills_.count(skill->getId())) return false;
    skill->setOwner(this);
    // Read before the move, which leaves skill empty.
    const int id = skill->getId();
    skills_[id] = std::move(skill);
    return true;
}

void Unit::startAttack(Skill* skill) {
    if (!skill) return;
    // The reduction cannot push the cooldown below zero: 3000 less 500 leaves 2500, and 400 less
    // 500 leaves 0.
    const int64_t cd =
        std::max<int64_t>(static_cast<int64_t>(skill->cooldown()) - buffProp(Buff::CD_REDUCE), 0);
    GameScene* world = getScene();
    // Cooldowns run in whole milliseconds while battle time is in seconds, so 12.5 becomes 12500.
    // Without a scene the start time is 0.
    const int now = world ? static_cast<int>(world->getBattleTime() * 1000.0f) : 0;
    cooldowns_->start(skill->getId(), static_cast<int>(std::min<int64_t>(cd, INT32_MAX)), now);
    skill->startCast();
    curSkill_ = skill;
    canMoveWhileAttacking = false;
    if (sprite_) sprite_->playSkillAnimation(skill->getData());
    // With no name requested, updateAnimation() returns early and cannot put an older animation
    // over the skill's.
    changeAnimName_.clear();
}

namespace {

// The attack box overlaps the hit box with room to spare: touching edges do
// not hit.
bool overlapsStrictly(const Rect2D& box, const Rect2D& hit) {
    // Box 0..10 against hit 10..20 fails on 10 > 10. A NaN bound makes its comparison false, so
    // such a box is not hit.
    return box.minX < hit.maxX && box.minY < hit.maxY && box.maxX > hit.minX && box.maxY > hit.minY;
}

}  // namespace

void Unit::updateAttack() {
    if (specialState_.isState(SpecialState::FROZEN)) return;
    GameScene* world = getScene();
    if (!world) return;
    const uint32_t seq = getAttackSeqno();
    // A copy: a hit may change the lists (a reflected hit may kill this unit).
    std::vector<Unit*> targets;
    world->getOppositeUnits(this, targets);
    for (Unit* target : targets) {
        // Checked again for every target: the last hit may have ended the
        // attack.
        if (!curSkill_) return;
        // The attack number limits a target to one hit per attack, however many frames the box
        // stays open: recordHit() below stores seq, and the next pass skips the target here.
        if (target->lastHitSeqno(getGuid()) >= seq) continue;
        if (std::fabs(getPositionZ() - target->getPositionZ()) > curSkill_->zTolerance()) continue;
        if (!target->canBeAttacked()) continue;
        // No "attack_begin" yet, or after "attack_end".
        if (attackBox.maxX - attackBox.minX == 0.0f && attackBox.maxY - attackBox.minY == 0.0f)
            return;
        const Rect2D box = getAttackBox();
        // The common bounds reject a distant target with one test, before its boxes are tried
        // singly.
        if (!overlapsStrictly(box, target->getHitBounds())) continue;
        for (const HitBox& hit : target->getHitBoxes()) {
            if (!overlapsStrictly(box, hit.rect)) continue;
            // Recorded before the skill strikes, so the target already counts as hit if the strike
            // leads back into this method. The first overlapping box in list order names the part,
            // and the break keeps further boxes from adding hits.
            target->recordHit(getGuid(), seq);
            curSkill_->attack(target, hit.name);
            break;
        }
    }
}

void Unit::finishAttack() {
    if (curSkill_) {
        if (isHero() && curSkill_->getId() > Skill::LAST_NORMAL_ATTACK)
            MagicWeaponManager::instance()->exec(kWeaponAtkMob, 0);
        curSkill_->finishCast();
        curSkill_ = nullptr;
    }
    // Reset even when no skill was running: an empty box is what updateAttack() takes as closed.
    attackBox = Rect2D{};
}

void Unit::castProjectile(int id, float px, float py, float pz) {
    castProjectile(curSkill_, id, px, py, pz);
}

void Unit::castProjectile(Skill* skill, int id, float px, float py, float pz) {
    if (!skill) return;
    GameScene* world = getScene();
    if (!world) return;
    ENG_LOGI("unit", "unit %d/%d casts projectile %d at (%.0f, %.0f, %.0f)", getType(), getId(), id,
             px, py, pz);
    Projectile* projectile = ProjectileFactory::make(id, this, px, py, pz);
    if (!projectile) return;
    if (skill->hasFlag(Skill::FLAG_PERCENT_OF_MAX_HP)) {
        projectile->startCastPrc(skill->getAttackPct(), skill->hitsPerCast());
    } else {
        // A skill with FLAG_NO_PER_HIT_ATTACK passes 0, and a negative value is raised to 0,
        // leaving the percentage as the skill's share of the damage. The cast values are set
        // before the projectile enters the scene.
        const int64_t perHit = skill->hasFlag(Skill::FLAG_NO_PER_HIT_ATTACK)
                                   ? 0
                                   : std::clamp<int64_t>(skill->perHitAttack(), 0, INT32_MAX);
        projectile->startCast(static_cast<int>(perHit), skill->getAttackPct(),
                              skill->hitsPerCast());
    }
    projectile->enterScene(world);
}

void Unit::getTargets(int /*type*/, std::vector<Unit*>& out, float rangeX, float rangeY) {
    GameScene* world = getScene();
    if (!world) return;
    std::vector<Unit*> hostile;
    world->getOppositeUnits(this, hostile);
    for (Unit* u : hostile) {
        // Matches are appended to whatever out already holds. The ranges are exclusive: with
        // rangeX 100, a unit exactly 100 away is left out.
        if (u->isAlive() && distanceX(*u) < rangeX && distanceY(*u) < rangeY) out.push_back(u);
    }
}

Unit* Unit::getNearestTarget(int type, float rangeX, float rangeY) {
    std::vector<Unit*> targets;
    getTargets(type, targets, rangeX, rangeY);
    Unit* best = nullptr;
    // Starts a little beyond the range so that a target near its edge can still win. Only the x
    // distance ranks them, and on a tie the first one found stays.
    float bestDx = rangeX + 0.1f;
    for (Unit* u : targets) {
        const float dx = distanceX(*u);
        if (dx < bestDx) {
            bestDx = dx;
            best = u;
        }
    }
    return best;
}

// ---- Being hit ----------------------------------------------------------------

void Unit::handleBeAttacked(GameObject* attacker, int damage, float xforce, float yforce, int type,
                            float xoffset, float yoffset, int isBreak, bool reflectable,
                            bool secondFlag) {
    if (isHero() && !isAlive()) return;
    if (isMob() && attacker && attacker->getType() == HERO) {
        if (auto* hero = dynamic_cast<Unit*>(attacker)) {
            // The weapon's buff is given before iron body is looked at, so a mob receives it even
            // when the hit does not stagger it.
            if (const int buff = hero->getWeaponBuffId(); buff > 0)
                triggerBuffBeHurt(hero, buff, 0);
            const Skill* skill = hero->getCurSkill();
            if (skill && skill->getId() >= 10001 && skill->getId() <= Skill::LAST_NORMAL_ATTACK)
                MagicWeaponManager::instance()->exec(kWeaponAtkMob, 1);
        }
    }
    // Iron body pays the hp but keeps its state unless the loss kills it. beAttacked() is not
    // called on this path, so there is no push and nothing is reflected.
    if (isIronBody()) {
        takeDamage(attacker, damage);
        return;
    }
    // A local record is enough, because a state may use the data of enter() only during the call.
    HitRecord hit{attacker, damage,  xforce,  yforce,      type,
                  xoffset,  yoffset, isBreak, reflectable, secondFlag};
    changeState(STATE_BE_HURT, &hit);
}

void Unit::beAttacked(const HitRecord& hit) {
    if (sprite_) sprite_->clearEffect(true);
    faceToAttacker(hit.attacker);
    takeDamage(hit.attacker, hit.damage);
    playBeHurt(hit.attacker, hit.xforce, hit.yforce, hit.xoffset, hit.yoffset, hit.isBreak);

    if (!hit.reflectable || !hit.attacker || isInvincible()) return;
    // The roll is 0..99: with antiPer() at 30 the values 0 to 29 reflect, at 0 none do, and at 100
    // all do.
    if (lrand48() % 100 >= antiPer()) return;
    if (hit.attacker->getType() != HERO && hit.attacker->getType() != MOB) return;
    auto* attacker = dynamic_cast<Unit*>(hit.attacker);
    if (!attacker) return;
    const int64_t reflected = antiDamage() + static_cast<int64_t>(antiDamagePer()) * hit.damage;
    if (reflected <= 0) return;
    HitRecord back;
    back.attacker = this;
    back.damage = static_cast<int>(std::min<int64_t>(reflected, INT32_MAX));
    back.type = 3;
    back.secondFlag = true;
    // Calls beAttacked() directly, so the attacker's iron body is not asked and no hurt state is
    // entered. The attacker may die here, while its own attack is still being worked through.
    attacker->beAttacked(back);
}

void Unit::takeDamage(GameObject* attacker, int damage) {
    // A hit without damage, such as the one from bePalsy(), ends here and makes no sound.
    if (!isAlive() || damage < 1) return;
    addHp(-damage);
    if (GameScene* world = getScene()) {
        BattleStatistics& stats = world->getStatistics();
        // Damage is counted in full, beyond what hp was left: 50 on a unit with 30 hp adds 50.
        int* total = isHero() ? &stats.damageToHero : isMob() ? &stats.damageToMobs : nullptr;
        if (total)
            *total = static_cast<int>(
                std::min<int64_t>(static_cast<int64_t>(*total) + damage, INT32_MAX));
    }
    playBeHurtMusic(attacker);
}

void Unit::playBeHurt(GameObject* attacker, float xforce, float yforce, float xoffset,
                      float yoffset, int /*isBreak*/) {
    if (physics_) physics_->stopInterruptableStance();
    // With names set, the attacker's attack number picks one: number 7 among three names takes
    // index 1, and consecutive numbers walk through the list. A hit without an attacker keeps
    // "hit0".
    std::string anim = "hit0";
    if (attacker && !hitAnimNames.empty())
        anim = hitAnimNames[attacker->getAttackSeqno() % hitAnimNames.size()];
    if (!isIronBody() && physics_) {
        // xforce is measured along the attacker's facing: 4 from an attacker facing left pushes by
        // -4. Without an attacker the unit's own facing is used.
        const int f = attacker ? attacker->getFacing() : facing_;
        if (!onGround) {
            physics_->fall(xforce * f, yforce);
            ++fellCount;
            anim = "fell";
            // Played right here, so a second hit in the air restarts "fell"; updateAnimation()
            // would find the same name current and leave it alone.
            playStateAnimation(anim, 1, true);
        } else if (yforce == 0.0f) {
            if (xforce != 0.0f) physics_->shift(xforce * f, -1.0f);
            shake(0.0f, 5.0f, 0.3f);
        } else if (isHero() || (isMob() && !canotFall())) {
            anim = "fell";
            // A yoffset of 0 stands for the default lift of 10. A mob for which canotFall() is
            // true does not come here: it keeps its place and its hit animation.
            const float lift = yoffset == 0.0f ? 10.0f : yoffset;
            setPos(getPositionX() + xoffset * f, getPositionY() + lift, getPositionZ());
            physics_->fall(xforce * f, yforce);
        }
        changeAnimName_ = anim;
    }
    // A hit during the flash only renews it: the flash is cleared once, so
    // it is asked for once.
    if (hurtShaderTime <= 0.0f) ShaderManager::getInstance()->setShader(this, SHADER_HURT);
    hurtShaderTime = HURT_FLASH_SECONDS;
}

void Unit::playBeHurtMusic(GameObject* /*attacker*/) {
    // The sound is the hero's weapon meeting flesh: a blade or an arrow.
    const int job = GameContext::charInfo ? GameContext::charInfo->getJob() : 0;
    // Without hero data the job counts as 0, and any unit hurt gives the hit sound. For other jobs
    // mobs give the arrow sound, while the hero gives it only for job 2.
    std::string sound;
    if (job == 0)
        sound = getHitSound();
    else if (isMob() || job == 2)
        sound = getArrowHitSound();
    if (!sound.empty()) Audio::playEffect(sound, false, 1.0f, 0.0f, 1.0f);
}

// A hit with no attacker, damage or force: it serves to enter the hurt state, and on an iron body
// it has no effect.
void Unit::bePalsy() {
    handleBeAttacked(nullptr, 0, 0.0f, 0.0f, 0, 0.0f, 0.0f, 1, false, false);
}

// ---- Buffs --------------------------------------------------------------------

bool Unit::addBuff(Buff* buff, bool silent) {
    // On true the unit owns the buff and will delete it. On false it has not been deleted and
    // stays with the caller.
    if (!buff) return false;
    if (buffs_.count(buff->getId())) {
        // The held buff stays; the new one never ran, so nothing is to undo.
        ENG_LOGD(kTag, "unit %d/%d already holds buff %d; the new one is refused", getType(),
                 getId(), buff->getId());
        return false;
    }
    // Entered before add() runs, so code called from there already finds the buff through
    // hasBuff().
    buffs_[buff->getId()] = buff;
    buff->add();
    updateBuffState(buff->getData(), !silent);
    return true;
}

void Unit::removeBuff(int id, bool notify) {
    auto it = buffs_.find(id);
    if (it == buffs_.end()) return;
    Buff* buff = it->second;
    if (buff->ended) {
        // Undone already (a tick and its life can both end a buff in one
        // frame): it only waits to be deleted.
        if (!buffsLocked) {
            buffs_.erase(it);
            delete buff;
        }
        return;
    }
    // Fetched now, because the buff may be deleted before the icon is asked for below.
    const BuffData* data = buff->getData();
    buff->remove();
    // During the walk in update() the entry must stay, as erasing it would invalidate the walk's
    // iterator. The walk itself collects ended buffs.
    if (!buffsLocked) {
        buffs_.erase(it);
        delete buff;
    }
    if (notify && data && data->icon1) updateBuffState(nullptr, false);
}

void Unit::removeAllBuff(bool onlyClass2) {
    // Ids are gathered first, since removeBuff() erases from the map this loop reads.
    std::vector<int> ids;
    for (const auto& [id, buff] : buffs_) {
        if (!onlyClass2 || (buff->getData() && buff->getData()->sType == 2)) ids.push_back(id);
    }
    // Called without notify, so the buff display is refreshed once after the loop and not for
    // every buff.
    for (int id : ids) removeBuff(id, false);
    updateBuffState(nullptr, false);
}

void Unit::dieRemoveBuff() {
    if (buffsLocked) return;
    removeAllBuff(false);
    // The unit leaves in both roles: first the group buffs it sends to others, then the ones it
    // receives.
    const std::set<int> out = groupBuffsOut;
    for (int id : out)
        if (GroupBuff* g = findGroupBuff(id)) g->removeSender(this);
    removeAllGroupBuff(false);
}

void Unit::removeAllGroupBuff(bool onlyClass2) {
    const std::set<int> in = groupBuffsIn;
    for (int id : in) {
        GroupBuff* g = findGroupBuff(id);
        if (!g) continue;
        // A group buff without data cannot show its class, so a call for class 2 only leaves it in
        // place.
        if (onlyClass2 && !(g->getData() && g->getData()->sType == 2)) continue;
        g->removeTarget(this);
    }
}

Buff* Unit::hasBuff(int id) const {
    auto it = buffs_.find(id);
    return it == buffs_.end() ? nullptr : it->second;
}

std::vector<Buff*> Unit::getBuffsByType(int type) const {
    std::vector<Buff*> out;
    for (const auto& [id, buff] : buffs_)
        if (buff->getType() == type) out.push_back(buff);
    return out;
}

std::vector<int> Unit::getGroupBuffIdsByType(int type) const {
    std::vector<int> out;
    for (int id : groupBuffsIn) {
        GroupBuff* g = findGroupBuff(id);
        if (g && g->getType() == type) out.push_back(id);
    }
    return out;
}

void Unit::triggerBuffBeHurt(Unit* /*sender*/, int buffId, int level) {
    BuffManager::addBattleBuff(buffId, level, this, nullptr);
}

// ---- Pets ---------------------------------------------------------------------

void Unit::addPet(Unit* pet) {
    // Pets are keyed by id, so a second pet with an id already present is passed over and gets no
    // owner from here.
    if (!pet || pets_.count(pet->getId())) return;
    if (auto* p = dynamic_cast<Pet*>(pet)) p->setOwner(this);
    pets_[pet->getId()] = pet;
}

void Unit::forgetPet(const Unit* pet) {
    if (!pet) return;
    auto it = pets_.find(pet->getId());
    // The pointer is compared as well, because the entry may belong to another pet with the same
    // id.
    if (it != pets_.end() && it->second == pet) pets_.erase(it);
}

void Unit::removePet(Unit* pet) {
    if (GameScene* world = getScene()) world->removePet(pet);
}

bool Unit::spawnPet(int petId, float dx) {
    Unit* pet = Pet::create(petId);
    if (!pet) return false;
    pet->setFacing(1);
    pet->setPos(getPositionX() + dx, getPositionY(), getPositionZ());
    // Registered before entering the scene, so the pet already has its owner by then. Without a
    // scene it is still registered, and the result is true.
    addPet(pet);
    if (GameScene* world = getScene()) pet->enterScene(world);
    return true;
}

// ---- Display ------------------------------------------------------------------

void Unit::setSprite(UnitSprite* sprite) {
    if (sprite_) sprite_->detachUnit();
    sprite_ = sprite;
    // A new sprite may take the old one's address.
    forgetHitBoxes();
    // setFacing() tells the sprite only about changes, so a new one has to be given the current
    // side here.
    if (sprite_) sprite_->setFacing(facing_);
}

void Unit::showShaderProgram(ShaderProgramHandle program) {
    if (!sprite_ || !sprite_->getSkeleton()) return;
    // A null handle is the plain look: the skeleton's own program again.
    sprite_->getSkeleton()->setProgram(
        program.isNull() ? nullptr : ResourceManager::instance().getShader(program.index));
}

void Unit::playStateAnimation(const std::string& name, int loop, bool change) {
    // With change false the sprite plays but curAnimName_ keeps the former name, and that name is
    // what updateAnimation() compares.
    if (change) changeAnim(name);
    if (sprite_) sprite_->playStateAnimation(name, loop);
}

void Unit::changeAnim(const std::string& name) {
    curAnimName_ = name;
    // The state goes even without a sprite; with one, the root bone is freed below, so state and
    // bone are released together.
    specialState_.clearState(SpecialState::ROOT_LOCKED);
    if (!sprite_) return;
    // Bones an earlier animation moved and "run_loop" does not key would otherwise keep their last
    // pose.
    if (name == "run_loop") sprite_->setToSetupPose();
    sprite_->freeRootBone();
}

// -1 repeats until replaced and 1 plays once, so a new looping animation has to be listed here or
// it stops after one run.
int Unit::getAnimLoop(const std::string& name) {
    static const char* const kLooping[] = {"stand_1", "stand_2",   "run_loop",  "stand_3",
                                           "stand_4", "jump_up",   "jump_down", "walk",
                                           "wall",    "stand_1_2", "fish_2",    "fish_3"};
    for (const char* n : kLooping)
        if (name == n) return -1;
    return 1;
}

void Unit::updateAnimation() {
    const bool frozen = specialState_.isState(SpecialState::FROZEN);
    // The requested animation is already current. If frozen with entries playing, it is held at
    // time scale 0; if not frozen and no entries are left, a restart is forced, because the name
    // test below would otherwise skip it.
    if (curAnimName_ == changeAnimName_ && sprite_) {
        const bool tracks = sprite_->hasEntries();
        if (tracks && frozen) {
            sprite_->setTimeScale(0.0f);
            return;
        }
        if (!tracks && !frozen) isForceChangeAnim_ = true;
    }
    if (sprite_) sprite_->setFacing(facing_);
    // An attack keeps the display to itself. A request or a force flag set above waits until the
    // state is left.
    if (stateManager_->isInState(STATE_ATTACK) || changeAnimName_.empty()) return;
    if (isForceChangeAnim_)
        isForceChangeAnim_ = false;
    else if (curAnimName_ == changeAnimName_)
        return;
    playStateAnimation(changeAnimName_, animLoop(changeAnimName_), true);
}

void Unit::setTimeScale(float s) {
    if (sprite_) sprite_->setTimeScale(s);
    // Whatever s is, physics stands still until resumeTimeScale() is called.
    if (physics_) physics_->setPause(true);
}

void Unit::resumeTimeScale() {
    if (sprite_) sprite_->setTimeScale(1.0f);
    if (physics_) physics_->setPause(false);
}

void Unit::playIronShader() {
    ShaderManager::getInstance()->setShader(this, SHADER_IRON);
}

void Unit::clearIronShader() {
    ShaderManager::getInstance()->clearShader(this, SHADER_IRON, true);
}

void Unit::shake(float ax, float ay, float duration) {
    // A new shake replaces a running one and starts from zero; strengths do not add up.
    shaking_ = true;
    shakeX_ = ax;
    shakeY_ = ay;
    shakeDuration_ = duration;
    shakeElapsed_ = 0.0f;
}

void Unit::updateShake(float dt, float& sx, float& sy) {
    if (!shaking_) return;
    shakeElapsed_ += dt;
    if (shakeElapsed_ >= shakeDuration_) {
        shakeElapsed_ = shakeDuration_;
        shaking_ = false;
    }
    // Strength fades as 1 - e cubed: half way 0.875 is left, at the end 0, so the last frame lands
    // on the resting place. A duration of 0 goes straight to the end. Both axes share one random
    // factor, which keeps the motion on a single line.
    const float e = shakeDuration_ > 0.0f ? shakeElapsed_ / shakeDuration_ : 1.0f;
    const float k = 1.0f - e * e * e;
    const float r = static_cast<float>(uniform01() * 2.0 - 1.0);
    sx += shakeX_ * k * r;
    sy += shakeY_ * k * r;
}

void Unit::refreshDisplay(float dt) {
    float vx = getViewX();
    float vy = getViewY();
    // The offset goes into local copies, so sprite and shadow shake while the unit's position and
    // boxes stay put. It runs before the sprite test, so a shake also expires without one.
    updateShake(dt, vx, vy);
    if (!sprite_) return;
    sprite_->setPos(vx, vy);
    const float z = physics_ ? physics_->z : getPositionZ();
    sprite_->updateShadow(vx, vy, z);
    sprite_->setDepth(z);
}

void Unit::playHit(const std::string& effect, float effectScale, float rotation, bool onlyOne,
                   const std::string& trigName) {
    float tx = 0.0f;
    float ty = 0.0f;
    getHitTrigPos(trigName, tx, ty);
    const float r1 = static_cast<float>(uniform01());
    const float r2 = static_cast<float>(uniform01());
    // The random parts scatter repeated hits around the trigger point, by -5 to 20 in x and 0 to
    // 25 in y.
    playOnScene(effect, "a0", effectScale, rotation, onlyOne, tx + r1 * 25.0f - 5.0f,
                ty + r2 * 25.0f);
}

void Unit::playOnScene(const std::string& skeleton, const std::string& animation, float effectScale,
                       float rotation, bool onlyOne, float dx, float dy) {
    GameScene* world = getScene();
    if (!world) return;
    skel::SkeletonNode* node = ResourceManager::instance().makeSkeletonAnimation(skeleton, 0);
    if (!node) return;
    node->setScale(effectScale);
    node->setRotation(rotation);
    node->setPosition(getPositionX() + dx, getPositionY() + dy);
    // The effect may ask for the scene's shock wave, centred where it was
    // played; the place is taken now, as the unit may be gone by then.
    if (BattleScene* scene = world->getBattleScene()) {
        float sx = 0.0f;
        float sy = 0.0f;
        getScreenPos(sx, sy);
        const eng::Vec2 centre{sx + dx, sy + dy};
        node->setEventListener([scene, centre](int, const skel::Event& event) {
            if (event.name == kWaveShaderEvent)
                scene->playShaderEffect(kWaveShaderEffect, kWaveShaderStrength, centre);
        });
    }
    if (onlyOne)
        world->playSkeletonAnimOnlyOne(node, animation, 1);
    else
        world->playSkeletonAnim(node, animation, 1, nullptr);
}

void Unit::talkPop(const std::string& text, float duration, const std::string& picture,
                   float offsetX, float offsetY, int type, std::function<void()> callback) {
    // On any of the early returns nothing is shown and the callback is not called.
    if (!getScene()) return;
    PlotLayer* layer = GameContext::getPlotLayer();
    if (!layer) return;
    TalkPop* pop = TalkPop::create(type);
    if (!pop) return;
    float sx = 0;
    float sy = 0;
    getScreenPos(sx, sy);
    // Subtracting the layer's origin turns the screen position into the layer's own, provided the
    // layer is neither scaled nor rotated: screen 300, offset 20 and origin 50 give 270.
    const eng::Vec2 origin = layer->convertToWorldSpace({0, 0});
    pop->setPosition(sx + offsetX - origin.x, sy + offsetY - origin.y);
    layer->addChild(pop);
    talkPops_.pushBack(pop);
    ENG_LOGI("unit", "unit %d/%d says \"%s\"", getType(), getId(), text.c_str());
    pop->talk(text, duration, picture, std::move(callback));
}

void Unit::closeTalkPop() {
    // The pops are only hidden and stay listed; the destructor takes them off the layer.
    for (TalkPop* pop : talkPops_) pop->setVisible(false);
}

// ---- Machinery ------------------------------------------------------------------

void Unit::changeController(BaseController* c) {
    // The state leaves while the old controller still exists. It remains the machine's current
    // state, though it has been exited. The unit takes ownership of c, and null leaves it without
    // a controller.
    if (State* s = stateManager_->getCurrentState()) s->exit(this);
    controller_.reset(c);
    if (controller_) controller_->setMe(this);
}

void Unit::setPhysics(std::unique_ptr<UnitPhysics> physics) {
    physics_ = std::move(physics);
}

void Unit::update(float dt) {
    const bool frozen = specialState_.isState(SpecialState::FROZEN);
    GameScene* world = getScene();
    // 1. A new map: contact is found afresh.
    if (world && world->isMapChanged()) checkChangeMap(dt);

    // 2. Cooldowns, in whole milliseconds of battle time; the fractions
    // carry over so the clock does not drift.
    cooldownCarry_ += dt * 1000.0f;
    // At 16.6 ms a frame the first passes on 16 and carries 0.6; the next has 17.2, passes on 17
    // and carries 0.2. Cooldowns also run while the unit is frozen.
    const int ms = static_cast<int>(cooldownCarry_);
    cooldownCarry_ -= static_cast<float>(ms);
    cooldowns_->update(ms);

    // 3. The buff walk: ended buffs go, the others run a frame. A buff that
    // ends meanwhile is only marked; it goes at the next walk.
    if (!buffs_.empty()) {
        buffsLocked = true;
        // A buff's update may add another buff, since inserting into a std::map leaves iterators
        // valid, and the lock stops removeBuff() from erasing the one in hand.
        for (auto it = buffs_.begin(); it != buffs_.end();) {
            Buff* buff = it->second;
            if (buff->ended) {
                it = buffs_.erase(it);
                delete buff;
                continue;
            }
            buff->update(dt);
            ++it;
        }
        buffsLocked = false;
        // Death during the walk could not end the buffs; it does now.
        if (!isAlive()) dieRemoveBuff();
    }

    // 4. Skill and controller, unless frozen when the frame began.
    if (!frozen) {
        if (curSkill_) curSkill_->update(dt);
        if (controller_) controller_->update(dt);
    }

    // 5. Hurt flash.
    if (hurtShaderTime > 0.0f) {
        hurtShaderTime -= dt;
        if (hurtShaderTime <= 0.0f) {
            hurtShaderTime = 0.0f;
            ShaderManager::getInstance()->clearShader(this, SHADER_HURT, true);
        }
    }

    // 6. Physics.
    if (physics_) physics_->update(dt);

    // 7. Carried by a moving platform.
    if (standPlatform && physics_) {
        // An x platform adds its own step to the unit. A y platform sets the unit on its top edge,
        // but only while vy is 0, so that a jump is not pulled back down.
        if (standPlatform->moveType() == PlatForm::MOVE_X) {
            physics_->x += standPlatform->getMovePos().x;
        } else if (standPlatform->moveType() == PlatForm::MOVE_Y && physics_->vy == 0.0f) {
            physics_->y = standPlatform->getBodyBox().maxY;
        }
    }

    // 8. Facing.
    if (!frozen) updateFacing();

    // 9. The display's frame.
    if (sprite_) sprite_->update(dt);
}

}  // namespace zib
