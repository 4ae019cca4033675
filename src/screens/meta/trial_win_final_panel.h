#pragma once
// Panel 44, the victory screen of the final trial level 100
// ("FinalTrialWinPanel.ExportJson"): instead of a pieces strip it pays 5000
// money and 5000 hero experience at every clear. Main thread only.
#include <string>

#include "screens/meta/trial_win_panel.h"

namespace zib {

class TrialWinFinalPanel : public TrialWinPanel {
public:
    static constexpr int kPanelId = 44;
    static constexpr const char* kName = "TrialWinFinalPanel";
    static constexpr int REWARD_MONEY = 5000;
    static constexpr int REWARD_EXP = 5000;

    static TrialWinFinalPanel* create(const std::string& param) {
        return createPanel<TrialWinFinalPanel>(param);
    }
    TrialWinFinalPanel();
    bool init() override;

    void reward() override;
    eng::ui::Widget* getRoot() override;
};

}  // namespace zib
