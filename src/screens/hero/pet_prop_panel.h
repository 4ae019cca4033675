#pragma once
// Panel 3: the pet list screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the pet list screen; opens as an empty panel.
class PetPropPanel : public EmptyPanel<PetPropPanel, 3> {
public:
    static constexpr const char* kName = "PetPropPanel";
};

}  // namespace zib
