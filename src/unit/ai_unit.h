#pragma once
// The base of every computer-driven unit (mobs, pets, companions): the
// skills it chooses from for its controller and the timers of its AI. It
// makes its skills on first use.
#include <vector>

#include "unit/unit.h"

namespace zib {

class AIUnit : public Unit {
public:
    // Lists empty, no run-away skill, every timer and index 0.
    AIUnit(int type, int id);

    // The skill for the next attack: getRandomSkill (the only choice mode).
    virtual Skill* getAISkill();
    // One of the skills not cooling, picked uniformly (the engine's random);
    // with every skill cooling, the next normal attack.
    virtual Skill* getRandomSkill();
    // The skills in list order (no choice mode uses it): the first one not
    // cooling, else the next normal attack.
    virtual Skill* getQueueSkill();
    // The normal attacks in turn; null without any.
    virtual Skill* getNormalAttack();
    virtual int getPatrolRange() const { return patrolRange_; }
    virtual void setPatrolRange(int range) { patrolRange_ = range; }
    virtual Skill* getUpcomingSkill() const { return upcomingSkill_; }
    virtual void setUpcomingSkill(Skill* skill) { upcomingSkill_ = skill; }
    virtual float getIdleTime() const { return idleTime_; }
    virtual void setIdleTime(float t) { idleTime_ = t; }
    virtual float getAttackCd() const { return attackCd_; }
    virtual void setAttackCd(float t) { attackCd_ = t; }
    virtual float getBeforeTime() const { return beforeTime_; }
    virtual void setBeforeTime(float t) { beforeTime_ = t; }
    virtual float getChaseTime() const { return chaseTime_; }
    virtual void setChaseTime(float t) { chaseTime_ = t; }

    // The held skill, else one made from the content store's record and
    // kept; null for an id the store does not hold. A query for its
    // callers, though it may make the skill.
    Skill* getSkill(int id) const override;
    // With an upcoming skill: whether the target lies within its range, by
    // the 3D distance for a skill of flag 0x800, else by |dx|.
    bool isInSkillRange(const Unit* target) const;

    // Unit::update, then the attack cooldown, the before time and the
    // run-away cooldown count down to 0.
    void update(float dt) override;

    const std::vector<int>& getSkillIds() const { return skillIds_; }
    const std::vector<int>& getNormalAttackIds() const { return normalAttackIds_; }
    // -1 for none.
    int getRunAwaySkillId() const { return runAwaySkillId_; }
    float getRunAwayCooldown() const { return runAwayCooldown_; }
    void setRunAwayCooldown(float t) { runAwayCooldown_ = t; }

protected:
    int patrolRange_ = 0;
    Skill* upcomingSkill_ = nullptr;
    std::vector<int> skillIds_;
    std::vector<int> normalAttackIds_;
    int runAwaySkillId_ = -1;
    float runAwayCooldown_ = 0.0f;
    float idleTime_ = 0.0f;
    float attackCd_ = 0.0f;
    float beforeTime_ = 0.0f;
    float chaseTime_ = 0.0f;
    int normalAttackIndex_ = 0;
    int queueIndex_ = 0;
    int skillChoiceMode_ = 0;
};

}  // namespace zib
