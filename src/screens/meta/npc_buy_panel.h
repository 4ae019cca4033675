#pragma once
// Panel 13: the NPC buff lottery.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the NPC buff lottery; opens as an empty panel.
class NpcBuyPanel : public EmptyPanel<NpcBuyPanel, 13> {
public:
    static constexpr const char* kName = "NpcBuyPanel";
};

}  // namespace zib
