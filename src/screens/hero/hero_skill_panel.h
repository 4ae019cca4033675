#pragma once
// Panel 2: the hero skill screen. While open it is GameContext::heroSkillPanel.
#include "gui/empty_panel.h"

namespace eng {
class Ref;
}

namespace zib {

// not built yet: the hero skill screen; opens as an empty panel.
class HeroSkillPanel : public EmptyPanel<HeroSkillPanel, 2> {
public:
    static constexpr const char* kName = "HeroSkillPanel";
    ~HeroSkillPanel() override;

    // Shows sub-panel index and hides the others (sender may be null).
    // not built yet: the sub-panels; meanwhile the index is kept and logged.
    void switchSubPanel(eng::Ref* sender, int index);
    int currentSubPanel() const { return subPanel_; }

private:
    friend class BasePanel;
    HeroSkillPanel();
    int subPanel_ = 0;
};

}  // namespace zib
