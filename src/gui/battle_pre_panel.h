#pragma once
// Panel 10: the battle entry panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the battle entry panel; opens as an empty panel.
class BattlePrePanel : public EmptyPanel<BattlePrePanel, 10> {
public:
    static constexpr const char* kName = "BattlePrePanel";
};

}  // namespace zib
