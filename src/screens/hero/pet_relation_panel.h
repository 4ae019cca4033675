#pragma once
// Panel 26: the pet formation screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the pet formation screen; opens as an empty panel.
class PetRelationPanel : public EmptyPanel<PetRelationPanel, 26> {
public:
    static constexpr const char* kName = "PetRelationPanel";
};

}  // namespace zib
