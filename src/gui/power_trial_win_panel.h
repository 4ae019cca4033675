#pragma once
// Panel 46: the boss rush's victory panel ("PowerTrialWinPanel.ExportJson").
// Built once per won battle, it pays the level's crystals into the magic-
// weapon score and advances the day's progress (the fifth win ends the
// day); "BtnExit" goes back to level 9003. Main thread only.
#include <string>

#include "gui/base_panel.h"

namespace zib {

class PowerTrialWinPanel : public BasePanel {
public:
    static constexpr int kPanelId = 46;
    static constexpr const char* kName = "PowerTrialWinPanel";
    static constexpr const char* LAYOUT = "PowerTrialWinPanel.ExportJson";
    static constexpr int EXIT_LEVEL = 9003;

    static PowerTrialWinPanel* create(const std::string& param) {
        return createPanel<PowerTrialWinPanel>(param);
    }
    PowerTrialWinPanel() { panelId_ = kPanelId; }
    bool init() override;

    // Back to the boss rush's hall; ignored while a loading view is up.
    static void exitHandle();
    int crystals() const { return crystals_; }

private:
    int crystals_ = 0;
};

}  // namespace zib
