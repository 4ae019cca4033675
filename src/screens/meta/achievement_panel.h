#pragma once
// Panel 19: the achievement panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the achievement panel; opens as an empty panel.
class AchievementPanel : public EmptyPanel<AchievementPanel, 19> {
public:
    static constexpr const char* kName = "AchievementPanel";
};

}  // namespace zib
