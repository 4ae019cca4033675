/*
 * Chooses skills for a computer-driven unit and runs down its AI timers. The choosers pick an id
 * that is not cooling and fall back to the normal attacks, and all of them resolve ids through
 * getSkill, which makes and stores a skill the unit does not hold yet. A chooser can therefore
 * return null when an id yields no skill.
 */
#include "unit/ai_unit.h"

#include <algorithm>
#include <cmath>

#include "data/skill_data.h"
#include "engine/core/engine.h"
#include "unit/skill.h"

namespace zib {

AIUnit::AIUnit(int type, int id) : Unit(type, id) {}

Skill* AIUnit::getAISkill() {
    return getRandomSkill();
}

Skill* AIUnit::getRandomSkill() {
    std::vector<int> ready;
    for (int id : skillIds_)
        if (!isSkillCooling(id)) ready.push_back(id);
    if (ready.empty()) return getNormalAttack();
    size_t pick = 0;
    // A single candidate costs no random draw; without an engine the first ready skill is taken.
    if (ready.size() > 1) {
        eng::Engine* engine = eng::Engine::current();
        if (engine)
            pick = static_cast<size_t>(
                engine->random().intIn(0, static_cast<int64_t>(ready.size()) - 1));
    }
    return getSkill(ready[pick]);
}

Skill* AIUnit::getQueueSkill() {
    for (int id : skillIds_)
        if (!isSkillCooling(id)) return getSkill(id);
    return getNormalAttack();
}

Skill* AIUnit::getNormalAttack() {
    if (normalAttackIds_.empty()) return nullptr;
    if (normalAttackIndex_ < 0 || normalAttackIndex_ >= static_cast<int>(normalAttackIds_.size()))
        normalAttackIndex_ = 0;
    Skill* skill = getSkill(normalAttackIds_[static_cast<size_t>(normalAttackIndex_)]);
    // Steps on even when the skill is null, so one bad id cannot block the rotation: three attacks
    // go 0, 1, 2, 0.
    normalAttackIndex_ = (normalAttackIndex_ + 1) % static_cast<int>(normalAttackIds_.size());
    return skill;
}

Skill* AIUnit::getSkill(int id) const {
    if (Skill* held = Unit::getSkill(id)) return held;
    std::unique_ptr<Skill> made = Skill::makeSkill(id);
    if (!made) return nullptr;
    // Made on first use and kept like a learned skill.
    auto* self = const_cast<AIUnit*>(this);
    self->addSkill(std::move(made));
    // Looked up again because the move above emptied the local pointer.
    return Unit::getSkill(id);
}

bool AIUnit::isInSkillRange(const Unit* target) const {
    if (!upcomingSkill_ || !target) return false;
    float d = 0.0f;
    if (upcomingSkill_->hasFlag(Skill::FLAG_RANGE_3D)) {
        d = distance(*target);
    } else {
        d = std::fabs(target->getPositionX() - getPositionX());
    }
    const SkillData* data = upcomingSkill_->getData();
    const float lower = data ? data->minRange : 0.0f;
    // Both ends count: with limits 50 and 200, distances 50 and 200 are in range, 49 is not.
    return lower <= d && d <= upcomingSkill_->range();
}

void AIUnit::update(float dt) {
    Unit::update(dt);
    attackCd_ = std::max(attackCd_ - dt, 0.0f);
    beforeTime_ = std::max(beforeTime_ - dt, 0.0f);
    runAwayCooldown_ = std::max(runAwayCooldown_ - dt, 0.0f);
}

}  // namespace zib
