#pragma once
// Panel 48: the advert gift panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the advert gift panel; opens as an empty panel.
class ADGiftPanel : public EmptyPanel<ADGiftPanel, 48> {
public:
    static constexpr const char* kName = "ADGiftPanel";
};

}  // namespace zib
