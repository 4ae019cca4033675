#pragma once
// A grid of item cells in a panel's vertical scroll view, one cell per slot
// of a list, built only where it is seen: cells are made bare, and only the
// rows from one above the top of the view to two below its bottom get their
// pictures; a scroll looks again once the content moved by a whole row.
// Redraws of a refill wait until a cell comes near the view. Cells are never
// removed: a shorter list hides the surplus, a longer one adds cells.
//
// The view holds its slots and the scroll view while it exists; the owning
// panel retains it and releases it when it closes. Main thread only.
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/ref_containers.h"
#include "engine/ui/scroll_pane.h"
#include "gui/slot_ui.h"

namespace zib {

class Slot;

class SlotListView : public eng::Ref {
public:
    // Autoreleased (the owner retains it); null without a scroll view.
    static SlotListView* create(const std::vector<Slot*>& slots, eng::ui::ScrollPane* view,
                                SlotUI::Callback callback, int rows, int columns, int cellSize,
                                int hGap, int vGap, int cellType);
    bool init(const std::vector<Slot*>& slots, eng::ui::ScrollPane* view, SlotUI::Callback callback,
              int rows, int columns, int cellSize, int hGap, int vGap, int cellType);
    ~SlotListView() override;

    // A refill without flags.
    void initList(const std::vector<Slot*>& slots);
    // Shows the list: cells made or hidden, placed, pointed at their slots
    // (first clears the slots' marks, forceWorn shows the worn mark), and
    // those near the view built. Answers whether that check ran.
    bool updateList(const std::vector<Slot*>& slots, bool first, bool forceWorn, bool jumpToTop);
    // Points the cells at the slots (the redraws wait).
    void updateView(bool first, bool forceWorn);
    // Builds or redraws the cells near the view; unless forced, only after
    // the content moved by a row since the last look. Answers whether it
    // looked.
    bool checkSlotVisible(bool force);
    // Scrolls to the top in 0.01 s; the first cell, or null.
    SlotUI* jumpToTop();
    // Scrolls so that the cell (or the cell showing the slot) is in view;
    // that cell, or null.
    SlotUI* jumpToSlotUI(SlotUI* cell);
    SlotUI* jumpToSlotUI(Slot* slot);
    // Makes and places one bare cell.
    void addSlotUI(int column, int row);

    const std::vector<SlotUI*>& cells() const { return cells_.raw(); }
    const std::vector<Slot*>& slots() const { return slots_.raw(); }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int rowPitch() const { return cellSize_ + vGap_; }
    int contentHeight() const { return contentHeight_; }
    // Cells shown: the larger of the minimum and a full grid of the list.
    int neededCells() const { return needed_; }
    eng::ui::ScrollPane* scrollView() const { return view_.get(); }

private:
    SlotListView() = default;

    eng::RefVector<Slot> slots_;
    eng::RefVector<SlotUI> cells_;  // children of the scroll view's content
    eng::RefPtr<eng::ui::ScrollPane> view_;
    SlotUI::Callback callback_;
    int rows_ = 0;
    int columns_ = 1;
    int minCells_ = 0;
    int cellSize_ = 0;
    int hGap_ = 0;
    int vGap_ = 0;
    int contentHeight_ = 0;
    int needed_ = 0;
    eng::Vec2 lastPosition_;
    bool updating_ = false;
    int cellType_ = SLOT_UI_NORMAL;
};

}  // namespace zib
