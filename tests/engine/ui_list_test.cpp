// List panes: items inserted and removed at an index, layout with margins
// and gravity, selection events, and the pane-content rules.
#include <gtest/gtest.h>

#include "engine/base/autorelease.h"
#include "engine/ui/button.h"
#include "engine/ui/list_pane.h"
#include "engine/ui/lookup.h"
#include "engine/ui/panel.h"
#include "support/ui_stage.h"

namespace {

using namespace eng::ui;
using eng::Size;
using eng::Vec2;

// Drives list panes through their item calls, the general child calls and injected touches, then
// compares item order, positions, log lines and reported events. Most tests build a 300x200 list
// with list() and fill it with 100x30 panels from item(), so the expected coordinates follow from
// those sizes. The selection listener writes into the fixture's shared record, which tests clear
// between touches when they check more than one.
class UiListTest : public ui_stage::Stage {
protected:
    // A 300x200 vertical list at (0, 0).
    ListPane* list() {
        ListPane* l = ListPane::create();
        l->setName("List");
        l->setContentSize({300, 200});
        scene->addChild(l);
        // The index is read while the event is being reported, so a record such as "list:0@1"
        // shows the event kind and the item selected at that moment.
        l->addSelectionListener([this](eng::Ref* sender, ListEvent e) {
            auto* lp = static_cast<ListPane*>(sender);
            rec.add("list:" + std::to_string(static_cast<int>(e)) + "@" +
                    std::to_string(lp->currentSelectedIndex()));
        });
        return l;
    }
    // A 100x30 panel item (anchor (0, 0)).
    Panel* item(const std::string& name) {
        Panel* p = Panel::create();
        p->setName(name);
        p->setContentSize({100, 30});
        return p;
    }
    // Names are joined without a separator, so tests that compare the order use one letter per
    // item.
    static std::string names(const ListPane* l) {
        std::string out;
        for (eng::Node* n : l->children()) out += n->name();
        return out;
    }
};

TEST_F(UiListTest, ItemsAreInsertedAndRemovedAtAnIndex) {
    ListPane* l = list();
    l->setItemsMargin(5);
    l->setGravity(ListGravity::Left);
    // The steps run in order on one list, and each starts from the result of the one before. An
    // insert index out of range is moved to the nearest end, so 99 appends and -3 prepends, while
    // removing a bad index changes nothing and logs a line.
    const struct {
        const char* what;
        std::function<void()> op;
        const char* order;
    } steps[] = {
        {"push A", [&] { l->pushBackCustomItem(item("A")); }, "A"},
        {"push B", [&] { l->pushBackCustomItem(item("B")); }, "AB"},
        {"insert C at 0", [&] { l->insertCustomItem(item("C"), 0); }, "CAB"},
        {"insert D at 2", [&] { l->insertCustomItem(item("D"), 2); }, "CADB"},
        {"insert E past the end", [&] { l->insertCustomItem(item("E"), 99); }, "CADBE"},
        {"insert F before the start", [&] { l->insertCustomItem(item("F"), -3); }, "FCADBE"},
        {"remove 2", [&] { l->removeItem(2); }, "FCDBE"},
        {"remove a bad index", [&] { l->removeItem(9); }, "FCDBE"},
        {"remove the last", [&] { l->removeLastItem(); }, "FCDB"},
        {"remove by removeFromParent", [&] { l->getItem(0)->removeFromParent(); }, "CDB"},
        {"remove through the pane", [&] { l->removeChild(l->getItem(1)); }, "CB"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.op();
        EXPECT_EQ(names(l), s.order);
        // One letter per item makes the length of the order string the expected item count.
        ASSERT_EQ(l->itemCount(), std::string(s.order).size());
        // Laid out top down: 30 high with 5 between, the top at the view's top.
        const float n = static_cast<float>(l->itemCount());
        // With two items the height is 2 * 30 + 5 = 65, which puts them at y 35 and 0. The formula
        // needs at least one item, since it would give -5 for none; no step here empties the list.
        EXPECT_EQ(l->innerContainerSize(), Size(300, n * 30 + (n - 1) * 5));
        for (size_t i = 0; i < l->itemCount(); ++i) {
            EXPECT_EQ(l->getItem(static_cast<long>(i))->position(),
                      Vec2(0, l->innerContainerSize().height - 30 - 35 * static_cast<float>(i)));
            EXPECT_EQ(l->indexOf(l->getItem(static_cast<long>(i))), static_cast<long>(i));
        }
    }
    EXPECT_EQ(app.countLog("no item 9"), 1u);
    EXPECT_EQ(l->getItem(-1), nullptr);
    EXPECT_EQ(l->getItem(2), nullptr);
    EXPECT_EQ(l->indexOf(nullptr), -1);
    EXPECT_EQ(l->indexOf(scene), -1);
}

TEST_F(UiListTest, RemovingAllItemsReleasesOnlyWhatTheListHeld) {
    ListPane* l = list();
    Panel* kept = nullptr;
    eng::RefPtr<Panel> hold;
    {
        // Made in a scope of their own, the items are held by the list only
        // (and "Kept" by the test).
        eng::AutoreleaseScope scope;
        // Both items are created inside the scope so that its end drops their autorelease
        // references. That leaves "Gone" held by the list alone, and "Kept" by the list and by
        // hold, which is declared outside and outlives the scope.
        kept = item("Kept");
        hold = kept;
        l->pushBackCustomItem(kept);
        l->pushBackCustomItem(item("Gone"));
    }
    // Taken after the scope has ended, so a drop in the count comes from removeAllItems and not
    // from the autorelease scope.
    const int64_t before = eng::Ref::liveCount();
    l->removeAllItems();
    EXPECT_EQ(kept->refCount(), 1);
    EXPECT_EQ(l->itemCount(), 0u);
    EXPECT_EQ(l->innerContainerSize(), Size(300, 0));  // an empty list is 0 high
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_LT(eng::Ref::liveCount(), before);  // "Gone" and its parts died
    // The retained item is whole and can be listed again.
    l->pushBackCustomItem(kept);
    EXPECT_EQ(names(l), "Kept");
    l->removeAllChildren();
    EXPECT_EQ(l->itemCount(), 0u);
}

TEST_F(UiListTest, PaneContentIsTheItems) {
    ListPane* l = list();
    Panel* a = item("A");
    a->setTag(10);
    l->addChild(a);  // appends
    l->insertCustomItem(item("B"), 0);
    l->addChild(item("C"), 4);  // appends too, with its z
    // B was inserted before A, and C follows A; the z of 4 has no effect on item order.
    EXPECT_EQ(names(l), "BAC");
    EXPECT_EQ(l->childCount(), 3u);
    EXPECT_EQ(l->getChildByTag(10), a);
    EXPECT_EQ(l->getChildByName("C"), l->getItem(2));
    EXPECT_EQ(findByName(scene, "A"), a);
    // Only widgets can be items.
    l->addChild(eng::Node::create());
    EXPECT_EQ(l->itemCount(), 3u);
    EXPECT_EQ(app.countLog("only widgets"), 1u);
}

TEST_F(UiListTest, GravityAndDirectionPlaceTheItems) {
    // Two 100x30 items without a margin, in a 300x200 view. Across the scroll direction the free
    // space decides: 300 - 100 = 200 for Right and half of it for CenterHorizontal, 200 - 30 = 170
    // for Top and 85 for CenterVertical.
    const struct {
        ScrollDirection dir;
        ListGravity gravity;
        Vec2 second;  // where the second item lands (anchor (0, 0))
        Size inner;
    } cases[] = {
        {ScrollDirection::Vertical, ListGravity::Left, {0, 0}, {300, 60}},
        {ScrollDirection::Vertical, ListGravity::Right, {200, 0}, {300, 60}},
        {ScrollDirection::Vertical, ListGravity::CenterHorizontal, {100, 0}, {300, 60}},
        {ScrollDirection::Horizontal, ListGravity::Bottom, {100, 0}, {200, 200}},
        {ScrollDirection::Horizontal, ListGravity::Top, {100, 170}, {200, 200}},
        {ScrollDirection::Horizontal, ListGravity::CenterVertical, {100, 85}, {200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gravity));
        ListPane* l = list();
        l->setDirection(c.dir);
        l->setGravity(c.gravity);
        l->pushBackCustomItem(item("A"));
        l->pushBackCustomItem(item("B"));
        EXPECT_EQ(l->getItem(1)->position(), c.second);
        EXPECT_EQ(l->innerContainerSize(), c.inner);
        l->removeFromParent();
    }
}

TEST_F(UiListTest, ATapOnAnItemButtonGivesSelectionStartAndEndWithItsIndex) {
    ASSERT_NE(loadFixture(), nullptr);
    auto* rewards = findByName<ListPane>(root, "RewardList");
    ASSERT_NE(rewards, nullptr);
    rewards->addSelectionListener([this](eng::Ref* sender, ListEvent e) {
        rec.add("list:" + std::to_string(static_cast<int>(e)) + "@" +
                std::to_string(static_cast<ListPane*>(sender)->currentSelectedIndex()));
    });
    auto* item1 = findByName<Button>(root, "BtnItem1");
    // The list's listener is added before the button's, yet the button's touch start is recorded
    // first, so the order below comes from how the touch is handled and not from registration.
    ui_stage::watch(item1, rec);
    // Item 1 is centred at world (550, 135).
    const struct {
        // The list reports a selection start in each case, but an end only when the tap completes.
        // Dragging 30 up or cancelling ends in kind 3 for the button, with no click and no list:1.
        // The rows share one list, so the item must still lie under (550, 135) after the drag.
        const char* what;
        std::function<void()> touch;
        const char* reported;
    } cases[] = {
        {"tap", [&] { app.tap(550, 135); },
         "BtnItem1:0 list:0@1 BtnItem1:2 BtnItem1:click list:1@1"},
        {"dragged away",
         [&] {
             app.touchBegin(1, 550, 135);
             app.step();
             app.touchMove(1, 550, 165);
             app.step();
             app.touchEnd(1, 550, 165);
         },
         "BtnItem1:0 list:0@1 BtnItem1:1 BtnItem1:3"},
        {"cancelled",
         [&] {
             app.touchBegin(1, 550, 135);
             app.step();
             app.touchCancel(1, 550, 135);
         },
         "BtnItem1:0 list:0@1 BtnItem1:3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec.clear();
        c.touch();
        // The cancelled case injects its last touch without a step of its own, so this one runs a
        // frame before the record is read.
        app.step();
        EXPECT_EQ(rec.joined(), c.reported);
    }
}

TEST_F(UiListTest, ItemsThatTakeNoTouchAreSelectedThroughTheList) {
    ListPane* l = list();
    // The items are plain panels on which touch is never enabled, so the list has to work out from
    // the touch position which one was hit.
    l->pushBackCustomItem(item("A"));
    l->pushBackCustomItem(item("B"));  // at list y 0..30, the bottom item
    // Two items 60 high rest at the top, centred: B covers world
    // (100..200, 140..170).
    app.tap(150, 150);
    app.step();
    EXPECT_EQ(rec.joined(), "list:0@1 list:1@1");
    rec.clear();
    // The items end at y 140, so this point is inside the list but on no item. The empty record
    // also shows that index 1 from the earlier tap is not reported again.
    app.tap(150, 100);  // below the items: no item
    app.step();
    EXPECT_EQ(rec.joined(), "");
}

}  // namespace
