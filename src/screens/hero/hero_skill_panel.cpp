#include "screens/hero/hero_skill_panel.h"

#include "app/game_context.h"
#include "engine/base/log.h"

namespace zib {

HeroSkillPanel::HeroSkillPanel() {
    GameContext::heroSkillPanel = this;
}

HeroSkillPanel::~HeroSkillPanel() {
    if (GameContext::heroSkillPanel == this) GameContext::heroSkillPanel = nullptr;
}

void HeroSkillPanel::switchSubPanel(eng::Ref* /*sender*/, int index) {
    subPanel_ = index;
    ENG_LOGI("panel", "HeroSkillPanel switchSubPanel %d", index);
}

}  // namespace zib
