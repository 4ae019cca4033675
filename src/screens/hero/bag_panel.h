#pragma once
// Panel 15: the bag screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the bag screen; opens as an empty panel.
class BagPanel : public EmptyPanel<BagPanel, 15> {
public:
    static constexpr const char* kName = "BagPanel";
};

}  // namespace zib
