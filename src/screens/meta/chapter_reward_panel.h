#pragma once
// Panel 14: the chapter rewards.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the chapter rewards; opens as an empty panel.
class ChapterRewardPanel : public EmptyPanel<ChapterRewardPanel, 14> {
public:
    static constexpr const char* kName = "ChapterRewardPanel";
};

}  // namespace zib
