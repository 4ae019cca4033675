/*
 * Fills a tips layout with one pet skill's name, text and level-up count. The node first builds
 * its layout and the touch that closes it. After that setSkillInfo can be called again for another
 * skill, since it stores the values and overwrites the texts.
 */
#include "screens/hero/pet_skill_tips.h"

#include <string>

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/base_panel.h"
#include "gui/layout_widget.h"

namespace zib {

PetSkillTips* PetSkillTips::create() {
    return eng::createAuto<PetSkillTips>();
}

bool PetSkillTips::init() {
    if (!eng::Node::init()) return false;
    setName("PetSkillTips");
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        ENG_LOGW("pet", "%s cannot be built: the skill tips show nothing", LAYOUT);
        // Still a success: the caller gets a node without a layout, and setSkillInfo checks root_
        // before it touches a text.
        return true;
    }
    addChild(root_);
    if (auto* group = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpPetSkillTips")) {
        group->setTouchEnabled(true);
        group->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (!GameContext::isTouchEventEnd(static_cast<int>(kind))) return;
            Audio::playEffect("BtnClick");
            // Leaving the parent can drop the last reference, which would destroy this node and
            // the running listener with it. The extra reference lasts until the listener returns.
            eng::RefPtr<PetSkillTips> keep(this);
            removeFromParent();
        });
    }
    return true;
}

void PetSkillTips::setSkillInfo(int number, const PetSkill& skill, int slotIndex) {
    number_ = number;
    skill_ = skill;
    slotIndex_ = slotIndex;
    if (!root_) return;
    TemplateReader* reader = TemplateReader::getInstance();
    // The base row is level 1, so base id 300 at level 3 reads row 302.
    const eng::ValueMap& current =
        reader->getTemplateById("SkillData", std::to_string(skill.baseId + skill.level - 1));
    CellReader skills("SkillData");
    if (eng::ui::Text* title = BasePanel::getUIText(root_, "TxtTitle", false, 0))
        title->setString(skills.textOf(current, "name"));
    if (eng::ui::Text* text = BasePanel::getUIText(root_, "TxtSkill", false, 0))
        text->setString(skills.textOf(current, "desc"));
    for (const char* name : {"TxtSkillNow", "TxtSkillNext", "TxtProp_1"})
        BasePanel::txOutline(root_, name, 2);
    const eng::ValueMap& level =
        reader->getTemplateById("PetSkillLevelUpData", std::to_string(skill.level));
    // Slots count from 0 and the columns from 1: slot 0 reads "skill1Level" in the row of the
    // current level. With a count of 4 and a need of 10 the text is "4/10".
    const std::string need = "skill" + std::to_string(slotIndex + 1) + "Level";
    if (eng::ui::Text* count = BasePanel::getUIText(root_, "TxtProp_2", false, 0))
        count->setString(std::to_string(skill.count) + "/" +
                         std::to_string(CellReader("PetSkillLevelUpData").intOf(level, need)));
}

}  // namespace zib
