#pragma once
// Panel 43, the defeat screen of the final trial level 100
// ("FinalTrialFailPanel.ExportJson"): as the other trial levels' defeat,
// but a revival starts level 100 again from its beginning. Main thread
// only.
#include <string>

#include "screens/meta/trial_fail_panel.h"

namespace zib {

class TrialFailFinalPanel : public TrialFailPanel {
public:
    static constexpr int kPanelId = 43;
    static constexpr const char* kName = "TrialFailFinalPanel";

    static TrialFailFinalPanel* create(const std::string& param) {
        return createPanel<TrialFailFinalPanel>(param);
    }
    TrialFailFinalPanel();
    bool init() override;

    // One trial time, spent only once level 100 was entered again.
    bool revive() override;
    eng::ui::Widget* getRoot() override;
};

}  // namespace zib
