#pragma once
// Panel 16: the mystery shop.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the mystery shop; opens as an empty panel.
class MysteryShop : public EmptyPanel<MysteryShop, 16> {
public:
    static constexpr const char* kName = "MysteryShop";
};

}  // namespace zib
