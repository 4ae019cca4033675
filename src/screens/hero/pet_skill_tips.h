#pragma once
// The tips of one pet skill ("PetSkillTips.ExportJson"): its "SkillData" name
// and text at its level, and its count against what the next level of that
// skill slot needs ("PetSkillLevelUpData"). A touch on "GrpPetSkillTips"
// closes it. Main thread only.
#include "engine/core/node.h"

namespace eng::ui {
class Widget;
}

namespace zib {

// A pet's skill: the base id of its "SkillData" rows (level l is row base +
// l - 1), the count it has gathered and its level.
struct PetSkill {
    int baseId = 0;
    int count = 0;
    int level = 1;
};

class PetSkillTips : public eng::Node {
public:
    static constexpr const char* LAYOUT = "PetSkillTips.ExportJson";

    static PetSkillTips* create();
    bool init() override;

    void setSkillInfo(int number, const PetSkill& skill, int slotIndex);

    eng::ui::Widget* root() const { return root_; }
    const PetSkill& skill() const { return skill_; }
    int number() const { return number_; }
    int slotIndex() const { return slotIndex_; }

private:
    eng::ui::Widget* root_ = nullptr;
    PetSkill skill_;
    int number_ = 0;
    int slotIndex_ = 0;
};

}  // namespace zib
