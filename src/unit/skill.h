#pragma once
// A skill a unit has learned or is casting: its record, owner and the state
// of the current cast.
namespace zib {

struct SkillData;
class Unit;

// not built yet: skill making by id, attack values by level, the cast
// (startCast, rStartCast), hits and damage, heals, cooldown and
// z tolerance, the behaviours; this holds the record and the owner.
class Skill {
public:
    // Flag bits of SkillData "flags" the unit reads.
    static constexpr int FLAG_NO_PER_HIT_ATTACK = 0x10;
    static constexpr int FLAG_CAST_WHILE_ATTACKING = 0x80;
    static constexpr int FLAG_PERCENT_OF_MAX_HP = 0x100;

    Skill(int id, const SkillData* data) : id_(id), data_(data) {}
    Skill(const Skill&) = delete;
    Skill& operator=(const Skill&) = delete;
    virtual ~Skill() = default;

    int getId() const { return id_; }
    const SkillData* getData() const { return data_; }
    // The record's flags; 0 without a record.
    int flags() const;
    bool hasFlag(int flag) const { return (flags() & flag) != 0; }
    Unit* getOwner() const { return owner_; }
    void setOwner(Unit* owner) { owner_ = owner; }

    // One frame of the cast (its behaviour).
    virtual void update(float /*dt*/) {}
    // The cast ends (Unit::finishAttack).
    virtual void finishCast() {}

    // Hits made in the current attack sequence.
    int hitCount = 0;

private:
    int id_;
    const SkillData* data_;
    Unit* owner_ = nullptr;
};

}  // namespace zib
