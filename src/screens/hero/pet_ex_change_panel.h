#pragma once
// Panel 29: the pet shop.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the pet shop; opens as an empty panel.
class PetExChangePanel : public EmptyPanel<PetExChangePanel, 29> {
public:
    static constexpr const char* kName = "PetExChangePanel";
};

}  // namespace zib
