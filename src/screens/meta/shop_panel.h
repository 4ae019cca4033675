#pragma once
// Panel 21: the main shop.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the main shop; opens as an empty panel.
class ShopPanel : public EmptyPanel<ShopPanel, 21> {
public:
    static constexpr const char* kName = "ShopPanel";
};

}  // namespace zib
