#pragma once
// Panel 47: the power-trial failure panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the power-trial failure panel; opens as an empty panel.
class PowerTrialFailPanel : public EmptyPanel<PowerTrialFailPanel, 47> {
public:
    static constexpr const char* kName = "PowerTrialFailPanel";
};

}  // namespace zib
