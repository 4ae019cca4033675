#pragma once
// Panel 12: the chapter screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the chapter screen; opens as an empty panel.
class ChooseChapterPanel : public EmptyPanel<ChooseChapterPanel, 12> {
public:
    static constexpr const char* kName = "ChooseChapterPanel";
};

}  // namespace zib
