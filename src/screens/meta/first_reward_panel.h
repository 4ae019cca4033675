#pragma once
// Panel 39: the first top-up reward panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the first top-up reward panel; opens as an empty panel.
class FirstRewardPanel : public EmptyPanel<FirstRewardPanel, 39> {
public:
    static constexpr const char* kName = "FirstRewardPanel";
};

}  // namespace zib
