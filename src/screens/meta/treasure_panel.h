#pragma once
// Panel 18: the treasure lottery.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the treasure lottery; opens as an empty panel.
class TreasurePanel : public EmptyPanel<TreasurePanel, 18> {
public:
    static constexpr const char* kName = "TreasurePanel";
};

}  // namespace zib
