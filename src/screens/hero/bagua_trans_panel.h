#pragma once
// Panel 6: the bagua transfer screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the bagua transfer screen; opens as an empty panel.
class BaguaTransPanel : public EmptyPanel<BaguaTransPanel, 6> {
public:
    static constexpr const char* kName = "BaguaTransPanel";
};

}  // namespace zib
