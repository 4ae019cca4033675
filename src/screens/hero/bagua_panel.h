#pragma once
// Panel 4: the bagua board screen. While open it is GameContext::baguaPanel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the bagua board screen; opens as an empty panel.
class BaguaPanel : public EmptyPanel<BaguaPanel, 4> {
public:
    static constexpr const char* kName = "BaguaPanel";
    ~BaguaPanel() override;

    // A guide step's piece first: the first bag piece of the id moves to the
    // front of the list, which scrolls to the top.
    // not built yet: the piece list; meanwhile logged "guideSort <itemId>".
    void guideSort(int itemId);

private:
    friend class BasePanel;
    BaguaPanel();
};

}  // namespace zib
