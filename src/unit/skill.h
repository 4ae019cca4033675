#pragma once
// One skill a unit holds: its record, its level, its owner, and the values
// of the cast in progress, fixed when the cast starts. It resolves the hits
// of its owner (attack, rAttack, oAttack) and computes their damage. A unit
// owns its skills; the record belongs to the content store. Main thread
// only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zib {

class GameObject;
class SkillBehaviour;
class Unit;
struct SkillData;

class Skill {
public:
    // Bits of the record's "flags".
    static constexpr int FLAG_AFTERIMAGE = 0x2;
    // "projectile" events add the event's text to the step's projectile.
    static constexpr int FLAG_PROJECTILE_FROM_TEXT = 0x4;
    static constexpr int FLAG_NO_PER_HIT_ATTACK = 0x10;
    static constexpr int FLAG_INVINCIBLE = 0x20;
    // Iron body during the cast; may start while another attack runs.
    static constexpr int FLAG_CAST_WHILE_ATTACKING = 0x80;
    static constexpr int FLAG_PERCENT_OF_MAX_HP = 0x100;
    static constexpr int FLAG_CLEAR_SECOND = 0x200;
    static constexpr int FLAG_CUSTOM_HIT_TIMES = 0x400;
    static constexpr int FLAG_RANGE_3D = 0x800;
    static constexpr int FLAG_NO_BODY_PUSH = 0x1000;
    // Hits after the cast's last sequence still do damage.
    static constexpr int FLAG_NO_HIT_BUDGET = 0x2000;

    // The normal attacks of the hero end at this id; skills above it are
    // the special skills.
    static constexpr int LAST_NORMAL_ATTACK = 10013;

    // The skill of the content store's record; null when there is none.
    static std::unique_ptr<Skill> makeSkill(int id);
    static std::unique_ptr<Skill> makeSkill(const SkillData* data);

    // Level from the selected hero's profile: 0 when the hero has not
    // learned it (so every mob skill is at level 0).
    explicit Skill(const SkillData& data);
    // The skill keeps the record: it must outlive the skill.
    explicit Skill(const SkillData&& data) = delete;
    Skill(const Skill&) = delete;
    Skill& operator=(const Skill&) = delete;
    ~Skill();

    int getId() const { return id_; }
    const SkillData* getData() const { return data_; }
    int getLevel() const { return level_; }
    void setLevel(int level) { level_ = level; }
    int flags() const { return flags_; }
    bool hasFlag(int flag) const { return (flags_ & flag) != 0; }

    // Binds the skill and counts its hits per cast: the "attack_begin"
    // events of each step's animation on the owner's display times the
    // step's passes (a step that loops for ever counts one), at least 1;
    // with FLAG_CUSTOM_HIT_TIMES scaled by customHitTimes. A unit without
    // a display yet counts 1.
    void setOwner(Unit* owner);
    Unit* getOwner() const { return owner_; }
    // The object that casts a skill without an owner unit (a trap): its
    // attack sequences count the hits, and it is the attacker its targets
    // hear.
    void setSource(GameObject* source) { source_ = source; }

    // ---- The record's values ------------------------------------------------
    int type() const;
    int targetType() const;
    int effect() const;
    float range() const;
    float yTolerance() const;
    // The record's own, when above 0; else the combat constant.
    float zTolerance() const;

    // attack + attackLvUp x (level - 1); signed, so a level-0 skill may give
    // a negative value.
    int64_t getAttack() const;
    static int64_t getAttack(const SkillData& data, int level);
    // attackPct + attackPctLvUp x (level - 1).
    float getAttackPct() const;
    static float getAttackPct(const SkillData& data, int level);
    // attack + target's max hp x attack percent.
    float calcHeal(const Unit& target) const;
    // Milliseconds of battle time.
    int cooldown() const;

    // The skill behaviour, one frame of the cast.
    void update(float dt);

    // ---- The cast ---------------------------------------------------------------
    // A unit's cast (from Unit::startAttack): the cast's states on the owner
    // and its values fixed from the owner's attack and max hp.
    void startCast();
    // A reactor's or trap's cast: the values from the skill alone.
    void rStartCast();
    // Undoes what startCast set on the owner (from Unit::finishAttack).
    void finishCast();

    // ---- Hits -----------------------------------------------------------------------
    // One hit of the owner on target through the hit box of that name: the
    // target limit, damage and crit, the hit's effects, the target's
    // handleBeAttacked and the buff the skill carries. The hit may end the
    // owner's cast (a reflected hit may kill it).
    void attack(Unit* target, const std::string& hitBoxName);
    // One hit of a reactor or trap skill, with the first step's knock values.
    void rAttack(Unit* target);
    // The owner's cast touches a hittable object that is not a unit.
    void oAttack(GameObject* object);
    // The damage of one hit on target, 0 past the cast's hit budget, else
    // at least 1 and at most INT_MAX.
    int calcDamage(Unit* target);

    // Values of the current cast.
    uint32_t startSeqno() const { return startSeqno_; }
    int hitsPerCast() const { return hitsPerCast_; }
    // At least 0.
    int64_t castAttack() const { return castAttack_; }
    int64_t perHitAttack() const { return perHitAttack_; }
    int64_t healAmount() const { return healAmount_; }

    // Hits made in the current attack sequence (reset by "attack_begin").
    int hitCount = 0;

    // Null for a record whose behaviour id has none.
    SkillBehaviour* getBehaviour() const { return behaviour_.get(); }

private:
    void setBehaviouer(int behaviourId);

    int level_ = 0;
    int id_ = 0;
    int flags_ = 0;
    const SkillData* data_;
    Unit* owner_ = nullptr;
    GameObject* source_ = nullptr;
    std::unique_ptr<SkillBehaviour> behaviour_;
    uint32_t startSeqno_ = 0;
    int hitsPerCast_ = 1;
    int64_t castAttack_ = 0;
    int64_t perHitAttack_ = 0;
    int64_t healAmount_ = 0;
};

struct SkillConsts {
    // Open for every new hero.
    static constexpr std::array<int, 2> DEFAULT_OPEN_SKILLS = {10015, 10023};
};

// The rotation of a hit effect: one of -40, -30, ..., 40 degrees at random
// (lrand48); the arguments are not used.
struct Hit {
    static int calcRotate(int dir, int seed);
};

// a when a >= b, else a + lrand48() % (b - a + 1): both ends included.
int randInRange(int a, int b);

}  // namespace zib
