#pragma once
// Panel 32: the month card panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the month card panel; opens as an empty panel.
class CardGiftPanel : public EmptyPanel<CardGiftPanel, 32> {
public:
    static constexpr const char* kName = "CardGiftPanel";
};

}  // namespace zib
