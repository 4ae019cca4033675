#pragma once
// Panel 28: the daily gift panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the daily gift panel; opens as an empty panel.
class DailyPanel : public EmptyPanel<DailyPanel, 28> {
public:
    static constexpr const char* kName = "DailyPanel";
};

}  // namespace zib
