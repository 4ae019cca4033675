#pragma once
// Panel 7: the forge screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the forge screen; opens as an empty panel.
class ForgePanel : public EmptyPanel<ForgePanel, 7> {
public:
    static constexpr const char* kName = "ForgePanel";
};

}  // namespace zib
