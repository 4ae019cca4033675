// The item cells: counts, the redraw of the same item, the strength arrow and
// its shared bob, the worn mark, taps (drift, the list's clip, the owner
// against read-only tips), the rows, the factory's kinds and the reward
// cell with its borrowed slot.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/ui/button.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"
#include "gui/base_tips_ui.h"
#include "gui/item_tips_ui.h"
#include "gui/simple_slot_ui.h"
#include "gui/slot_ui.h"
#include "items/diamond_item.h"
#include "items/item.h"
#include "items/magic_item.h"
#include "support/item_run.h"

namespace {

using zib::Slot;
using zib::SlotUI;

// Above the menu's own widgets, below the tips layer (50).
constexpr int kCellZ = 40;

// Fixture for the cell tests. Its two helpers place a built cell on the scene and compare a sprite
// with a named frame. Tests of deferred building skip cellAt and call SlotUI::create with false
// themselves.
class Cells : public gui_test::ItemRun {
protected:
    // A built cell of the slot on the scene at (x, y), told to the callback.
    SlotUI* cellAt(Slot* slot, float x, float y, SlotUI::Callback callback = nullptr,
                   int back = 2) {
        // The last argument, true, builds the cell at once, so a test can read its label and
        // pictures right away. With false they would not exist until delayInit().
        SlotUI* cell = SlotUI::create(slot, std::move(callback), back, true);
        cell->setPosition(x, y);
        scene()->addChild(cell, kCellZ);
        return cell;
    }
    // A null sprite gives false, so a failed dynamic_cast at the call site shows up as a failed
    // expectation and not as a crash.
    static bool shows(const eng::Sprite* sprite, const std::string& frame) {
        return sprite && sprite->isFrameDisplayed(eng::Engine::get().frames().find(frame));
    }
};

TEST_F(Cells, TheCountShowsAboveOneAndAgainstABarLimit) {
    struct Case {
        const char* what;
        Slot* slot;
        int count;
        bool shown;
        const char* text;
    };
    // Each slot serves two cases, so its count has to be set again for every case before the cell
    // is made.
    Slot* herbs = Slot::create(zib::Item::create(200001));
    Slot* bar = zib::MagicSlot::create(zib::MagicItem::create(401001), 1);
    // Visibility and text are separate checks: a single herb keeps the text "1" on a hidden label,
    // while one of a limit of five is shown as "1/5".
    const Case cases[] = {
        {"one unlimited", herbs, 1, false, "1"},
        {"seven unlimited", herbs, 7, true, "7"},
        {"one of five", bar, 1, true, "1/5"},
        {"five of five", bar, 5, true, "5/5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.slot->setNum(c.count);
        SlotUI* cell = cellAt(c.slot, 100, 100);
        ASSERT_NE(cell->countLabel(), nullptr);
        EXPECT_EQ(cell->countLabel()->isVisible(), c.shown);
        EXPECT_EQ(cell->countLabel()->string(), c.text);
        // The label sits at x 62, ten points in from the right edge of a 72-point cell, whether
        // the text is "7" or "5/5".
        EXPECT_EQ(cell->countLabel()->position(), eng::Vec2(72 - 10, 8));
    }
}

TEST_F(Cells, ARedrawOfTheSameItemKeepsItsPicturesButShowsTheNewCount) {
    Slot* herbs = give(200001, 3);
    SlotUI* cell = cellAt(herbs, 100, 100);
    // A copy of the child list, taken before the redraws. Comparing node pointers with it later
    // tells whether the pictures were kept or made anew, which their number alone would not.
    const std::vector<eng::Node*> pictures = cell->iconHolder()->children();
    ASSERT_EQ(pictures.size(), 2u) << "the back and the icon";
    EXPECT_TRUE(shows(dynamic_cast<eng::Sprite*>(pictures[0]), "Common/ditu2_1.png"));
    herbs->setNum(5);
    // Same item id, new count: the label goes from "3" to "5" while both picture nodes stay the
    // same objects.
    cell->updateSlot(herbs);
    EXPECT_EQ(cell->iconHolder()->children(), pictures);
    EXPECT_EQ(cell->countLabel()->string(), "5");

    // Another item draws anew; an empty slot keeps only the colour-1 back.
    cell->updateSlot(give(200002));
    EXPECT_NE(cell->iconHolder()->children(), pictures);
    cell->updateSlot(nullptr);
    ASSERT_EQ(cell->iconHolder()->childCount(), 1u);
    EXPECT_TRUE(
        shows(dynamic_cast<eng::Sprite*>(cell->iconHolder()->children()[0]), "Common/ditu2_1.png"));
    EXPECT_FALSE(cell->countLabel()->isVisible());
    EXPECT_EQ(cell->lastItemId(), -1);
}

TEST_F(Cells, ADeferredCellWaitsForItsFirstSightAndTakesTheStrengthSwitchThen) {
    Slot* herbs = give(200001, 4);
    SlotUI* cell = SlotUI::create(nullptr, nullptr, 2, false);
    // The switch is static and shared by all cells, so it is on just around updateSlot(). The cell
    // still reports true after the switch goes off, which shows that it took its own copy in that
    // call and not in delayInit().
    SlotUI::showStrenth = true;
    cell->updateSlot(herbs, true, true);
    SlotUI::showStrenth = false;
    EXPECT_FALSE(cell->isInited());
    EXPECT_EQ(cell->iconHolder(), nullptr) << "no pictures before it is seen";
    EXPECT_TRUE(cell->isShowStrength());
    cell->delayInit();
    ASSERT_TRUE(cell->isInited());
    EXPECT_EQ(cell->countLabel()->string(), "4");
    herbs->setNum(6);
    // The second argument defers the redraw even on a cell that is already built. The label stays
    // at "4" until the next delayInit(), which shows "6" and clears the pending mark.
    cell->updateSlot(herbs, true);
    EXPECT_EQ(cell->countLabel()->string(), "4") << "the redraw waits";
    cell->delayInit();
    EXPECT_EQ(cell->countLabel()->string(), "6");
    EXPECT_FALSE(cell->isRefreshPending());
}

TEST_F(Cells, TheArrowShowsForABetterBagEquipmentAndArrowsBobInStep) {
    ASSERT_NE(wear(101001), nullptr);  // quality 2 worn
    // The arrow depends on quality against the worn piece: 3 against 2 shows it, 2 against 2 does
    // not, and the cap's 1 against an empty helmet place, counted as 0, shows it.
    Slot* better = give(101002);       // quality 3
    Slot* another = give(101002);
    Slot* worse = give(101001);
    Slot* cap = give(102001);  // quality 1, no helmet worn
    std::vector<SlotUI*> cells;
    SlotUI::showStrenth = true;
    for (Slot* slot : {better, another, worse, cap}) {
        SlotUI* cell = SlotUI::create(nullptr, nullptr, 2, false);
        cell->updateSlot(slot, true);
        cell->delayInit();
        // The cell is pushed to the list after this line, so size() is still its index and the
        // cells stand at x 100, 180, 260 and 340.
        cell->setPosition(100.0f + 80 * cells.size(), 100);
        scene()->addChild(cell, kCellZ);
        cells.push_back(cell);
    }
    SlotUI::showStrenth = false;
    ASSERT_NE(cells[0]->strengthArrow(), nullptr);
    EXPECT_TRUE(cells[0]->strengthArrow()->isVisible());
    EXPECT_EQ(cells[0]->strengthArrow()->positionX(), 57);
    EXPECT_TRUE(cells[1]->strengthArrow()->isVisible());
    // Both outcomes are accepted, because a cell that never needed an arrow may have no arrow node
    // at all.
    EXPECT_TRUE(cells[2]->strengthArrow() == nullptr || !cells[2]->strengthArrow()->isVisible())
        << "the same quality as worn";
    ASSERT_NE(cells[3]->strengthArrow(), nullptr) << "nothing worn counts as 0";
    EXPECT_TRUE(cells[3]->strengthArrow()->isVisible());

    std::set<float> heights;
    // The heights are compared after every frame, so arrows that bob alike but out of phase would
    // fail. The third cell is left out since it may have no arrow. The set gathers the distinct
    // heights: five, from 18 to 26 in steps of 2.
    for (int frame = 0; frame < 120; ++frame) {
        app().step();
        const float a = cells[0]->strengthArrow()->positionY();
        EXPECT_EQ(cells[1]->strengthArrow()->positionY(), a) << "frame " << frame;
        EXPECT_EQ(cells[3]->strengthArrow()->positionY(), a) << "frame " << frame;
        heights.insert(a);
    }
    EXPECT_EQ(heights, (std::set<float>{18, 20, 22, 24, 26}));

    // Worn now, the better one shows no arrow on its next redraw.
    ASSERT_TRUE(bags()->placeEquip(better));
    // The item in this cell is the same as before, yet the arrow is judged again: quality 3 now
    // meets a worn quality of 3. The bob's schedule must end along with the arrow.
    cells[1]->updateSlot(another);
    EXPECT_FALSE(cells[1]->strengthArrow()->isVisible());
    EXPECT_FALSE(cells[1]->isScheduled(SlotUI::BOB_KEY));
}

TEST_F(Cells, TheWornMarkShowsOnWornSlotsOnly) {
    zib::EquipSlot* worn = wear(101001);
    ASSERT_NE(worn, nullptr);
    SlotUI* wornCell = cellAt(worn, 100, 100);
    EXPECT_EQ(wornCell->wornMark(), nullptr) << "not asked for";
    // The mark appears from this call alone, with no updateSlot() after it.
    wornCell->setEnEquiped(true);
    ASSERT_NE(wornCell->wornMark(), nullptr);
    EXPECT_TRUE(wornCell->wornMark()->isVisible());
    SlotUI* bagCell = cellAt(give(101002), 200, 100);
    bagCell->setEnEquiped(true);
    EXPECT_TRUE(bagCell->wornMark() == nullptr || !bagCell->wornMark()->isVisible());
}

TEST_F(Cells, ATapCallsTheOwnerOrOpensReadOnlyTips) {
    Slot* herbs = give(200001, 2);
    std::vector<SlotUI*> heard;
    SlotUI* owned = cellAt(herbs, 100, 100, [&heard](SlotUI* c) { heard.push_back(c); });
    SlotUI* plain = cellAt(herbs, 300, 100);
    // The middle of the first cell: 100 + 36 on both axes. The second cell is tapped the same way
    // at 300 + 36.
    tapAt(136, 136);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], owned);
    EXPECT_EQ(effects("BtnChoose"), 1u);
    EXPECT_EQ(tipsLayer()->childCount(), 0u);

