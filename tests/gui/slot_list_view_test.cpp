// The slot list view: only the rows near the view are built, and a scroll
// builds more only after a whole row; the grid's size and the hidden
// surplus; refills that keep their slots alive and clear marks on real slots
// only; scrolling to a cell.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/scroll_pane.h"
#include "gui/slot_list_view.h"
#include "gui/slot_ui.h"
#include "items/item.h"
#include "support/item_run.h"

namespace {

using zib::Slot;
using zib::SlotListView;
using zib::SlotUI;

constexpr int kCell = 72;
constexpr int kGap = 8;
constexpr int kPitch = kCell + kGap;

class SlotLists : public gui_test::ItemRun {
protected:
    void SetUp() override {
        ItemRun::SetUp();
        view_ = eng::ui::ScrollPane::create();
        view_->setContentSize({400, 400});
        view_->setPosition(100, 40);
        scene()->addChild(view_, 40);
    }
    void TearDown() override {
        for (SlotListView* list : lists_) list->release();
        ItemRun::TearDown();
    }

    static std::vector<Slot*> herbs(int n) {
        std::vector<Slot*> slots;
        for (int i = 0; i < n; ++i) slots.push_back(Slot::create(zib::Item::create(200001)));
        return slots;
    }
    SlotListView* list(const std::vector<Slot*>& slots, int rows, int columns) {
        SlotListView* view = SlotListView::create(slots, view_, nullptr, rows, columns, kCell, kGap,
                                                  kGap, zib::SLOT_UI_NORMAL);
        if (view) {
            view->retain();
            lists_.push_back(view);
        }
        return view;
    }
    static int built(const SlotListView& list) {
        int n = 0;
        for (SlotUI* cell : list.cells()) n += cell->isInited();
        return n;
    }
    static int shown(const SlotListView& list) {
        int n = 0;
        for (SlotUI* cell : list.cells()) n += cell->isVisible();
        return n;
    }

    eng::ui::ScrollPane* view_ = nullptr;
    std::vector<SlotListView*> lists_;
};

TEST_F(SlotLists, TwoHundredSlotsOpenWithOnlyTheRowsNearTheViewBuilt) {
    SlotListView* grid = list(herbs(200), 4, 5);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rows(), 40);
    EXPECT_EQ(grid->cells().size(), 200u);
    EXPECT_EQ(grid->contentHeight(), 40 * kPitch + 10);
    // The top five rows are in view, and two rows below them are built.
    EXPECT_EQ(built(*grid), 35);
    for (size_t i = 0; i < 35; ++i) EXPECT_TRUE(grid->cells()[i]->isInited()) << i;

    // Less than a row of scrolling builds nothing new; a whole row builds
    // one more row.
    const eng::Vec2 top = view_->innerContainerPosition();
    view_->setInnerContainerPosition(top + eng::Vec2(0, kPitch - 1));
    EXPECT_EQ(built(*grid), 35);
    view_->setInnerContainerPosition(top + eng::Vec2(0, kPitch));
    EXPECT_EQ(built(*grid), 40);
    // Rows scrolled past stay built.
    view_->setInnerContainerPosition(top + eng::Vec2(0, 10 * kPitch));
    EXPECT_EQ(built(*grid), 80);
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(grid->cells()[i]->isInited());
}

TEST_F(SlotLists, AnEmptyListShowsItsMinimumAndAShortOneItsRows) {
    SlotListView* empty = list({}, 4, 5);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->cells().size(), 20u);
    EXPECT_EQ(shown(*empty), 20);
    EXPECT_EQ(empty->contentHeight(), 400) << "the view's height when larger";
    for (SlotUI* cell : empty->cells()) {
        ASSERT_TRUE(cell->isInited());
        EXPECT_EQ(cell->lastItemId(), -1) << "drawn as an empty slot";
    }

    // 21 slots in 5 columns: 5 rows, the 21st alone at the start of the 5th.
    std::vector<Slot*> slots = herbs(21);
    empty->updateList(slots, false, false, false);
    EXPECT_EQ(empty->rows(), 5);
    EXPECT_EQ(empty->contentHeight(), 5 * kPitch + 10);
    EXPECT_EQ(empty->neededCells(), 25);
    EXPECT_EQ(shown(*empty), 25);
    SlotUI* last = empty->cells()[20];
    EXPECT_EQ(last->slot(), slots[20]);
    EXPECT_EQ(last->positionX(), 0);
    EXPECT_EQ(last->positionY(), empty->contentHeight() - 5 * kPitch);
    EXPECT_EQ(empty->cells()[21]->slot(), nullptr);
}

