#pragma once
// Panel 24: the victory panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the victory panel; opens as an empty panel.
class WinPanel : public EmptyPanel<WinPanel, 24> {
public:
    static constexpr const char* kName = "WinPanel";
};

}  // namespace zib
