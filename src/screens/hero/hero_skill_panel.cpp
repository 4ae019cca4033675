#include "screens/hero/hero_skill_panel.h"

#include "app/game_context.h"

namespace zib {

HeroSkillPanel::HeroSkillPanel() {
    GameContext::heroSkillPanel = this;
}

HeroSkillPanel::~HeroSkillPanel() {
    if (GameContext::heroSkillPanel == this) GameContext::heroSkillPanel = nullptr;
}

}  // namespace zib
