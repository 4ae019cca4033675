#pragma once
// Timed status effects on a unit: a buff changes its target's properties,
// heals or hurts it over time, shields it, holds it in a special state, or
// marks it for a magic weapon. Each is made from its BuffData row by
// BuffManager and owned by the unit that carries it, which steps it every
// frame; a buff that ends is marked, and the unit deletes it (at once, or
// after its walk over the buffs when the end came during that walk).
// Main thread only.
#include <string>
#include <vector>

namespace zib {

struct BuffData;
class Unit;

class Buff {
public:
    // Property ids of the unit's buff property map.
    enum PROP {
        ATTACK = 1,
        ATTACK_PCT = 2,
        ARMOR = 3,
        ARMOR_PCT = 4,
        CRT_RATE = 5,
        ANTI_PER = 6,
        ANTI_DAMAGE_PER = 7,
        ANTI_DAMAGE = 8,
        CD_REDUCE = 9,
        MAX_HP = 10,
        MAX_HP_PCT = 11,
        EXP_PCT = 12,
        GOLD_PCT = 13,
        // The hero's SP refill pace and the share of damage it wards off.
        SP_REFILL_PCT = 14,
        DAMAGE_REDUCE_PCT = 15,
    };
    // Slot props of the hit-point kinds (heals, damage over time, shields).
    enum HP_PROP {
        HP_FLAT = 21,
        HP_PCT = 22,
        HP_MAX_PCT = 23,
    };
    // The buff classes, by BuffData "type".
    enum TYPE {
        TYPE_PROP = 1,
        TYPE_HP = 2,
        TYPE_SHIELD = 3,
        TYPE_STATE = 4,
        TYPE_PALSY = 5,
        TYPE_ATTACKED = 6,
        TYPE_EFF = 7,
        TYPE_MAGIC_WEAPON = 8,
    };
    static constexpr int SLOTS = 3;

    // Timing, class and state come from data. Without data (a buff made in
    // code) it neither ticks nor ends by time.
    Buff(int id, const BuffData* data, int level, Unit* target, Unit* sender);
    Buff(const Buff&) = delete;
    Buff& operator=(const Buff&) = delete;
    virtual ~Buff() = default;

    // One tick with an amount; 0 for every class but the shield. A tick that
    // ends the buff deletes it unless its unit is walking its buffs, so only
    // that walk (through update) ticks a buff.
    virtual int apply(int amount);
    // Once, when the unit attaches it: the effect animation and the shader.
    virtual void add();
    // Once, when the unit detaches it: the effect and shader go (the unit's
    // earlier ones shown again unless a newer buff of the same state
    // replaces this one); the buff is ended.
    virtual void remove();
    // One frame, from the unit's buff walk: the tick when its interval is
    // due (a zero interval ticks once, at the first frame; a negative one
    // never), then the end of its life. An ended buff does nothing.
    virtual void update(float dt);

    // The BuffData "destate" list: states this buff blocks and dispels.
    const std::vector<int>& destates() const;
    // value + level x delta of effect slot i (0 to 2), in float; 0 without
    // data or outside the slots.
    float slotValue(int i) const;
    // The slot's prop id; 0 (skipped) without data or outside the slots.
    int slotProp(int i) const;

    int getId() const { return id_; }
    int getLevel() const { return level_; }
    const BuffData* getData() const { return data_; }
    Unit* getTarget() const { return target_; }
    Unit* getSender() const { return sender_; }
    // The buff class (BuffData "type"); 0 without data.
    int getType() const { return type_; }
    // The buff's class word (BuffData "sType"); 2 marks a buff invincible
    // targets and some mobs refuse.
    int getSType() const { return sType_; }
    // The group key: one buff per state; a StateBuff's special state.
    int getState() const { return state_; }
    float getElapsed() const { return elapsed_; }
    // A buff that began earlier (a blessing bought before the battle).
    void setElapsed(float seconds) { elapsed_ = seconds; }
    // Seconds; negative: never ends by time.
    float getLifeTime() const { return lifeTime_; }
    // The tick period in seconds; negative: no (more) ticks.
    float getInterval() const { return interval_; }
    int getCount() const { return count_; }
    int getMaxCount() const { return maxCount_; }
    // getMillisecond when it was made.
    int getStartTime() const { return startTime_; }

