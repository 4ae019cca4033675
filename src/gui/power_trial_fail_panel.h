#pragma once
// Panel 47: the boss rush's defeat panel ("PowerTrialFailPanel.ExportJson"),
// opened by the registry or made by the battle result in place of the
// revive offer: "BtnRevive" challenges the same level again at no cost,
// "BtnExit" goes back to level 9003. Main thread only.
#include <string>

#include "gui/base_panel.h"

namespace zib {

class PowerTrialFailPanel : public BasePanel {
public:
    static constexpr int kPanelId = 47;
    static constexpr const char* kName = "PowerTrialFailPanel";
    static constexpr const char* LAYOUT = "PowerTrialFailPanel.ExportJson";

    static PowerTrialFailPanel* create(const std::string& param) {
        return createPanel<PowerTrialFailPanel>(param);
    }
    PowerTrialFailPanel() { panelId_ = kPanelId; }
    bool init() override;
};

}  // namespace zib
