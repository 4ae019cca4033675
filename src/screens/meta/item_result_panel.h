#pragma once
// The pop-up listing the items a lottery or a reward produced, shown through
// ActionCaster::castItemResultPanel on the pop-up layer: "TreasureResultPanel"
// with its cells in the scroll view "RewardList", revealed one by one with a
// burst ("baodian_fx") when animated, and the confirm button "BtnSure" that
// closes it. A single item is shown enlarged in the middle with the picture
// "Img1". Its close callback (PopPanel's) hears how it ended. Main thread
// only.
#include <vector>

#include "gui/pop_panel.h"

namespace eng::ui {
class ScrollPane;
}

namespace skel {
class SkeletonNode;
}

namespace zib {

class SimpleSlotUI;

class ItemResultPanel : public PopPanel {
public:
    static constexpr const char* LAYOUT = "TreasureResultPanel.ExportJson";
    static constexpr const char* BURST = "baodian_fx";
    static constexpr const char* BURST_ANIMATION = "baodian";
    // The reveal: cell k of a row of perRow bursts at (perRow x row + col)
    // times this, and shows CELL_DELAY later.
    static constexpr float BURST_STEP = 0.2f;
    static constexpr float CELL_DELAY = 0.15f;
    static constexpr float SINGLE_SCALE = 1.15f;

    // Autoreleased; null when init fails.
    static ItemResultPanel* create() { return createPop<ItemResultPanel>(); }

    // The base's, then the layout and its confirm button.
    void initUI() override;

    // Items as [item id, count] or [item id, count, mark] lists, perRow to a
    // row (2 at least), at least minRows rows. Items without a data row and
    // shorter entries are left out (logged). Without animation every cell
    // and "BtnSure" show at once.
    void showItems(const std::vector<std::vector<int>>& items, int perRow, int minRows,
                   bool animate);

    // What showItems was given, and the cells it made, in order.
    const std::vector<std::vector<int>>& items() const { return items_; }
    const std::vector<SimpleSlotUI*>& cells() const { return cells_; }
    int rows() const { return rows_; }
    eng::ui::ScrollPane* list() const { return list_; }
    eng::ui::Widget* sureButton() const { return sure_; }
    eng::ui::Widget* singlePicture() const { return single_; }
    skel::SkeletonNode* burst() const { return burst_; }

private:
    std::vector<std::vector<int>> items_;
    std::vector<SimpleSlotUI*> cells_;  // children of the list
    int rows_ = 0;
    eng::ui::ScrollPane* list_ = nullptr;
    eng::ui::Widget* sure_ = nullptr;
    eng::ui::Widget* single_ = nullptr;
    skel::SkeletonNode* burst_ = nullptr;  // a child of the list, once made
};

}  // namespace zib
