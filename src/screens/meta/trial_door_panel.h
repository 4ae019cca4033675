#pragma once
// Panel 37: the trial door.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the trial door; opens as an empty panel.
class TrialDoorPanel : public EmptyPanel<TrialDoorPanel, 37> {
public:
    static constexpr const char* kName = "TrialDoorPanel";
};

}  // namespace zib
