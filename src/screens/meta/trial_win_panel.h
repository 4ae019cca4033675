#pragma once
// Panel 35: the trial victory screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the trial victory screen; opens as an empty panel.
class TrialWinPanel : public EmptyPanel<TrialWinPanel, 35> {
public:
    static constexpr const char* kName = "TrialWinPanel";
};

}  // namespace zib
