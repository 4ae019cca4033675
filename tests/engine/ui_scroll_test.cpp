// Scroll panes: geometry, jumps and scroll actions, events, dragging and the
// taking over of a child's touch, and the pane-content rules.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/lookup.h"
#include "engine/ui/scroll_pane.h"
#include "support/ui_stage.h"

namespace {

using namespace eng::ui;
using eng::Size;
using eng::Vec2;

class UiScrollTest : public ui_stage::Stage {
protected:
    // A 300x200 pane at (20, 20) with the given inner size.
    ScrollPane* pane(Size inner, ScrollDirection dir = ScrollDirection::Vertical) {
        ScrollPane* p = ScrollPane::create();
        p->setName("Pane");
        p->setContentSize({300, 200});
        p->setPosition(20, 20);
        p->setDirection(dir);
        p->setInnerContainerSize(inner);
        p->addEventListener([this](eng::Ref*, ScrollEvent e) {
            events += (events.empty() ? "" : " ") + std::to_string(static_cast<int>(e));
        });
        scene->addChild(p);
        return p;
    }
    void drag(std::initializer_list<Vec2> points) {
        auto it = points.begin();
        app.touchBegin(1, it->x, it->y);
        app.step();
        Vec2 last = *it;
        for (++it; it != points.end(); ++it) {
            app.touchMove(1, it->x, it->y);
            app.step();
            last = *it;
        }
        app.touchEnd(1, last.x, last.y);
        app.step();
    }
    std::string events;
};

TEST_F(UiScrollTest, PercentsGiveTheStatedPositions) {
    const struct {
        const char* what;
        Size inner;
        bool vertical;
        float percent;
        Vec2 expected;
    } cases[] = {
        {"top", {300, 600}, true, 0, {0, -400}},
        {"bottom", {300, 600}, true, 100, {0, 0}},
        {"half way", {300, 600}, true, 50, {0, -200}},
        {"above 100", {300, 600}, true, 150, {0, 0}},
        {"below 0", {300, 600}, true, -5, {0, -400}},
        {"shorter than the view", {300, 150}, true, 100, {0, 50}},
        {"shorter, top", {300, 150}, true, 0, {0, 50}},
        {"height 0", {300, 0}, true, 40, {0, 200}},
        {"row 6 of 10", {1000, 200}, false, 60, {-420, 0}},
        {"left", {1000, 200}, false, 0, {0, 0}},
        {"right", {1000, 200}, false, 100, {-700, 0}},
        {"narrower than the view", {200, 200}, false, 100, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollPane* p = pane(c.inner);
        if (c.vertical)
            p->jumpToPercentVertical(c.percent);
        else
            p->jumpToPercentHorizontal(c.percent);
        EXPECT_EQ(p->innerContainerPosition(), c.expected);
        p->removeFromParent();
    }
}

TEST_F(UiScrollTest, ATallerInnerSizeKeepsTheTopShownAndZeroIsKept) {
    ScrollPane* p = pane({300, 100});
    p->jumpToTop();
    EXPECT_EQ(p->innerContainerPosition(), Vec2(0, 100));  // top edge at the view's top
    p->setInnerContainerSize({300, 900});
    EXPECT_EQ(p->innerContainerSize(), Size(300, 900));
    EXPECT_EQ(p->innerContainerPosition(), Vec2(0, -700));  // still the top
    // Scrolled to the middle, a change keeps the top edge where it was.
    p->jumpToPercentVertical(50);  // y = -350, top edge at 550
    p->setInnerContainerSize({300, 1000});
    EXPECT_EQ(p->innerContainerPosition(), Vec2(0, -450));
    // Shrinking to nothing keeps the size 0 and rests at the top.
    p->setInnerContainerSize({300, 0});
    EXPECT_EQ(p->innerContainerSize(), Size(300, 0));
    EXPECT_EQ(p->innerContainerPosition(), Vec2(0, 200));
    // A taller pane keeps the content's distance from its top.
    p->setInnerContainerSize({300, 600});
    p->jumpToTop();
    p->setContentSize({300, 300});
    EXPECT_EQ(p->innerContainerPosition(), Vec2(0, -300));
}

TEST_F(UiScrollTest, JumpsFireScrollingAndTheEdgeReached) {
    ScrollPane* p = pane({300, 600});
    p->jumpToBottom();
    EXPECT_EQ(events, "4 1");
    events.clear();
    p->jumpToTop();
    EXPECT_EQ(events, "4 0");
    events.clear();
    p->jumpToTop();  // no edge newly reached, still a jump
    EXPECT_EQ(events, "4");
    events.clear();
    p->setInnerContainerPosition({0, -100});
    EXPECT_EQ(events, "4");
}

TEST_F(UiScrollTest, ScrollsRunAsActionsOfThePaneLinearOrAttenuated) {
    const struct {
        bool attenuated;
        float halfWay;  // the share of the way done after half the time
    } cases[] = {{false, 0.5f}, {true, 0.875f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attenuated);
        ScrollPane* p = pane({300, 600});
        p->jumpToTop();  // y = -400
        events.clear();
        p->scrollToBottom(1.0f, c.attenuated);
        EXPECT_TRUE(p->isAutoScrolling());
        EXPECT_EQ(p->runningActionCount(), 1u);
        app.step();  // the action's first step, at elapsed 0
        EXPECT_EQ(p->innerContainerPosition(), Vec2(0, -400));
        app.advance(0.5);
        EXPECT_NEAR(p->innerContainerPosition().y, -400 + 400 * c.halfWay, 1e-3);
        // Paused with the pane, the scroll waits.
        p->pause();
        app.advance(0.25);
        EXPECT_NEAR(p->innerContainerPosition().y, -400 + 400 * c.halfWay, 1e-3);
        p->resume();
        app.advance(1.0);
        EXPECT_EQ(p->innerContainerPosition(), Vec2(0, 0));
        EXPECT_FALSE(p->isAutoScrolling());
        // Every step fired Scrolling; the last one reached the bottom.
        EXPECT_EQ(events.substr(events.size() - 3), "4 1");
        EXPECT_EQ(events.find('0'), std::string::npos);
        p->removeFromParent();
        events.clear();
    }
}

TEST_F(UiScrollTest, ADragOverAButtonTakesItsTouchAndMovesTheContentByTheWholeDistance) {
    ASSERT_NE(loadFixture(), nullptr);
    auto* list = findByName<ScrollPane>(root, "RGrpList");
    auto* row = findByName<Button>(root, "BtnRow0");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(row, nullptr);
    ui_stage::watch(row, rec);
    // The row sits at world (170, 170); the content at y -400 (the top).
    const struct {
        const char* what;
        std::vector<Vec2> path;
        const char* reported;
        float innerY;
    } cases[] = {
        {"in one move", {{170, 170}, {170, 200}}, "BtnRow0:0 BtnRow0:1 BtnRow0:3", -370},
        {"in three moves",
         {{170, 170}, {170, 175}, {170, 185}, {170, 200}},
         "BtnRow0:0 BtnRow0:1 BtnRow0:1 BtnRow0:3",
         -370},
        {"sideways too", {{170, 170}, {190, 200}}, "BtnRow0:0 BtnRow0:1 BtnRow0:3", -370},
        {"a jitter still clicks",
         {{170, 170}, {176, 177}},
         "BtnRow0:0 BtnRow0:1 BtnRow0:2 BtnRow0:click",
         -400},
        {"down past the top", {{170, 170}, {170, 120}}, "BtnRow0:0 BtnRow0:1 BtnRow0:3", -400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list->jumpToTop();
        rec.clear();
        app.touchBegin(1, c.path[0].x, c.path[0].y);
        app.step();
        for (size_t i = 1; i < c.path.size(); ++i) {
            app.touchMove(1, c.path[i].x, c.path[i].y);
            app.step();
        }
        app.touchEnd(1, c.path.back().x, c.path.back().y);
        app.step();
        EXPECT_EQ(rec.joined(), c.reported);
        EXPECT_FLOAT_EQ(list->innerContainerPosition().y, c.innerY);
        EXPECT_FALSE(row->isHighlighted());
    }
}

TEST_F(UiScrollTest, DraggingThePaneItselfFollowsTheFingerAndBouncesAtTheEdges) {
    ScrollPane* p = pane({300, 600});  // at the top: y -400
    drag({{100, 100}, {100, 105}, {100, 160}});
    EXPECT_EQ(p->innerContainerPosition(), Vec2(0, -340));
    // Sideways movement does nothing to a vertical pane.
    drag({{100, 100}, {200, 100}});
    EXPECT_EQ(p->innerContainerPosition(), Vec2(0, -340));
    // Pushed past the bottom: clamped; with bounce on, one bounce event per drag.
    p->setBounceEnabled(true);
    events.clear();
    drag({{100, 30}, {100, 300}, {100, 400}, {100, 450}});
    EXPECT_EQ(p->innerContainerPosition(), Vec2(0, 0));
    EXPECT_EQ(events, "4 4 1 6 4");
    events.clear();
    drag({{100, 200}, {100, 0}, {100, -500}});
    EXPECT_EQ(p->innerContainerPosition(), Vec2(0, -400));
    EXPECT_EQ(events, "4 4 0 5");
    // Bounce off: clamped without bounce events.
    p->setBounceEnabled(false);
    events.clear();
    drag({{100, 200}, {100, 0}});
    EXPECT_EQ(events, "4");
    // A drag stops a running scroll.
    p->scrollToBottom(1.0f, false);
    app.step(3);
    drag({{100, 100}, {100, 80}});
    EXPECT_FALSE(p->isAutoScrolling());
}

TEST_F(UiScrollTest, PaneContentRulesActOnTheInnerContainer) {
    ScrollPane* p = pane({300, 600});
    auto* a = Widget::create();
    a->setName("A");
    a->setTag(5);
    p->addChild(a);
    p->addChild(Widget::create(), 3);
    EXPECT_EQ(a->parent(), p->innerContainer());
    EXPECT_EQ(p->childCount(), 2u);
    EXPECT_EQ(p->getChildByName("A"), a);
    EXPECT_EQ(p->getChildByTag(5), a);
    EXPECT_EQ(findByName(scene, "A"), a);
    p->removeChildByName("A");
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(p->childCount(), 1u);
    p->removeAllChildren();
    EXPECT_EQ(p->childCount(), 0u);
    // The inner container itself stays.
    p->removeChild(p->innerContainer());
    EXPECT_EQ(p->innerContainer()->parent(), p);
    EXPECT_EQ(app.countLog("inner container stays"), 1u);
}

TEST_F(UiScrollTest, ChildrenOutsideTheViewAreNotTouched) {
    ASSERT_NE(loadFixture(), nullptr);
    auto* list = findByName<ScrollPane>(root, "RGrpList");
    auto* row = findByName<Button>(root, "BtnRow2");
    ui_stage::watch(row, rec);
    // Scrolled so the row straddles the view's bottom edge (y 20): the
    // row covers world y (0..60) at inner y -340.
    list->setInnerContainerPosition({0, -340});
    app.tap(170, 10);  // on the row, outside the view
    app.step();
    EXPECT_EQ(rec.joined(), "");
    app.tap(170, 40);
    app.step();
    EXPECT_EQ(rec.joined(), "BtnRow2:0 BtnRow2:2 BtnRow2:click");
}

TEST_F(UiScrollTest, ADragCutShortByLeavingTheStageDoesNotHoldThePane) {
    ScrollPane* p = pane({300, 600});
    eng::RefPtr<ScrollPane> keep(p);
    app.touchBegin(1, 100, 100);
    app.step();
    p->removeFromParent();  // touch 1 never ends for the pane
    app.touchEnd(1, 100, 100);
    app.step();
    scene->addChild(p);
    app.touchBegin(2, 100, 100);
    app.step();
    app.touchMove(2, 100, 120);
    app.step();
    app.touchEnd(2, 100, 120);
    app.step();
    EXPECT_EQ(p->innerContainerPosition(), Vec2(0, -380));
}

}  // namespace