    bool ended = false;
    bool replaced = false;
    // The battle HUD shows the level on the buff's icon.
    bool showLevel = false;
    // Shown as the icon's tip when not empty.
    std::string tipText;

protected:
    // Asks the unit to detach this buff (with the HUD told); nothing once
    // ended. Outside the unit's walk this deletes the buff: the caller reads
    // nothing of it afterwards.
    void end();

    int id_;
    const BuffData* data_;
    int level_;
    Unit* target_;
    Unit* sender_;
    int type_ = 0;
    int sType_ = 0;
    int state_ = 0;
    float lifeTime_ = -1.0f;
    float elapsed_ = 0.0f;
    int startTime_ = 0;
    float interval_ = -1.0f;
    float lastTick_ = 0.0f;
    int count_ = 0;
    int maxCount_ = 0;
};

// Changes the target's buff properties by the slots while it runs.
class PropBuff : public Buff {
public:
    using Buff::Buff;
    void add() override;
    void remove() override;

    // map[prop] += delta; a change of the maximum hp moves hp with it: a
    // rise raises hp as much, a fall lowers hp only where it is above the
    // new maximum.
    void changeProp(int prop, int delta);
};

// Heals or hurts by the slots at each tick: flat (21), percent of the
// current (22) or maximum (23) hp. An invincible target is only healed.
class HpBuff : public Buff {
public:
    using Buff::Buff;
    int apply(int amount) override;
    // The hit-point change of the last tick.
    int getAmount() const { return amount_; }

protected:
    int amount_ = 0;
};

// Absorbs damage up to the shield the slots give when it is added; what it
// cannot absorb ends it and comes back as the overflow.
class ShieldBuff : public Buff {
public:
    using Buff::Buff;
    void add() override;
    // The amount less the shield: 0 while the shield holds; otherwise the
    // buff ends and the overflow is returned.
    int apply(int amount) override;
    int getShield() const { return shield_; }

private:
    int shield_ = 0;
};

// Holds the target in its state: 11 invincible and 12 iron body (counted,
// so overlapping buffs hold it until the last ends), 13 frozen in ice.
class StateBuff : public Buff {
public:
    using Buff::Buff;
    void add() override;
    void remove() override;
};

// An HpBuff whose every tick also jolts the target into its hurt reaction.
class PalsyBuff : public HpBuff {
public:
    using HpBuff::HpBuff;
    int apply(int amount) override;
};

// Writes its trigger, level and value into the target's attacked-buff
// values while it runs.
class AttackedBuff : public Buff {
public:
    AttackedBuff(int id, const BuffData* data, int level, Unit* target, Unit* sender);
    void add() override;
    void remove() override;
    int getTrigger() const { return trigger_; }
    int getValue() const { return value_; }

private:
    int trigger_ = 0;
    int value_ = 0;
};

// An HpBuff of its own class (effects over time).
class EffBuff : public HpBuff {
public:
    using HpBuff::HpBuff;
};

// A marker a magic weapon sets and reads back: its value, and optionally
// its own time.
class MagicWeaponBuff : public Buff {
public:
    // The SP-saving weapon's buff: its end ends the saving.
    static constexpr int SAVE_SP_BUFF = 8002;

    using Buff::Buff;
    void remove() override;
    // A time other than 0 becomes both the tick period and the life (-1:
    // neither ticks nor ends by time; a positive time: one tick, at its end).
    void setData(float value, float time, bool showLevel, const std::string& tip);
    float getWeaponValue() const { return weaponValue_; }

private:
    float weaponValue_ = 0.0f;
};

}  // namespace zib
