/*
 * Applies buffs to a unit and takes them off again: changed properties, ticks of healing or
 * damage, a shield, a held state and marker values. The constructor copies class and timing from
 * the BuffData row, while the slots supply the numbers, each a prop id with a value that depends
 * on the level. add() and remove() form a pair, so what a class puts on the target in one it has
 * to undo in the other. In between, update() runs the clock, calls the virtual apply() when a tick
 * is due and end() when the life is over. end() undoes nothing itself: it asks the target to
 * detach the buff, which leads back to remove().
 */
#include "unit/buff.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/buff_data.h"
#include "engine/core/engine.h"
#include "unit/magic_weapon_manager.h"
#include "unit/special_state.h"
#include "unit/state.h"
#include "unit/state_manager.h"
#include "unit/unit.h"
#include "unit/unit_sprite.h"
#include "util/shader_manager.h"
#include "util/utils.h"

namespace zib {

namespace {

// Shader states the buffs set themselves.
constexpr int kShaderInvincibleMob = 1;
constexpr int kShaderIronBody = 2;
// The picture tip a mob shows when a buff makes it invincible.
constexpr int kTipInvincible = 3;
// The magic-weapon effect that ends SP saving.
constexpr int kWeaponSaveSp = 6;
constexpr int kSaveSpEnded = 3;

// A real truncated toward zero into the int range; not-a-number is 0.
int truncToInt(double v) {
    // Not-a-number is the one value that differs from itself, and it has to go before the clamp,
    // which cannot bring it into range.
    if (!(v == v)) return 0;
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined. So 3e9 gives 2147483647, and -2.9 gives -2.
    return static_cast<int>(
        std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// Static, so the reference that destates() hands out for a buff without data stays valid after the
// call.
const std::vector<int>& noStates() {
    static const std::vector<int> none;
    return none;
}

}  // namespace

// ---- Buff ------------------------------------------------------------------------

Buff::Buff(int id, const BuffData* data, int level, Unit* target, Unit* sender)
    : id_(id),
      data_(data),
      level_(level),
      target_(target),
      sender_(sender),
      // A buff made without an engine (a tool, a bare test) has no clock.
      startTime_(eng::Engine::current() ? getMillisecond() : 0) {
    // Without a row the member defaults stand: the interval and the life are both -1, which
    // update() takes as no ticks and no end.
    if (!data_) return;
    type_ = data_->type;
    sType_ = data_->sType;
    state_ = data_->state;
    // Mind the names in the row: lastTime is the whole life of the buff, while duration is the gap
    // between two ticks.
    lifeTime_ = data_->lastTime;
    interval_ = data_->duration;
    maxCount_ = data_->maxCount;
}

const std::vector<int>& Buff::destates() const {
    return data_ ? data_->destate : noStates();
}

// A slot needs both its value and its delta; if either list is too short the slot counts as 0.
// With value 10, delta 2.5 and level 3 the result is 17.5, which callers that need an int cut to
// 17.
float Buff::slotValue(int i) const {
    if (!data_ || i < 0 || i >= SLOTS || i >= static_cast<int>(data_->value.size()) ||
        i >= static_cast<int>(data_->delta.size()))
        return 0.0f;
    return data_->value[i] + static_cast<float>(level_) * data_->delta[i];
}

int Buff::slotProp(int i) const {
    if (!data_ || i < 0 || i >= SLOTS || i >= static_cast<int>(data_->prop.size())) return 0;
    return data_->prop[i];
}

int Buff::apply(int /*amount*/) {
    // With a maxCount of 3 the third call ends the buff; at 0 or below nothing is counted.
    // Subclasses call this before their own effect, so the tick that reaches the limit still does
    // its work.
    if (maxCount_ > 0 && ++count_ >= maxCount_) end();
    return 0;
}

void Buff::add() {
    if (!data_ || !target_) return;
    if (!data_->spineName.empty())
        if (UnitSprite* sprite = target_->getSprite()) sprite->setBuffEffect(data_);
    if (data_->shaderState > 0)
        ShaderManager::getInstance()->setShader(target_, data_->shaderState);
}

void Buff::remove() {
    // Only a looping effect is cleared here, though add() starts one for any row that names a
    // spine.
    if (data_ && target_) {
        // A replacement keeps the unit's earlier look off: the new buff of
        // the same state shows its own at once.
        if (data_->isLoop != 0)
            if (UnitSprite* sprite = target_->getSprite())
                sprite->clearBuffEffect(data_, !replaced);
        if (data_->shaderState > 0)
            ShaderManager::getInstance()->clearShader(target_, data_->shaderState, !replaced);
    }
    ended = true;
    // The flag serves a single removal: BuffManager sets it just before it has the old buff
    // detached, and the two clear calls above have read it by now.
    replaced = false;
}

void Buff::update(float dt) {
    if (ended) return;
    elapsed_ += dt;
    // The next tick is measured from the frame of the last one, so a late tick shifts those after
    // it and a long frame gives one tick, not several. With an interval of 1.0 and frames of 0.4,
    // ticks fall at 1.2 and 2.4.
    if (interval_ >= 0.0f && elapsed_ >= interval_ + lastTick_) {
        lastTick_ = elapsed_;
        // This may end the buff, yet members are read below. That works because the unit puts off
        // deletion while it walks its buffs.
        apply(0);
        if (interval_ == 0.0f) interval_ = -1.0f;
    }
    // The tick may have ended it (its count, a spent shield): a buff ends
    // once, so its undoing runs once.
    if (ended) return;
    // Tested after the tick, so when life and interval are equal the buff still ticks once before
    // it ends.
    if (lifeTime_ >= 0.0f && elapsed_ >= lifeTime_) end();
}

void Buff::end() {
    if (ended) return;
    // Only the buff the unit holds under this id is this one's to detach;
    // one never attached just stops.
    if (target_ && target_->hasBuff(id_) == this)
        target_->removeBuff(id_, true);
    else
        ended = true;
}

// ---- PropBuff --------------------------------------------------------------------

void PropBuff::add() {
    Buff::add();
    for (int i = 0; i < SLOTS; ++i)
        if (const int prop = slotProp(i)) changeProp(prop, truncToInt(slotValue(i)));
}

void PropBuff::remove() {
    Buff::remove();
    // Takes off the same truncated amounts that add() put on. Both work them out anew from the row
    // and the level, so neither may change while the buff is attached.
    for (int i = 0; i < SLOTS; ++i)
        if (const int prop = slotProp(i)) changeProp(prop, -truncToInt(slotValue(i)));
}

void PropBuff::changeProp(int prop, int delta) {
    if (!target_) return;
    Unit& t = *target_;
    // Missing hp before the property changes; it must be read before the map is written. It is
    // 64-bit so that the sums below cannot overflow.
    const int64_t gap = static_cast<int64_t>(t.maxHp()) - t.hp;
    int& value = t.getBuffProps()[prop];
    value = clampToInt(static_cast<int64_t>(value) + delta);
    // Here delta is the change of the maximum itself. With hp 90 of 100 and delta -30, gap is 10
    // and the sum -20, so hp drops to 70, the new maximum. With delta -5 the sum is 5 and hp
    // stays.
    if (prop == MAX_HP) {
        if (delta > 0)
            t.addHp(delta);
        else if (delta + gap < 0)
            t.addHp(clampToInt(delta + gap));
    } else if (prop == MAX_HP_PCT) {
        // A percentage does not tell how many points the maximum moved, so it is read again; room
        // less gap is the rise. Going from 150 of 200 to a maximum of 220, gap is 50 and room 70,
        // so hp gains 20.
        const int64_t room = static_cast<int64_t>(t.maxHp()) - t.hp;
        if (delta > 0)
            t.addHp(clampToInt(room - gap));
        else if (room < 0)
            t.addHp(clampToInt(room));
    }
}

// ---- HpBuff ----------------------------------------------------------------------

int HpBuff::apply(int amount) {
    Buff::apply(amount);
    if (!target_) return 0;
    Unit& t = *target_;
    amount_ = 0;
    // Read once, so percent slots work from the hp before this tick. The sum is truncated after
    // each slot: flat 10, then 2 percent of 250 hp, then 1 percent of a 430 maximum gives 10, 15
    // and 19.
    const int hp = t.hp;
    for (int i = 0; i < SLOTS; ++i) {
        const int prop = slotProp(i);
        if (prop <= 0) continue;
        const float v = slotValue(i);
        if (prop == HP_FLAT)
            amount_ = truncToInt(static_cast<float>(amount_) + v);
        else if (prop == HP_PCT)
            amount_ = truncToInt(amount_ + static_cast<double>(v * static_cast<float>(hp)) / 100.0);
        else if (prop == HP_MAX_PCT)
            amount_ = truncToInt(amount_ +
                                 static_cast<double>(v * static_cast<float>(t.maxHp())) / 100.0);
    }
    // An invincible target takes no harm from a buff, but is still healed.
    if (amount_ >= 0 || !t.isInvincible()) {
        t.addHp(amount_);
        if (amount_ < 0)
            if (UnitSprite* sprite = t.getSprite()) sprite->playDamageNumber(-amount_, false);
    }
    return 0;
}

// ---- ShieldBuff ------------------------------------------------------------------

void ShieldBuff::add() {
    Buff::add();
    if (!target_) return;
    // Hp and maximum are sampled once, when the buff is attached, so later healing or damage does
    // not resize the shield. Flat 50 plus 10 percent of a 400 maximum gives 90.
    const float hp = static_cast<float>(target_->hp);
    const float maxHp = static_cast<float>(target_->maxHp());
    for (int i = 0; i < SLOTS; ++i) {
        const float v = slotValue(i);
        switch (slotProp(i)) {
            case HP_FLAT:
                shield_ = truncToInt(static_cast<float>(shield_) + v);
                break;
            case HP_PCT:
                shield_ = truncToInt(static_cast<float>(shield_) + v * hp / 100.0f);
                break;
            case HP_MAX_PCT:
                shield_ = truncToInt(static_cast<float>(shield_) + v * maxHp / 100.0f);
                break;
            default:
                break;
        }
    }
}

int ShieldBuff::apply(int amount) {
    Buff::apply(amount);
    // A hit equal to the shield uses it up: with 50 left, a hit of 30 leaves 20, and a further 20
    // ends the buff with overflow 0. A timed tick passes 0 and costs a positive shield nothing.
    if (amount < shield_) {
        shield_ -= amount;
        return 0;
    }
    // Worked out before end(), which may delete this buff and shield_ with it.
    const int overflow = clampToInt(static_cast<int64_t>(amount) - shield_);
    end();
    return overflow;
}

// ---- StateBuff -------------------------------------------------------------------

void StateBuff::add() {
    Buff::add();
    if (!target_) return;
    Unit& t = *target_;
    UnitSprite* sprite = t.getSprite();
    switch (state_) {
        case SpecialState::INVINCIBLE_COUNTED:
            // Asked before the state is set, since afterwards the target would count as invincible
            // through this very buff. A mob that is already invincible gets no second shader or
            // tip.
            if (!t.isInvincible() && t.isMob()) {
                ShaderManager::getInstance()->setShader(&t, kShaderInvincibleMob);
                if (sprite) sprite->playPicTips(kTipInvincible);
            }
            t.getSpecialState().setState(SpecialState::INVINCIBLE_COUNTED);
            break;
        case SpecialState::IRON_BODY_COUNTED:
            ShaderManager::getInstance()->setShader(&t, kShaderIronBody);
            t.getSpecialState().setState(SpecialState::IRON_BODY_COUNTED);
            break;
        case SpecialState::FROZEN:
            t.getSpecialState().setState(SpecialState::FROZEN);
            t.changeState(STATE_IDLE);
            if (sprite) {
                // Old effects are cleared before the ice is added, and a sprite that is already
                // frozen gets no second layer.
                sprite->clearEffect(true);
                if (!sprite->isFrozen()) sprite->addIceEffect(0, t.iceScale);
            }
            break;
        default:
            break;
    }
}

void StateBuff::remove() {
    Buff::remove();
    if (!target_) return;
    Unit& t = *target_;
    UnitSprite* sprite = t.getSprite();
    switch (state_) {
        case SpecialState::INVINCIBLE_COUNTED:
            t.getSpecialState().clearState(SpecialState::INVINCIBLE_COUNTED);
            // Asked after this buff's hold is released, so the shader stays while something else
            // still keeps the mob invincible.
            if (!t.isInvincible() && t.isMob())
                ShaderManager::getInstance()->clearShader(&t, kShaderInvincibleMob, true);
            break;
        case SpecialState::IRON_BODY_COUNTED:
            t.getSpecialState().clearState(SpecialState::IRON_BODY_COUNTED);
            ShaderManager::getInstance()->clearShader(&t, kShaderIronBody, true);
            break;
        case SpecialState::FROZEN:
            t.getSpecialState().clearState(SpecialState::FROZEN);
            // A dying target is left in its state; going to idle here would pull it out of its
            // death.
            if (!t.getStateManager()->isInState(STATE_DIE)) {
                if (sprite) sprite->setTimeScale(1.0f);
                t.changeState(STATE_IDLE);
            }
            if (sprite && sprite->isFrozen()) {
                // Ice that lasted its time shatters; broken early, it goes.
                if (elapsed_ >= lifeTime_)
                    sprite->addIceEffect(1, t.iceScale);
                else
                    sprite->removeIceEffect();
            }
            break;
        default:
            break;
    }
}

// ---- PalsyBuff -------------------------------------------------------------------

int PalsyBuff::apply(int amount) {
    HpBuff::apply(amount);
    // Called whatever the hp change was, even when it was 0 or held back by invincibility.
    if (target_) target_->bePalsy();
    return 0;
}

// ---- AttackedBuff ----------------------------------------------------------------

AttackedBuff::AttackedBuff(int id, const BuffData* data, int level, Unit* target, Unit* sender)
    : Buff(id, data, level, target, sender),
      trigger_(data ? data->attackTrigger : 0),
      value_(truncToInt(slotValue(0))) {}

void AttackedBuff::add() {
    Buff::add();
    if (!target_) return;
    // The target has one set of these values, so the buff added last overwrites what was there.
    target_->attackedBuffTrigger = trigger_;
    target_->attackedBuffLevel = level_;
    target_->attackedBuffValue = value_;
}

void AttackedBuff::remove() {
    Buff::remove();
    if (!target_) return;
    // Zeroes the values without checking who wrote them, so a replacement must be added after the
    // old buff is removed, the order addBattleBuff keeps.
    target_->attackedBuffTrigger = 0;
    target_->attackedBuffLevel = 0;
    target_->attackedBuffValue = 0;
}

// ---- MagicWeaponBuff -------------------------------------------------------------

void MagicWeaponBuff::remove() {
    // Runs on every detachment of this buff, whether by time, dispelling or replacement.
    if (id_ == SAVE_SP_BUFF) MagicWeaponManager::instance()->exec(kWeaponSaveSp, kSaveSpEnded);
    Buff::remove();
}

void MagicWeaponBuff::setData(float value, float time, bool level, const std::string& tip) {
    weaponValue_ = value;
    showLevel = level;
    tipText = tip;
    // A time of 0 keeps the row's timing. The clock is not reset, so giving 10 to a buff already 4
    // seconds old leaves it 6.
    if (time != 0.0f) {
        interval_ = time;
        lifeTime_ = time;
    }
}

}  // namespace zib
