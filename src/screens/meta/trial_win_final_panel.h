#pragma once
// Panel 44: the final trial victory screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the final trial victory screen; opens as an empty panel.
class TrialWinFinalPanel : public EmptyPanel<TrialWinFinalPanel, 44> {
public:
    static constexpr const char* kName = "TrialWinFinalPanel";
};

}  // namespace zib
