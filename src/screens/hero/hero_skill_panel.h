#pragma once
// Panel 2: the hero skill screen. While open it is GameContext::heroSkillPanel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the hero skill screen; opens as an empty panel.
class HeroSkillPanel : public EmptyPanel<HeroSkillPanel, 2> {
public:
    static constexpr const char* kName = "HeroSkillPanel";
    ~HeroSkillPanel() override;

private:
    friend class BasePanel;
    HeroSkillPanel();
};

}  // namespace zib
