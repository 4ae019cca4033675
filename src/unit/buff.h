#pragma once
// A timed status effect on a unit. The unit keeps its buffs by id and steps
// them every frame; a buff that ends is marked, and the unit deletes it (at
// once, or after the walk over its buffs when it ended during that walk).
namespace zib {

struct BuffData;
class Unit;

// not built yet: the buff classes (property, hit-point, shield, state,
// palsy, attacked, effect and magic-weapon buffs), their ticks, effects and
// shaders, and BuffManager::addBattleBuff; this base ends by its life time.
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
    };

    // data may be null (a buff made in code); lifeTime < 0 never ends by
    // time.
    Buff(int id, const BuffData* data, int level, Unit* target, Unit* sender,
         float lifeTime = -1.0f);
    Buff(const Buff&) = delete;
    Buff& operator=(const Buff&) = delete;
    virtual ~Buff() = default;

    // Once, when the unit attaches it.
    virtual void add() {}
    // Once, when the unit detaches it: the buff is ended.
    virtual void remove();
    // One frame; a buff whose life is over asks its unit to remove it.
    virtual void update(float dt);

    int getId() const { return id_; }
    int getLevel() const { return level_; }
    const BuffData* getData() const { return data_; }
    Unit* getTarget() const { return target_; }
    Unit* getSender() const { return sender_; }
    // The buff class (BuffData "type"); 0 without data.
    int getType() const;
    float getElapsed() const { return elapsed_; }

    bool ended = false;
    bool replaced = false;

protected:
    int id_;
    const BuffData* data_;
    int level_;
    Unit* target_;
    Unit* sender_;
    float lifeTime_;
    float elapsed_ = 0.0f;
};

}  // namespace zib
