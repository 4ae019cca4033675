#pragma once
// Panel 42: the trial hub.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the trial hub; opens as an empty panel.
class TrialSelectPanel : public EmptyPanel<TrialSelectPanel, 42> {
public:
    static constexpr const char* kName = "TrialSelectPanel";
};

}  // namespace zib
