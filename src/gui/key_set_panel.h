#pragma once
// Panel 33: the control layout settings.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the control layout settings; opens as an empty panel.
class KeySetPanel : public EmptyPanel<KeySetPanel, 33> {
public:
    static constexpr const char* kName = "KeySetPanel";
};

}  // namespace zib