    tapAt(336, 136);
    auto* tips = dynamic_cast<zib::ItemTipsUI*>(tipsLayer()->getChildByTag(331));
    ASSERT_NE(tips, nullptr) << "no owner: the tips of the slot";
    // These tips hold the very slot of the cell, unlike those of the reward cell, which get a slot
    // of their own.
    EXPECT_EQ(tips->slot(), herbs);
    EXPECT_FALSE(tips->isOwnItem());
    (void)plain;
}

TEST_F(Cells, ADriftATouchOutsideTheClipAndAnEmptyCellAreNoTap) {
    int taps = 0;
    SlotUI* cell = cellAt(give(200001), 100, 100, [&taps](SlotUI*) { ++taps; });
    // A drift of more than 10 points.
    app().touchBegin(0, 136, 136);
    // A frame is run after each touch event, so that press, move and release are handled one by
    // one and the pressed look can be read in between.
    app().step();
    EXPECT_FLOAT_EQ(cell->iconHolder()->scale(), 0.95f) << "pressed";
    // 147 - 136 = 11, one point past the allowed drift. The tap is dropped, but the icon must
    // still return to full scale on release.
    app().touchMove(0, 147, 136);
    app().step();
    app().touchEnd(0, 147, 136);
    app().step();
    EXPECT_EQ(taps, 0);
    EXPECT_FLOAT_EQ(cell->iconHolder()->scale(), 1.0f);
    // A drift of 10 is still a tap.
    app().touchBegin(0, 136, 136);
    app().step();
    app().touchMove(0, 146, 136);
    app().step();
    app().touchEnd(0, 146, 136);
    app().step();
    EXPECT_EQ(taps, 1);

    // Outside the clip node's area the cell claims nothing.
    eng::Node* clip = eng::Node::create();
    // The cell spans 100 to 172 and the clip ends at 150. So (160, 160) is on the cell but outside
    // the clip, while (120, 120) lies in both.
    clip->setContentSize({150, 150});
    scene()->addChild(clip, kCellZ);
    cell->setClipNode(clip);
    tapAt(160, 160);
    EXPECT_EQ(taps, 1);
    tapAt(120, 120);
    EXPECT_EQ(taps, 2);

    // Hidden or empty cells take no tap either.
    cell->setVisible(false);
    tapAt(120, 120);
    cell->setVisible(true);
    // The cell is made visible again first, so the next tap is refused for the missing item and
    // not for being hidden.
    cell->updateSlot(nullptr);
    tapAt(120, 120);
    EXPECT_EQ(taps, 2);
}

