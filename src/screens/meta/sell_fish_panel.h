#pragma once
// Panel 30: the fish selling screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the fish selling screen; opens as an empty panel.
class SellFishPanel : public EmptyPanel<SellFishPanel, 30> {
public:
    static constexpr const char* kName = "SellFishPanel";
};

}  // namespace zib
