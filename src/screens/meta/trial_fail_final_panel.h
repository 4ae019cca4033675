#pragma once
// Panel 43: the final trial failure screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the final trial failure screen; opens as an empty panel.
class TrialFailFinalPanel : public EmptyPanel<TrialFailFinalPanel, 43> {
public:
    static constexpr const char* kName = "TrialFailFinalPanel";
};

}  // namespace zib
