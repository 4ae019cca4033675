#pragma once
// Panel 22: the settings screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the settings screen; opens as an empty panel.
class SetPanel : public EmptyPanel<SetPanel, 22> {
public:
    static constexpr const char* kName = "SetPanel";
};

}  // namespace zib