TEST_F(Cells, PressingACellClosesTheTipsOpenWithoutAListener) {
    Slot* herbs = give(200001);
    // The callback does nothing but has to be there: without an owner the cell would open tips of
    // its own on a tap.
    cellAt(herbs, 100, 100, [](SlotUI*) {});
    // Embedded tips on the layer leave the touches to the cells.
    ASSERT_NE(zib::ItemTipsUI::open(give(200002), false, nullptr, false, true), nullptr);
    ASSERT_EQ(tipsLayer()->childCount(), 1u);
    app().touchBegin(0, 136, 136);
    app().step();
    // Checked before the finger lifts, since it is the press that closes the tips and not the
    // finished tap.
    EXPECT_EQ(tipsLayer()->childCount(), 0u);
    app().touchEnd(0, 136, 136);
    app().step();
}

TEST_F(Cells, ACellOffTheStageComesBackWithoutItsListener) {
    int taps = 0;
    SlotUI* cell = cellAt(give(200001), 100, 100, [&taps](SlotUI*) { ++taps; });
    EXPECT_TRUE(cell->isTouchEnabled());
    // Removal from the scene drops the parent's reference. This one keeps the cell alive until it
    // is added back.
    eng::RefPtr<SlotUI> keep(cell);
    cell->removeFromParent();
    EXPECT_FALSE(cell->isTouchEnabled());
    scene()->addChild(cell, kCellZ);
    tapAt(136, 136);
    EXPECT_EQ(taps, 0);
    // Adding the cell back does not turn touch on again; it takes this call. The callback itself
    // outlived the removal, so the next tap is counted.
    cell->setTouchEnabled(true);
    tapAt(136, 136);
    EXPECT_EQ(taps, 1);
}

