#pragma once
// Panel 46: the power-trial victory panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the power-trial victory panel; opens as an empty panel.
class PowerTrialWinPanel : public EmptyPanel<PowerTrialWinPanel, 46> {
public:
    static constexpr const char* kName = "PowerTrialWinPanel";
};

}  // namespace zib
