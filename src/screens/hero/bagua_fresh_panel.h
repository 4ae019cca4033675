#pragma once
// Panel 5: the bagua re-roll screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the bagua re-roll screen; opens as an empty panel.
class BaguaFreshPanel : public EmptyPanel<BaguaFreshPanel, 5> {
public:
    static constexpr const char* kName = "BaguaFreshPanel";
};

}  // namespace zib
