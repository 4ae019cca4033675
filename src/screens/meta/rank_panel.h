#pragma once
// Panel 20: the leaderboard.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the leaderboard; opens as an empty panel.
class RankPanel : public EmptyPanel<RankPanel, 20> {
public:
    static constexpr const char* kName = "RankPanel";
};

}  // namespace zib
