#pragma once
// Panel 45: the power-trial panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the power-trial panel; opens as an empty panel.
class PowerTrialPanel : public EmptyPanel<PowerTrialPanel, 45> {
public:
    static constexpr const char* kName = "PowerTrialPanel";
};

}  // namespace zib
