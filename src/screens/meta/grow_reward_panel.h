#pragma once
// Panel 41: the growth fund panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the growth fund panel; opens as an empty panel.
class GrowRewardPanel : public EmptyPanel<GrowRewardPanel, 41> {
public:
    static constexpr const char* kName = "GrowRewardPanel";
};

}  // namespace zib
