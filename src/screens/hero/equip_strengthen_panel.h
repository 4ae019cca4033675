#pragma once
// Panel 17: the equipment strengthening screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the equipment strengthening screen; opens as an empty panel.
class EquipStrengthenPanel : public EmptyPanel<EquipStrengthenPanel, 17> {
public:
    static constexpr const char* kName = "EquipStrengthenPanel";
};

}  // namespace zib
