#pragma once
// Panel 40: the sail reward pack.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the sail reward pack; opens as an empty panel.
class SailRewardPanel : public EmptyPanel<SailRewardPanel, 40> {
public:
    static constexpr const char* kName = "SailRewardPanel";
};

}  // namespace zib
