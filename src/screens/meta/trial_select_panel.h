#pragma once
// Panel 42, the trial hub's choice ("TrialSelect.ExportJson"): "Btn_1".."Btn_3"
// start the trial guides 1701, 1801 and 1901, "Btn_4" closes. Frameless: it
// closes by leaving its parent. Main thread only.
#include <string>

#include "gui/base_panel.h"

namespace zib {

class TrialSelectPanel : public BasePanel {
public:
    static constexpr int kPanelId = 42;
    static constexpr const char* kName = "TrialSelectPanel";
    static constexpr const char* LAYOUT = "TrialSelect.ExportJson";
    static constexpr int GUIDES[3] = {1701, 1801, 1901};

    static TrialSelectPanel* create(const std::string& param) {
        return createPanel<TrialSelectPanel>(param);
    }
    TrialSelectPanel();
    bool init() override;
};

}  // namespace zib
