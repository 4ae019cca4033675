#pragma once
// Panel 31: the fishing menu.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the fishing menu; opens as an empty panel.
class FishPanel : public EmptyPanel<FishPanel, 31> {
public:
    static constexpr const char* kName = "FishPanel";
};

}  // namespace zib
