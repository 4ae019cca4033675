#pragma once
// A scroll view: a clipping panel whose content lives in an inner container
// (a Panel, anchor (0, 0), positioned in the pane's space) that touches drag
// and jumps and scrolls move. Main thread only.
//
// Geometry. Scrolling has no inertia and the content is clamped at the
// edges, on both axes:
//  - vertical: y runs from view height - inner height (the top shown) to 0
//    (the bottom shown); percent p is y = (view h - inner h) x (1 - p / 100);
//  - horizontal: x runs from 0 (the left shown) to view width - inner width;
//    percent p is x = (view w - inner w) x p / 100;
//  - on an axis where the inner size is not larger than the view, every
//    position is the rest position: the top edge at the view's top, x = 0.
// setInnerContainerSize stores the size as given (no minimum; 0 is kept),
// keeps the content's top and left edges where they were, then clamps.
//
// Touch. The pane takes touches on itself, and hears its descendants'
// through propagation. A touch that travels more than kTakeOverDistance from
// its start is taken for scrolling: the widget holding it receives Cancelled
// once, and from then on the content follows the whole displacement from the
// touch's start (along the pane's directions, clamped).
//
// Events (addEventListener): 0-3 an edge reached (the content arrives at
// the top / bottom / left / right position), 4 Scrolling on every setting of
// the inner position by a drag, a jump, a step of a scroll, or
// setInnerContainerPosition; 5-8 a drag pushing past the top / bottom /
// left / right edge while bounce is on (once per drag and edge).
//
// Content. addChild, removeChild, removeAllChildren, children(), childCount
// and the getChildBy* look-ups act on the inner container, so look-ups
// descend into it.
#include <functional>

#include "engine/ui/panel.h"

namespace eng::ui {

enum class ScrollDirection { None = 0, Vertical = 1, Horizontal = 2, Both = 3 };

enum class ScrollEvent {
    ScrollToTop = 0,
    ScrollToBottom = 1,
    ScrollToLeft = 2,
    ScrollToRight = 3,
    Scrolling = 4,
    BounceTop = 5,
    BounceBottom = 6,
    BounceLeft = 7,
    BounceRight = 8,
};

class ScrollPane : public Panel {
public:
    using EventCallback = std::function<void(Ref* sender, ScrollEvent event)>;
    // Design units a touch travels before the pane takes it.
    static constexpr float kTakeOverDistance = 10;
    // The tag of the pane's running scroll action.
    static constexpr int kScrollActionTag = 0x5C011;

    static ScrollPane* create();
    bool init() override;
    ~ScrollPane() override;

    Panel* innerContainer() const { return inner_; }
    // Negative parts count as 0.
    void setInnerContainerSize(const Size& size);
    const Size& innerContainerSize() const;
    // Clamped; fires Scrolling (and edge events).
    void setInnerContainerPosition(Vec2 position);
    Vec2 innerContainerPosition() const;

    virtual void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection direction() const { return direction_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }

    // Jumps move at once. Percents are clamped to 0..100.
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(Vec2 percent);

    // Scrolls run as an action on the pane's scheduler, over `seconds`,
    // linear in time or, attenuated, on 1 - (1 - t)^3. A new scroll, a jump
    // or a drag stops the running one.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(Vec2 percent, float seconds, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const;

    // One listener; a new one replaces the old. Not copied by clone().
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }

    // The inner position of the top, bottom, left and right edges, and of
    // percents, as the geometry above gives them.
    Vec2 positionForPercent(Vec2 percent) const;
    Vec2 clampedPosition(Vec2 position) const;

    // ---- Touch ----------------------------------------------------------
    bool interceptsChildTouches() const override { return true; }
    void interceptTouchEvent(TouchKind phase, Widget* sender, Touch* touch) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // A drag cut short by leaving the stage is forgotten.
    void onExit() override;

    // ---- Content --------------------------------------------------------
    using Node::addChild;
    void addChild(Node* child, int localZ, int tag) override;
    void addChild(Node* child, int localZ, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    const std::vector<Node*>& children() const override;
    size_t childCount() const override { return children().size(); }
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;

    // Moves the content (clamped) and fires Scrolling and the edge events.
    void moveInner(Vec2 position);

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

    // A drag began: sender holds the touch (the pane itself for its own).
    virtual void onDragBegan(Widget* sender, Touch* touch);
    // It ended; tap is true when it ended (not cancelled) untaken.
    virtual void onDragEnded(Widget* sender, Touch* touch, bool tap);
    // A child left the inner container, by any path.
    virtual void contentRemoved(Node* child);
    void fire(ScrollEvent event);

private:
    class Content;
    friend class Content;
    void handleTouch(TouchKind phase, Widget* sender, Touch* touch);
    void placeSilently(Vec2 position);
    void scrollTo(Vec2 target, float seconds, bool attenuated);

    Panel* inner_ = nullptr;  // a protected child (a Content)
    bool innerSizeSet_ = false;
    Size lastView_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool bounce_ = false;
    EventCallback callback_;

    struct Drag {
        bool active = false;
        int id = 0;
        Vec2 start;
        Vec2 innerStart;
        bool taken = false;
        unsigned bounced = 0;  // bounce events fired in this drag, by edge bit
        RefPtr<Widget> sender;
    };
    Drag drag_;
};
using ScrollView = ScrollPane;

}  // namespace eng::ui
