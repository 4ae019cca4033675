#pragma once
// Panel 4: the bagua board screen. While open it is GameContext::baguaPanel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the bagua board screen; opens as an empty panel.
class BaguaPanel : public EmptyPanel<BaguaPanel, 4> {
public:
    static constexpr const char* kName = "BaguaPanel";
    ~BaguaPanel() override;

private:
    friend class BasePanel;
    BaguaPanel();
};

}  // namespace zib