TEST_F(Cells, TheFactoryMakesEachKind) {
    struct Case {
        int type;
        const char* kind;
        int back;
    };
    // The back differs even within one kind: type 0 is a plain cell with back 2, types 1 and 5 are
    // plain with back 4, and the three row kinds use back 1.
    const Case cases[] = {
        {0, "plain", 2}, {1, "plain", 4},  {2, "equip", 1},
        {3, "gem", 1},   {4, "choose", 1}, {5, "plain", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SlotUI* cell = zib::SlotUIFactory::makeSlotUI(c.type, false);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->backType(), c.back);
        EXPECT_EQ(cell->slot(), nullptr);
        EXPECT_FALSE(cell->isInited());
        // "plain" is what remains when none of the three casts succeeds.
        const std::string kind = dynamic_cast<zib::EquipSlotUI*>(cell)       ? "equip"
                                 : dynamic_cast<zib::DiamondSlotUI*>(cell)   ? "gem"
                                 : dynamic_cast<zib::GemUpdateSlotUI*>(cell) ? "choose"
                                                                             : "plain";
        EXPECT_EQ(kind, c.kind);
    }
}

TEST_F(Cells, RowsShowTheItemAndHideWhenEmpty) {
    zib::EquipSlot* worn = wear(101002);
    ASSERT_NE(worn, nullptr);
    auto* row = zib::EquipSlotUI::create(worn, nullptr, 1, true);
    ASSERT_NE(row->layout(), nullptr);
    EXPECT_EQ(row->contentSize(), eng::Size(245, 80));
    EXPECT_EQ(row->nameText()->string(), "Wolf Fang Blade");
    EXPECT_EQ(row->nameText()->textColor(), zib::Item::getColor4B(3));
    EXPECT_EQ(row->secondText()->string(), "3");
    ASSERT_NE(row->wornMark(), nullptr) << "rows of worn equipment show the mark";
    EXPECT_TRUE(row->wornMark()->isVisible());
    row->toggleSelected();
    EXPECT_TRUE(row->selectedMark()->isVisible());
    // An emptied row hides itself, whereas a plain cell stays in view and draws its empty back.
    row->updateSlot(nullptr);
    EXPECT_FALSE(row->isVisible());

    // The gem is made with 11 as its second value. The choose row prints it as "Level: 11", the
    // gem row as a bare "11".
    Slot* gem = slotIn(bags()->bag(zib::BAG_DIAMOND), zib::DiamondItem::create(302001, 11, 0));
    auto* choose = zib::GemUpdateSlotUI::create(gem, nullptr, 1, true);
    EXPECT_EQ(choose->contentSize(), eng::Size(300, 80));
    EXPECT_EQ(choose->secondText()->string(), "Level: 11");
    ASSERT_NE(choose->chooseButton(), nullptr);
    // The button takes no touches itself; its picture follows toggleSelected() on the row, back
    // and forth.
    EXPECT_FALSE(choose->chooseButton()->isTouchEnabled());
    choose->toggleSelected();
    EXPECT_EQ(choose->chooseButton()->rendererNormal()->pictureName(), "yixuanze.png");
    choose->toggleSelected();
    EXPECT_EQ(choose->chooseButton()->rendererNormal()->pictureName(), "choose.png");
    auto* gemRow = zib::DiamondSlotUI::create(gem, nullptr, 1, true);
    EXPECT_EQ(gemRow->secondText()->string(), "11");
}

