#pragma once
// The objective of one chivalry quest while its level is played: each kind
// measures one value of the battle when the battle is won, and the quest
// counts how many of its thresholds that value meets, in the order written,
// up to the first one missed. The count goes to the chivalry manager, which
// keeps the level's best. Main thread only.
#include <map>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/value.h"

namespace zib {

struct BattleStatistics;

// What the battle feeds an objective: an amount of damage or a skill id.
struct JusticeQuestData {
    int value = 0;
};

// The measures an objective reads when it ends: the battle's statistics and
// the hero's hit points.
struct JusticeQuestInputs {
    const BattleStatistics* statistics = nullptr;
    int heroHp = 0;
    int heroMaxHp = 0;
};

class JusticeQuest : public eng::Ref {
public:
    // The kinds by the record's "targetType".
    enum Kind {
        TIME = 1,
        SKILL = 2,
        HP = 3,
        MAX_COMBO = 4,
        AVER_DAMAGE = 5,
        HIT_TIME = 6,
        DAMAGE = 7,
        AIR_HIT_DMG = 8,
    };

    // The objective of the kind the record names, autoreleased; null (logged)
    // for an unknown kind.
    static JusticeQuest* create(const eng::ValueMap& record);

    ~JusticeQuest() override = default;

    // Reads "id", "levelId", "targetType" and "targetArg" (thresholds split
    // at "|", every "%" removed); a threshold that is no number is logged and
    // left out.
    virtual bool init(const eng::ValueMap& record);
    // One battle event; only the skill and air-hit kinds keep anything.
    virtual void recordQuest(JusticeQuestData data);
    // Measures the running battle (its world's statistics and hero) and ends
    // as below; with no battle the value is measured from nothing.
    virtual void endQuest();
    // Measures from inputs, counts the thresholds met and reports the count
    // to the chivalry manager.
    void endQuest(const JusticeQuestInputs& inputs);

    int id = 0;
    int levelId = 0;
    int targetType = 0;
    int reached = 0;
    // 1 when higher is better, -1 when lower is.
    int direction = 1;
    int value = 0;
    std::vector<int> thresholds;

protected:
    // Sets direction and value from what the battle measured.
    virtual void measure(const JusticeQuestInputs& inputs) = 0;
};

class JusticeQuestTime : public JusticeQuest {
protected:
    void measure(const JusticeQuestInputs& inputs) override;
};

class JusticeQuestSkill : public JusticeQuest {
public:
    void recordQuest(JusticeQuestData data) override;
    // Skill id -> used.
    std::map<int, bool> usedSkills;

protected:
    void measure(const JusticeQuestInputs& inputs) override;
};

class JusticeQuestHp : public JusticeQuest {
protected:
    void measure(const JusticeQuestInputs& inputs) override;
};

class JusticeQuestMaxCombo : public JusticeQuest {
protected:
    void measure(const JusticeQuestInputs& inputs) override;
};

class JusticeQuestAverDamage : public JusticeQuest {
protected:
    void measure(const JusticeQuestInputs& inputs) override;
};

class JusticeQuestHitTime : public JusticeQuest {
protected:
    void measure(const JusticeQuestInputs& inputs) override;
};

class JusticeQuestDamage : public JusticeQuest {
protected:
    void measure(const JusticeQuestInputs& inputs) override;
};

class JusticeQuestAirHitDmg : public JusticeQuest {
public:
    void recordQuest(JusticeQuestData data) override;

protected:
    void measure(const JusticeQuestInputs& inputs) override;
};

}  // namespace zib
