#pragma once
// Panel 1: the hero attribute screen. While open it is GameContext::heroPropPanel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the hero attribute screen; opens as an empty panel.
class HeroPropPanel : public EmptyPanel<HeroPropPanel, 1> {
public:
    static constexpr const char* kName = "HeroPropPanel";
    ~HeroPropPanel() override;

    // A guide step's equipment first: the first bag equipment of the id
    // moves to the front of the list, which scrolls to the top and stays.
    // not built yet: the equipment list; meanwhile logged
    // "guideSort <itemId>".
    void guideSort(int itemId);

private:
    friend class BasePanel;
    HeroPropPanel();
};

}  // namespace zib