TEST_F(SlotLists, AShorterListHidesTheSurplusAndKeepsItsMinimum) {
    SlotListView* grid = list(herbs(30), 4, 5);
    ASSERT_EQ(grid->cells().size(), 30u);
    grid->updateList(herbs(10), false, false, true);
    EXPECT_EQ(grid->cells().size(), 30u) << "cells are never removed";
    EXPECT_EQ(shown(*grid), 20);
    for (size_t i = 20; i < 30; ++i) EXPECT_FALSE(grid->cells()[i]->isVisible());
    for (size_t i = 10; i < 20; ++i) EXPECT_EQ(grid->cells()[i]->slot(), nullptr);
}

TEST_F(SlotLists, ARefillKeepsItsSlotsAliveAndClearsMarksOnRealSlotsOnly) {
    Slot* kept = Slot::create(zib::Item::create(200001));
    SlotListView* grid = list({kept}, 4, 5);
    app().step();  // the list is the slot's only holder now
    ASSERT_EQ(kept->refCount(), 1);
    kept->setMarked(true);
    // The same slot in a new list, with the first flag and fewer slots than
    // the minimum of cells.
    Slot* added = Slot::create(zib::Item::create(200002));
    added->setMarked(true);
    grid->updateList({kept, added}, true, false, false);
    ASSERT_EQ(kept->refCount(), 1) << "held by the new list, let go by the old";
    ASSERT_NE(kept->getItem(), nullptr);
    EXPECT_FALSE(kept->isMarked());
    EXPECT_FALSE(added->isMarked());
    EXPECT_EQ(grid->cells()[0]->slot(), kept);
    EXPECT_EQ(grid->cells()[1]->slot(), added);
}

TEST_F(SlotLists, JumpingToACellBringsItTwoRowsAboveTheBottom) {
    SlotListView* grid = list(herbs(100), 4, 5);
    SlotUI* cell = grid->cells()[52];  // row 10
    EXPECT_EQ(grid->jumpToSlotUI(cell->slot()), cell);
    app().step(3);
    EXPECT_FLOAT_EQ(cell->positionY() + view_->innerContainerPosition().y, 2 * kPitch);
    EXPECT_TRUE(cell->isInited()) << "built when it came into view";
    EXPECT_EQ(grid->jumpToSlotUI(static_cast<Slot*>(nullptr)), nullptr);

    EXPECT_EQ(grid->jumpToTop(), grid->cells()[0]);
    app().step(3);
    EXPECT_FLOAT_EQ(view_->innerContainerPosition().y, 400 - grid->contentHeight());
}

TEST_F(SlotLists, ShortContentScrollsToTheRestAndAGridWithoutCellsHasNoTop) {
    SlotListView* few = list(herbs(3), 1, 5);
    EXPECT_EQ(few->jumpToSlotUI(few->cells()[2]), few->cells()[2]);
    app().step(3);
    EXPECT_EQ(view_->innerContainerPosition().y, 0);
    SlotListView* none = list({}, 0, 5);
    EXPECT_TRUE(none->cells().empty());
    EXPECT_EQ(none->jumpToTop(), nullptr);
    EXPECT_EQ(SlotListView::create({}, nullptr, nullptr, 1, 1, kCell, 0, 0, 0), nullptr);
}

}  // namespace
