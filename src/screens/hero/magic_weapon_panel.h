#pragma once
// Panel 38: the magic-weapon screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the magic-weapon screen; opens as an empty panel.
class MagicWeaponPanel : public EmptyPanel<MagicWeaponPanel, 38> {
public:
    static constexpr const char* kName = "MagicWeaponPanel";
};

}  // namespace zib
