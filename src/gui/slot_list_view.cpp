/*
 * Lays a list of slots out as a grid inside a scroll view and delays the costly part of each cell.
 * updateList sets the content height, places the cells from the top down, and has updateView point
 * them at their slots with deferred redraws. checkSlotVisible then works out which rows are near
 * the view and calls delayInit on their cells. The scroll listener set in init repeats that last
 * step while the content moves.
 */
#include "gui/slot_list_view.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/log.h"
#include "engine/ui/panel.h"
#include "items/slot.h"

namespace zib {

namespace {

// The cells near the view: from one row above its top to two below its
// bottom.
constexpr int kRowsAbove = 1;
constexpr int kRowsBelow = 2;
constexpr float kScrollTime = 0.01f;

}  // namespace

SlotListView* SlotListView::create(const std::vector<Slot*>& slots, eng::ui::ScrollPane* view,
                                   SlotUI::Callback callback, int rows, int columns, int cellSize,
                                   int hGap, int vGap, int cellType) {
    if (!view) return nullptr;
    auto* list = new (std::nothrow) SlotListView();
    if (!list) return nullptr;
    if (!list->init(slots, view, std::move(callback), rows, columns, cellSize, hGap, vGap,
                    cellType)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool SlotListView::init(const std::vector<Slot*>& slots, eng::ui::ScrollPane* view,
                        SlotUI::Callback callback, int rows, int columns, int cellSize, int hGap,
                        int vGap, int cellType) {
    if (!view) return false;
    // Both are divisors or factors of the layout: rows are counted by dividing by the columns, and
    // cells are scaled to the cell size.
    if (columns < 1 || cellSize < 1) {
        ENG_LOGW("SlotListView", "a grid of %d columns of %d points is refused", columns, cellSize);
        return false;
    }
    view_ = view;
    callback_ = std::move(callback);
    rows_ = std::max(0, rows);
    columns_ = columns;
    // The minimum is fixed here, because updateList overwrites rows_ with the count the list
    // needs.
    minCells_ = rows_ * columns_;
    cellSize_ = cellSize;
    hGap_ = hGap;
    vGap_ = vGap;
    cellType_ = cellType;
    initList(slots);
    view_->setBounceEnabled(true);
    // The listener holds a bare pointer to this list, which is why the destructor has to clear it.
    view_->addEventListener([this](eng::Ref*, eng::ui::ScrollEvent event) {
        if (event == eng::ui::ScrollEvent::Scrolling) checkSlotVisible(false);
    });
    return true;
}

SlotListView::~SlotListView() {
    // The view outlives this list when its panel keeps it: it must not call
    // back into a list that is gone.
    if (view_) view_->addEventListener(nullptr);
}

void SlotListView::initList(const std::vector<Slot*>& slots) {
    updateList(slots, false, false, false);
}

// Scales the cell by height to cellSize_: a cell 100 high in a grid of 80 gets 0.8. The column
// pitch comes from the scaled width, so wide row cells keep their proportions. Positions count
// from the bottom: with a content height of 500 and a pitch of 90, row 0 stands at y 410.
void SlotListView::addSlotUI(int column, int row) {
    SlotUI* cell = SlotUIFactory::makeSlotUI(cellType_, false);
    if (!cell) return;
    cell->setCallback(callback_);
    const float height = cell->contentSize().height;
    const float scale = height > 0 ? static_cast<float>(cellSize_) / height : 1.0f;
    cell->setScale(scale);
    const int columnPitch = static_cast<int>(cell->contentSize().width * scale + hGap_);
    cell->setPosition(static_cast<float>(column * columnPitch),
                      static_cast<float>(contentHeight_ - (row + 1) * rowPitch()));
    view_->addChild(cell);
    // The cell checks touches against this view, so one scrolled out of it does not react.
    cell->setClipNode(view_.get());
    cells_.pushBack(cell);
}

bool SlotListView::updateList(const std::vector<Slot*>& slots, bool first, bool forceWorn,
                              bool jumpToTop) {
    // The new list is held before the old one is let go: a slot in both
    // lists, held by this view alone, must not be freed on the way.
    if (slots != slots_.raw()) slots_ = eng::RefVector<Slot>(slots);
    const int count = static_cast<int>(slots_.size());
    // Rounds up, so a last row that is only partly filled still counts: 7 slots in 3 columns make
    // 3 rows. The cast keeps the division from dropping the fraction.
    rows_ = static_cast<int>(std::ceil(static_cast<double>(count) / columns_));
    const eng::Size viewSize = view_->contentSize();
    // At least as high as the view, so that a short list still hangs from the top edge. Three rows
    // of 90 need 280, but a view 400 high makes it 400.
    contentHeight_ = std::max(rows_ * rowPitch() + 10, static_cast<int>(viewSize.height));
    // Resizing or jumping may report a scroll. The flag makes checkSlotVisible return at once
    // then, so that no cell is built before it has its place and its slot.
    updating_ = true;
    view_->setInnerContainerSize(eng::Size(viewSize.width, static_cast<float>(contentHeight_)));
    needed_ = std::max(minCells_, columns_ * rows_);
    // Runs over the surplus cells as well, since those of a longer earlier list must be hidden.
    const int total = std::max(needed_, static_cast<int>(cells_.size()));
    for (int i = 0; i < total; ++i) {
        if (i >= static_cast<int>(cells_.size())) {
            addSlotUI(i % columns_, i / columns_);
            continue;
        }
        // An existing cell needs only a new y: the content height may have changed, while its
        // column has not.
        SlotUI* cell = cells_[static_cast<size_t>(i)];
        const bool shown = i < needed_;
        cell->setVisible(shown);
        if (shown)
            cell->setPositionY(
                static_cast<float>(contentHeight_ - (i / columns_ + 1) * rowPitch()));
    }
    if (jumpToTop) view_->jumpToTop();
    updating_ = false;
    updateView(first, forceWorn);
    // Forced, because the content may stand where it stood while the cells now show other slots.
    return checkSlotVisible(true);
}

void SlotListView::updateView(bool first, bool forceWorn) {
    const int end = std::min(static_cast<int>(cells_.size()), needed_);
    for (int i = 0; i < end; ++i) {
        Slot* slot = slots_.at(static_cast<size_t>(i));
        // Past the end of the list the cells stand empty: only real slots
        // carry a mark.
        if (first && slot) slot->setMarked(false);
        SlotUI* cell = cells_[static_cast<size_t>(i)];
        if (!cell->isVisible()) break;
        // A cell already on this slot is still marked for a redraw when the slot holds an item, as
        // its count or marks may have changed.
        if (cell->slot() != slot || (slot && slot->getItem()))
            cell->updateSlot(slot, true, forceWorn);
    }
}

bool SlotListView::checkSlotVisible(bool force) {
    if (updating_) return false;
    const eng::Vec2 at = view_->innerContainerPosition();
    // Small moves are ignored. The margin of extra rows above and below covers the distance
    // scrolled between two looks.
    if (!force && std::fabs(at.y - lastPosition_.y) < rowPitch()) return false;
    lastPosition_ = at;
    const int height = static_cast<int>(view_->innerContainerSize().height);
    const int viewHeight = static_cast<int>(view_->contentSize().height);
    const int y = static_cast<int>(at.y);
    // A negative gap could bring the pitch to zero or below, and it is a divisor here.
    const int pitch = std::max(1, rowPitch());
    const int cellCount = static_cast<int>(cells_.size());
    // The content's y is negative while its lower end hangs below the view. With a content of
    // 1000, a view of 300, a pitch of 100, 4 columns and y at -300, the top row is 4, less one is
    // 3, so the first cell is 12. The end is (700 / 100 + 2) x 4, which is 36. At the top the
    // first index turns negative, and the loop clamps it to 0.
    const int first =
        std::min(columns_ * ((height + y - viewHeight) / pitch - kRowsAbove), cellCount);
    const int last = std::min(columns_ * ((height + y) / pitch + kRowsBelow), cellCount);
    for (int i = std::max(first, 0); i < last; ++i) {
        SlotUI* cell = cells_[static_cast<size_t>(i)];
        // Hidden cells are taken to stand at the end of the list, so the first one ends the walk.
        if (!cell->isVisible()) break;
        cell->delayInit();
    }
    return true;
}

SlotUI* SlotListView::jumpToTop() {
    view_->scrollToTop(kScrollTime, false);
    return cells_.front();
}

// Aims to put the cell's lower edge two row pitches above the bottom of the view. With 700 points
// to scroll, a pitch of 100 and a cell at y 500, the percentage is (1 - 300 / 700) x 100, about
// 57. Cells near either end are clamped to 0 or 100. A cell that is not in this list gives null.
SlotUI* SlotListView::jumpToSlotUI(SlotUI* cell) {
    if (!cell || !cells_.contains(cell)) return nullptr;
    const float extra = view_->innerContainerSize().height - view_->contentSize().height;
    float percent = 100;
    if (extra > 0) {
        percent = (1 - (cell->positionY() - 2.0f * rowPitch()) / extra) * 100;
        percent = std::clamp(percent, 0.0f, 100.0f);
    }
    view_->scrollToPercentVertical(percent, kScrollTime, false);
    return cell;
}

// Searches by slot identity, so a slot that no cell points at gives null and leaves the view where
// it is.
SlotUI* SlotListView::jumpToSlotUI(Slot* slot) {
    if (!slot) return nullptr;
    for (SlotUI* cell : cells_)
        if (cell->slot() == slot) return jumpToSlotUI(cell);
    return nullptr;
}

}  // namespace zib
