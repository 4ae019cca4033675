/*
 * Resolves a skill's cast and its hits. startCast, or rStartCast for a caster without a unit,
 * settles the cast's attack values and its first sequence number; calcDamage reads them for each
 * hit, and attack and rAttack hand the result to the target. setOwner counts the hits that the
 * cast's attack is divided by, so it has to run before the cast starts. finishCast takes back the
 * states startCast put on the owner. Sums are done in int64 or double and brought back to int by
 * clamping.
 */
#include "unit/skill.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/game_context.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "data/unit_data.h"
#include "hero/char_info.h"
#include "meta/justice_manager.h"
#include "unit/magic_weapon_manager.h"
#include "unit/skill_behaviour.h"
#include "unit/special_state.h"
#include "unit/unit.h"
#include "unit/unit_sprite.h"
#include "util/shader_manager.h"
#include "world/camera.h"
#include "world/game_scene.h"

namespace zib {

namespace {

// The blood animations by index; a blood level b picks one of
// (b - 1) x 2 .. (b - 1) x 2 + 5.
constexpr const char* kBloodAnimations[] = {"tiny0", "tiny1", "tiny0", "tiny1", "small0", "small1",
                                            "mid0",  "mid1",  "big0",  "big1",  "big0",   "big1"};
// The highest blood level, 4, reaches (4 - 1) x 2 + 5 = 11, the last of the twelve entries. With a
// shorter table the clamp in attack would fold the high picks onto its last entry.
constexpr int kBloodCount = static_cast<int>(sizeof(kBloodAnimations) / sizeof(*kBloodAnimations));
constexpr const char* kBloodSkeleton = "blood";

// Camera shakes of a hit: a step's kind for 0.5 s, and kind 3 for 0.2 s on a
// crit.
constexpr float kStepShakeSeconds = 0.5f;
constexpr int kCritShakeKind = 3;
constexpr float kCritShakeSeconds = 0.2f;

// Mob records whose flags have this bit take exactly one point a hit.
constexpr int kMobFlagOnePoint = 0x2;

// Magic-weapon effect kinds the hits ask.
constexpr int kWeaponAtkMob = 5;
constexpr int kWeaponAtkSkill = 7;
constexpr int kWeaponAtkHp = 8;
constexpr int kWeaponCrtSp = 9;

// The picture tip a mob shows when a cast makes it invincible.
constexpr int kInvinciblePicTip = 3;
// The shader state cleared on a mob whose cast made it invincible.
constexpr int kInvincibleShader = 1;

// Saturates where a plain cast would wrap: 3000000000 becomes 2147483647.
int clampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// A real as a whole number within int64, truncated toward 0; not-a-number
// reads as 0.
int64_t truncate64(double v) {
    // Only not-a-number differs from itself. It has to be caught here because std::clamp would
    // pass it through, and casting it to an integer is undefined.
    if (!(v == v)) return 0;
    // The bounds lie a little inside int64's range of about 9.22e18, since INT64_MAX itself has no
    // exact double and would round up out of range.
    constexpr double lo = -9.0e18;
    constexpr double hi = 9.0e18;
    return static_cast<int64_t>(std::clamp(v, lo, hi));
}

// An answer of the equipped magic weapons; 0 when none answers.
float weaponValue(int kind, int argument) {
    return MagicWeaponManager::instance()->exec(kind, argument).asFloat();
}

// The crit rate the equipped magic weapons give, which raises the hero's
// crit factor.
int weaponCritRate() {
    PropData crit;
    MagicWeaponManager::instance()->calPropData(crit, true);
    return crit.crtRate;
}

// The step the owner's display is playing right now. Null without an owner or a display; attack
// then leaves out the step's knock and effects but still delivers the damage.
const SkillAnimationData::AnimationData* currentStep(const Unit* owner) {
    const UnitSprite* sprite = owner ? owner->getSprite() : nullptr;
    return sprite ? sprite->getCurrentStep() : nullptr;
}

}  // namespace

// ---- Making ---------------------------------------------------------------------

std::unique_ptr<Skill> Skill::makeSkill(int id) {
    return makeSkill(ResourceManager::instance().getSkillData(id));
}

// A null record gives a null skill, and the overload by id passes the store's answer through here,
// so callers have to check the result.
std::unique_ptr<Skill> Skill::makeSkill(const SkillData* data) {
    if (!data) return nullptr;
    return std::make_unique<Skill>(*data);
}

// The level is read once, here: a level the hero gains later reaches this skill only through
// setLevel. The behaviour is made while the owner is still null, so it has to ask the skill for
// the owner each time.
Skill::Skill(const SkillData& data) : id_(data.id), flags_(data.flags), data_(&data) {
    level_ = GameContext::charInfo ? GameContext::charInfo->getSkillLv(id_) : 0;
    setBehaviouer(data.behaviour);
}

// Defined here because the header only forward-declares SkillBehaviour, and the unique_ptr needs
// the full type to delete it. A behaviour with a registered listener reaches the owner through
// this skill as it dies, so the owner must still exist then.
Skill::~Skill() = default;

void Skill::setBehaviouer(int behaviourId) {
    behaviour_ = SkillBehaviour::make(behaviourId, this);
}

// Has to be called again once the unit has its display, or the count stays at 1. Example: a step
// with 2 events and loop 3 plus a step with 1 event and loop -1 give 2 x 3 + 1 x 1 = 7 hits; a
// customHitTimes of 0.5 turns that into 3.
void Skill::setOwner(Unit* owner) {
    owner_ = owner;
    const UnitSprite* sprite = owner ? owner->getSprite() : nullptr;
    int64_t hits = 0;
    if (sprite) {
        // The clamp keeps the index within kMaxSteps whatever count the record gives.
        const int steps = std::clamp(data_->stepCount, 0, SkillData::kMaxSteps);
        for (int i = 0; i < steps; ++i) {
            const SkillAnimationData::AnimationData& step = data_->steps[i];
            if (!step.act) continue;
            // A step that loops for ever (-1) gives no count of passes: its
            // events count once rather than cancel those of other steps.
            const int passes = std::max(step.loop, 1);
            hits += static_cast<int64_t>(
                        sprite->getEventNumber(*step.act, BaseSprite::EVENT_NAME_ATTACK_BEGIN)) *
                    passes;
        }
    }
    // At least 1, because both kinds of cast and the armor share divide by this number.
    hits = std::clamp<int64_t>(hits, 1, INT_MAX);
    // Clamped a second time, as a factor below 1 could bring the count down to 0. A customHitTimes
    // of 0 or less leaves the count as it is.
    if (hasFlag(FLAG_CUSTOM_HIT_TIMES) && data_->customHitTimes > 0.0f)
        hits = std::clamp<int64_t>(truncate64(static_cast<double>(hits) * data_->customHitTimes), 1,
                                   INT_MAX);
    hitsPerCast_ = static_cast<int>(hits);
}

// ---- The record's values ------------------------------------------------------

int Skill::type() const {
    return data_->type;
}
int Skill::targetType() const {
    return data_->target;
}
int Skill::effect() const {
    return data_->effect;
}
float Skill::range() const {
    return data_->range;
}
float Skill::yTolerance() const {
    return data_->yTolerance;
}

float Skill::zTolerance() const {
    return data_->zTolerance > 0.0f ? data_->zTolerance : physics::combat::zTolerance;
}

// The level-up value is widened before the product, so it cannot overflow int. With attack 100 and
// attackLvUp 20, level 3 gives 140 and level 0 gives 80.
int64_t Skill::getAttack(const SkillData& data, int level) {
    return static_cast<int64_t>(data.attack) + static_cast<int64_t>(data.attackLvUp) * (level - 1);
}

int64_t Skill::getAttack() const {
    return getAttack(*data_, level_);
}

float Skill::getAttackPct(const SkillData& data, int level) {
    return data.attackPct + data.attackPctLvUp * static_cast<float>(level - 1);
}

float Skill::getAttackPct() const {
    return getAttackPct(*data_, level_);
}

// Uses the target's max hp, while healAmount_ is taken from the owner's. Not floored at 0, so a
// level-0 skill can give a negative heal.
float Skill::calcHeal(const Unit& target) const {
    return static_cast<float>(getAttack()) + static_cast<float>(target.maxHp()) * getAttackPct();
}

int Skill::cooldown() const {
    // The star aggregates that would take a share off (cooldownMinus 1-3)
    // are never loaded, so nothing is taken off.
    const float r = 0.0f;
    // Turns the record's value into thousandths: a cooldown of 3 gives 3000.
    const double ms = static_cast<double>((100.0f - r) * data_->cooldown / 100.0f * 1000.0f);
    return clampToInt(truncate64(ms));
}

// Goes through tick and not update, because tick also frees the listeners the behaviour has
// retired. Without an owner the behaviour gets no frames.
void Skill::update(float dt) {
    if (behaviour_ && owner_) behaviour_->tick(dt);
}

// ---- The cast ---------------------------------------------------------------------

void Skill::startCast() {
    if (!owner_) return;
    hitCount = 0;
    SpecialState& special = owner_->getSpecialState();
    if (hasFlag(FLAG_CAST_WHILE_ATTACKING)) {
        owner_->playIronShader();
        special.setState(SpecialState::IRON_BODY_SKILL);
    }
    if (hasFlag(FLAG_INVINCIBLE)) {
        // Asked before the state is set below, so the tip shows only on a mob that was not
        // invincible already.
        if (!owner_->isInvincible() && owner_->isMob() && owner_->getSprite())
            owner_->getSprite()->playPicTips(kInvinciblePicTip);
        special.setState(SpecialState::INVINCIBLE);
    }
    if (hasFlag(FLAG_AFTERIMAGE) && owner_->getSprite())
        owner_->getSprite()->enableAfterImage(true);
    if (hasFlag(FLAG_NO_BODY_PUSH)) special.setState(SpecialState::NO_BODY_PUSH);
    // The number the owner's next attack sequence will carry, which makes that sequence number 0
    // of the budget in calcDamage.
    startSeqno_ = owner_->getAttackSeqno() + 1;
    // Signed: a level-0 skill's attack may be negative, and an unsigned sum
    // would wrap to billions.
    castAttack_ = std::max<int64_t>(owner_->attack() + getAttack(), 0);
    // Here the attack percent is a plain factor: 0.5 with attack 50 and 1000 max hp heals 550.
    healAmount_ = std::max<int64_t>(
        truncate64(static_cast<double>(static_cast<float>(owner_->maxHp()) * getAttackPct()) +
                   static_cast<double>(getAttack())),
        0);
    // Whole division, the remainder is lost: 100 over 3 hits gives 33 each.
    perHitAttack_ = castAttack_ / hitsPerCast_;
    // Last, so the behaviour finds the cast's states and values in place.
    if (behaviour_) behaviour_->enter();
}

// Sets no states and does not enter the behaviour. The caster's own attack plays no part; it only
// supplies the sequence number, and without any caster counting starts at 1.
void Skill::rStartCast() {
    hitCount = 0;
    const GameObject* caster = owner_ ? static_cast<const GameObject*>(owner_) : source_;
    startSeqno_ = caster ? caster->getAttackSeqno() + 1 : 1;
    castAttack_ = std::max<int64_t>(getAttack(), 0);
    healAmount_ = castAttack_;
    perHitAttack_ = castAttack_ / hitsPerCast_;
}

void Skill::finishCast() {
    if (!owner_) return;
    SpecialState& special = owner_->getSpecialState();
    special.clearState(SpecialState::IRON_BODY_SKILL);
    // Asked after the cast's own state is cleared: the shader stays when the owner has iron body
    // for another reason. The invincible shader below follows the same rule.
    if (!owner_->isIronBody() && owner_->isMob()) owner_->clearIronShader();
    if (hasFlag(FLAG_INVINCIBLE)) {
        special.clearState(SpecialState::INVINCIBLE);
        if (!owner_->isInvincible() && owner_->isMob())
            ShaderManager::getInstance()->clearShader(owner_, kInvincibleShader, true);
    }
    if (hasFlag(FLAG_AFTERIMAGE) && owner_->getSprite())
        owner_->getSprite()->enableAfterImage(false);
    if (hasFlag(FLAG_NO_BODY_PUSH)) special.clearState(SpecialState::NO_BODY_PUSH);
    if (behaviour_) behaviour_->exit();
}

// ---- Hits -------------------------------------------------------------------------

int Skill::calcDamage(Unit* target) {
    const GameObject* caster = owner_ ? static_cast<const GameObject*>(owner_) : source_;
    if (!target || !caster) return 0;
    if (target->isMob()) {
        const MobData* mob = target->getMobData();
        // Answered before the hit budget and the armor, so neither changes the single point.
        if (mob && (mob->flags & kMobFlagOnePoint)) return 1;
    }
    // The cast's hit budget: once the owner has opened as many sequences as
    // the cast has hits, further hits do nothing.
    const int64_t n = static_cast<int64_t>(caster->getAttackSeqno()) - startSeqno_;
    // With the sequence at 7 when a cast of 3 hits starts, startSeqno_ is 8: sequences 8, 9 and 10
    // do damage, and 11 gives n = 3 and so 0. The int64 difference keeps n negative, not huge,
    // while the caster has not yet opened its first sequence.
    if (!hasFlag(FLAG_NO_HIT_BUDGET) && n >= hitsPerCast_) return 0;

    const float pct = getAttackPct();
    float base;
    if (hasFlag(FLAG_PERCENT_OF_MAX_HP)) {
        // In this branch the value is a true percent and armor does not count: 5 on 2000 max hp
        // gives 100.
        base = pct * static_cast<float>(target->maxHp()) / 100.0f;
    } else {
        // Armor is split over the hits as the attack is, so a cast meets it about once in total.
        // With 100 attack a hit, 3 hits and armor 120, the share is 40 and 60 remains; with armor
        // 270 only 10 would remain, so the floor of a fifth, 20, applies. The attack percent then
        // multiplies that as a plain factor.
        const int64_t share = target->armor() / hitsPerCast_;
        const int64_t c = perHitAttack_ - share;
        const int64_t floor = truncate64(static_cast<double>(perHitAttack_) * 0.2);
        base = static_cast<float>(std::max(c, floor)) * pct;
    }
    int64_t d = truncate64(base);

    // A spread of 90 to 110 percent: 200 becomes 180 to 220. Left out during a plot, and for an
    // attack percent of exactly 100.
    if (!GameContext::isPloting && pct != 100.0f) d = d * (lrand48() % 21 + 90) / 100;

    if (owner_ && owner_->isHero()) {
        const float passive =
            GameContext::charInfo
                ? GameContext::charInfo->getPassiveSkillAttackPct(
                      owner_->getScene() ? owner_->getScene()->getComboCount() : 0,
                      owner_->onGround)
                : 0.0f;
        // Bonuses within one bracket add up, the two brackets multiply: passive 0.1 and weapon 0.2
        // give a factor of 1.3, and the second bracket comes on top for special skills only.
        d = truncate64(static_cast<double>(d) * (passive + 1.0 + weaponValue(kWeaponAtkHp, 0)));
        if (id_ > LAST_NORMAL_ATTACK)
            d = truncate64(static_cast<double>(d) *
                           (weaponValue(kWeaponAtkMob, 2) + 1.0 + weaponValue(kWeaponAtkSkill, 2)));
    }
    // A hit that got this far does at least 1, which leaves 0 to mean that the hit did not count.
    if (d <= 0) return 1;
    return clampToInt(d);
}

// A hit past the cast's budget still runs through here with damage 0: it uses up targetNum, skips
// the crit roll and reaches the target's handleBeAttacked.
void Skill::attack(Unit* target, const std::string& hitBoxName) {
    if (!target || !owner_) return;
    // targetNum 0 allows no hit, below 0 any number.
    if (data_->targetNum >= 0 && hitCount >= data_->targetNum) return;
    ++hitCount;
    int64_t damage = calcDamage(target);

    bool crit = false;
    if (damage > 0) {
        // The roll runs from 0.001 to 1.000, so a crit rate of 0 never crits. A rate of 200 gives
        // a threshold of 0.1, or 100 rolls in 1000; 2000 always crits.
        const double r = static_cast<double>(lrand48() % 1000 + 1) * 0.001;
        const float threshold = static_cast<float>(owner_->crtRate() * 0.0005);
        if (r <= threshold) {
            crit = true;
            if (owner_->isHero()) {
                // A hero's crit doubles and adds the weapons' rate in thousandths: a rate of 500
                // makes 100 damage 250. Other owners get the plain double.
                damage = truncate64(static_cast<double>(damage) * (weaponCritRate() * 0.001 + 2.0));
                if (id_ <= LAST_NORMAL_ATTACK)
                    MagicWeaponManager::instance()->exec(kWeaponCrtSp, hitsPerCast_);
            } else {
                damage *= 2;
            }
        }
    }
    // The crit factor can lift the damage past INT_MAX, so it is held in int64 up to this point.
    const int hitDamage = static_cast<int>(std::clamp<int64_t>(damage, 0, INT_MAX));

    owner_->doAttack(target, this);

    GameScene* world = owner_->getScene();
    Camera* camera = world ? world->getCamera() : nullptr;
    const SkillAnimationData::AnimationData* step = currentStep(owner_);
    // Such a mob still takes the damage below, but the step's knock values and effects, the combo
    // count, the damage number and the shakes are left out.
    const bool ignoresKnock = target->isMob() && target->ignoresKnockBack();
    float xforce = 0.0f;
    float yforce = 0.0f;
    float xoffset = 0.0f;
    float yoffset = 0.0f;
    if (!ignoresKnock && step) {
        xforce = static_cast<float>(step->xforce);
        yforce = static_cast<float>(step->yforce);
        xoffset = static_cast<float>(step->xoffset);
        yoffset = static_cast<float>(step->yoffset);
        const int rotation = Hit::calcRotate(0, 0);
        if (step->hit && !step->hit->empty())
            target->playHit(*step->hit, 1.0f, static_cast<float>(rotation), step->JustOne,
                            hitBoxName);
        // Levels outside 1 to 4 draw no blood. Level 2 starts at index 2 and picks from 2 to 7, so
        // "tiny0" to "mid1".
        if (step->blood >= 1 && step->blood <= 4) {
            const int first = (step->blood - 1) * 2;
            const int index = std::clamp(randInRange(first, first + 5), 0, kBloodCount - 1);
            target->playOnScene(kBloodSkeleton, kBloodAnimations[index], 1.0f, 0.0f, false, 0.0f,
                                0.0f);
        }
        if (step->camshake != -1 && camera) camera->shake(step->camshake, kStepShakeSeconds, true);
    }

    if (owner_->isHero() && world) {
        world->playCharming();
        if (!owner_->onGround) JusticeManager::getInstance()->recordAirHitDmg(hitDamage);
    }

    if (!ignoresKnock) {
        if (world) world->incComboNumber(owner_->getCamp());
        if (UnitSprite* sprite = target->getSprite()) sprite->playDamageNumber(hitDamage, crit);
        if (crit && camera) camera->shake(kCritShakeKind, kCritShakeSeconds, false);
        if (step && step->timeScaleDuration > 0.0f && world)
            world->setUnitsTimeScale(step->timeScaleDuration / 1000.0f, 0.0f);
        // A crit has already shaken the camera just above, so the step's own shake gives way to
        // it. Step durations are in milliseconds, the calls take seconds.
        if (step && step->shakeType != -1 && !crit && step->shakeDuration != 0 && camera)
            camera->shake(step->shakeType, static_cast<float>(step->shakeDuration) / 1000.0f,
                          false);
    }

    // Before handleBeAttacked, so the target reacts to this hit with its iron body already
    // reduced.
    if (target->isMob()) target->reduceIronBodyValue(data_->breakIronBody);

    if (GameContext::isPowerSavingOn() && step) {
        xforce += step->xforceFix;
        yforce += step->yforceFix;
    }

    // What the call needs from the step has been read by now, and the step is not touched
    // afterwards, since this hit may end the owner's cast.
    target->handleBeAttacked(owner_, hitDamage, xforce, yforce, data_->type, xoffset, yoffset,
                             data_->isBreak, true, !hasFlag(FLAG_CLEAR_SECOND));
    // After the target's own reaction, so a behaviour that sets the target's speed, as
    // PlayerAirGatherSkill does, has the last word over the knock.
    if (behaviour_) behaviour_->handleBeAttacked(target);
    if (data_->buffId > 0) target->triggerBuffBeHurt(owner_, data_->buffId, 1);
}

// A plainer hit than attack: no target limit, crit, combo or camera. It reads the first step
// because there may be no owner display to tell the current one.
void Skill::rAttack(Unit* target) {
    GameObject* caster = owner_ ? static_cast<GameObject*>(owner_) : source_;
    if (!target || !caster) return;
    ++hitCount;
    const int damage = calcDamage(target);
    const SkillAnimationData::AnimationData& step = data_->steps[0];
    target->handleBeAttacked(caster, damage, static_cast<float>(step.xforce),
                             static_cast<float>(step.yforce), 0, static_cast<float>(step.xoffset),
                             static_cast<float>(step.yoffset), data_->isBreak, false,
                             !hasFlag(FLAG_CLEAR_SECOND));
    if (UnitSprite* sprite = target->getSprite()) sprite->playDamageNumber(damage, false);
    if (data_->buffId >= 1) target->triggerBuffBeHurt(owner_, data_->buffId, 1);
}

// Computes no damage and leaves hitCount alone; the object decides in its own handleBeAttacked
// what the touch does.
void Skill::oAttack(GameObject* object) {
    if (!object || !owner_) return;
    const SkillAnimationData::AnimationData* step = currentStep(owner_);
    GameScene* world = owner_->getScene();
    if (step && step->timeScaleDuration > 0.0f && world)
        world->setUnitsTimeScale(step->timeScaleDuration / 1000.0f, 0.0f);
    object->handleBeAttacked(owner_);
}

// ---- Random helpers ------------------------------------------------------------------

int Hit::calcRotate(int /*dir*/, int /*seed*/) {
    static constexpr int kRotations[] = {-40, -30, -20, -10, 0, 10, 20, 30, 40};
    return kRotations[lrand48() % 9];
}

int randInRange(int a, int b) {
    if (a >= b) return a;
    // Widened before the subtraction, as b - a can overflow int. For 2 and 7 the span is 6, so 0
    // to 5 is added.
    const int64_t span = static_cast<int64_t>(b) - a + 1;
    return static_cast<int>(a + lrand48() % span);
}

}  // namespace zib
