#pragma once
// Panel 9: the chivalry quest panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the chivalry quest panel; opens as an empty panel.
class JusticePanel : public EmptyPanel<JusticePanel, 9> {
public:
    static constexpr const char* kName = "JusticePanel";
};

}  // namespace zib
