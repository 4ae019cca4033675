#pragma once
// Panel 34: the trial failure screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the trial failure screen; opens as an empty panel.
class TrialFailPanel : public EmptyPanel<TrialFailPanel, 34> {
public:
    static constexpr const char* kName = "TrialFailPanel";
};

}  // namespace zib