// ---- The reward cell ------------------------------------------------------------

TEST_F(Cells, ARewardCellNeedsADataRowAndFallsBackToIcon23) {
    // create() returns null for an id it cannot build, so callers have to check the result before
    // using the cell.
    EXPECT_EQ(zib::SimpleSlotUI::create(999999, 1, 2, 0), nullptr);
    EXPECT_EQ(zib::SimpleSlotUI::create(500001, 1, 2, 0), nullptr) << "fish are never built";
    zib::SimpleSlotUI* herb = zib::SimpleSlotUI::create(200001, 3, 2, 0);
    ASSERT_NE(herb, nullptr);
    EXPECT_EQ(herb->contentSize(), eng::Size(73, 73));
    EXPECT_EQ(herb->iconButton()->rendererNormal()->pictureName(), "Icon/200001.png");
    EXPECT_EQ(herb->countText()->string(), "3");
    EXPECT_EQ(herb->getBackPath(), "Common/ditu2_1.png");
    EXPECT_TRUE(herb->background()->isVisible());
    EXPECT_EQ(herb->rowId(), 200001);

    // The third argument picks the back: 2 gave a path above, while 0 gives an empty path and a
    // hidden background. The background node exists in both cases.
    zib::SimpleSlotUI* journal = zib::SimpleSlotUI::create(200008, 1, 0, 0);
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->iconButton()->rendererNormal()->pictureName(), "Icon/23.png");
    EXPECT_EQ(journal->countText()->string(), "") << "one shows no count";
    EXPECT_EQ(journal->getBackPath(), "");
    EXPECT_FALSE(journal->background()->isVisible());

    // On an existing cell an unknown id is no failure: the cell hides and its row id falls to 0.
    journal->updateData(999999, 1);
    EXPECT_FALSE(journal->isVisible());
    EXPECT_EQ(journal->rowId(), 0);
}

TEST_F(Cells, ARewardCellsTipsBorrowTheBagItemAndLetTheirSlotGoOnEveryClose) {
    Slot* owned = give(200001, 4);
    zib::Item* item = owned->getItem();
    // Without this frame the pending release could fall between two readings of the count and
    // upset the comparisons below.
    app().step();  // the new item's autorelease
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "confirmed");
        zib::SimpleSlotUI* cell = zib::SimpleSlotUI::create(200001, 4, 2, owned->getSlotId());
        cell->setPosition(200, 200);
        scene()->addChild(cell, kCellZ);
        // Read after the cell is on the scene and before the tap, so the one extra reference seen
        // later belongs to the tips' slot.
        const int itemRefs = item->refCount();
        tapOn(cell);
        auto* tips = dynamic_cast<zib::BaseTipsUI*>(tipsLayer()->getChildByTag(331));
        ASSERT_NE(tips, nullptr);
        EXPECT_NE(tips->slot(), owned) << "a slot of its own";
        EXPECT_EQ(tips->slot()->getItem(), item) << "the bag's item, shared";
        EXPECT_EQ(item->refCount(), itemRefs + 1);
        tips->close(cancel);
        // The tips' slot is let go over the following frames, so the count is read after they have
        // run. From here on the tips pointer must not be used.
        app().step(2);
        EXPECT_EQ(item->refCount(), itemRefs) << "the tips' slot is gone";
        EXPECT_EQ(owned->getItem(), item) << "the bag keeps its item";
        // The next round puts its cell at the same point, so the old one has to leave or it could
        // take the tap.
        cell->removeFromParent();
    }
    // A cell naming no bag slot shows a copy made for the tips.
    zib::SimpleSlotUI* reward = zib::SimpleSlotUI::create(101002, 1, 2, 0);
    reward->setPosition(200, 200);
    scene()->addChild(reward, kCellZ);
    tapOn(reward);
    auto* tips = dynamic_cast<zib::BaseTipsUI*>(tipsLayer()->getChildByTag(331));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->itemId(), 101002);
    EXPECT_EQ(bags()->getItemNum(101002), 0) << "nothing was given";
}

}  // namespace
