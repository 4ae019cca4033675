#pragma once
// Panel 8: the six-paths tower.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the six-paths tower; opens as an empty panel that keeps the
// value it is given back from a battle.
class LunHuiPanel : public EmptyPanel<LunHuiPanel, 8> {
public:
    static constexpr const char* kName = "LunHuiPanel";

    // Keeps the value for the end-of-battle refresh of the view.
    void backFromBattleScene(int value) { battleValue_ = value; }
    int battleValue() const { return battleValue_; }

private:
    int battleValue_ = 0;
};

}  // namespace zib
