/*
 * Scrolls content by moving an inner container behind the pane's clipped rect. Children added to
 * the pane go into that container, and children() lists them from there. Touches on the pane and
 * touches on widgets inside it meet in handleTouch, which tracks a single drag. Drags, jumps and
 * timed scrolls all move the container through moveInner, which clamps the position and fires the
 * events; size changes and cloning use placeSilently, which clamps without events. Subclasses
 * follow along through the hooks onDragBegan, onDragEnded and contentRemoved.
 */
#include "engine/ui/scroll_pane.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/sched/action.h"

namespace eng::ui {

// The inner container: a plain panel that tells its pane when a child
// leaves it, whichever way it is removed.
class ScrollPane::Content : public Panel {
public:
    static Content* create() { return createAuto<Content>(); }
    void removeChild(Node* child, bool cleanup = true) override {
        // Worked out before the removal, as the parent link is gone afterwards.
        const bool mine = child && child->parent() == this && !isProtectedChild(child);
        // Without this reference the removal could free the child before it is passed to the pane.
        RefPtr<Node> keep(child);
        Panel::removeChild(child, cleanup);
        // The pane is told only once the child has really left.
        if (mine && owner_ && child->parent() != this) owner_->contentRemoved(child);
    }
    // A plain pointer back to the pane, cleared by the pane's destructor.
    ScrollPane* owner_ = nullptr;
};

namespace {

constexpr float kEdgeEpsilon = 1e-3f;

float clampPercent(float p) {
    // NaN and infinity become 0; finite values are limited, so 150 becomes 100.
    return std::isfinite(p) ? std::clamp(p, 0.0f, 100.0f) : 0.0f;
}

// Moves a pane's content from where it is at the start to a target.
class ScrollMove : public IntervalAction {
public:
    static ScrollMove* create(double seconds, Vec2 target, bool attenuated) {
        auto* a = new (std::nothrow) ScrollMove();
        if (!a || !a->initWithDuration(seconds)) {
            delete a;
            return nullptr;
        }
        // The action is handed out autoreleased, so a caller that does not run it has nothing to
        // free.
        a->to_ = target;
        a->attenuated_ = attenuated;
        a->autorelease();
        return a;
    }
    ScrollMove* clone() const override { return withTagOf(create(duration(), to_, attenuated_)); }
    void startWithTarget(Ref* target) override {
        // The start position is read here and not at creation, so a clone or a delayed run begins
        // from wherever the content is by then.
        IntervalAction::startWithTarget(target);
        pane_ = dynamic_cast<ScrollPane*>(target);
        if (pane_) from_ = pane_->innerContainerPosition();
    }
    void update(double t) override {
        if (!pane_) return;
        // The attenuated curve starts fast and slows towards the end: at t = 0.5, k = 1 - 0.125 =
        // 0.875, so seven eighths of the way is done at half time.
        const double k = attenuated_ ? 1.0 - std::pow(1.0 - t, 3.0) : t;
        // Going through moveInner means that a timed scroll fires the same events as a drag and is
        // clamped at each step, even if the content is resized on the way.
        pane_->moveInner(Vec2::lerp(from_, to_, static_cast<float>(k)));
    }

private:
    ScrollPane* pane_ = nullptr;
    Vec2 from_;
    Vec2 to_;
    bool attenuated_ = false;
};

}  // namespace

ScrollPane* ScrollPane::create() {
    return createAuto<ScrollPane>();
}

bool ScrollPane::init() {
    if (!Panel::init()) return false;
    Content* content = Content::create();
    if (!content) return false;
    content->owner_ = this;
    inner_ = content;
    inner_->setName("InnerContainer");
    // Must be added as a protected child: this class's addChild would try to put the container
    // into itself.
    addProtectedChild(inner_, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

ScrollPane::~ScrollPane() {
    // Someone may still hold a reference to the container after the pane is gone; a later
    // removeChild on it must not call back into a dead pane.
    if (inner_) static_cast<Content*>(inner_)->owner_ = nullptr;
}

// ---- Geometry --------------------------------------------------------------

const Size& ScrollPane::innerContainerSize() const {
    return inner_->contentSize();
}

Vec2 ScrollPane::innerContainerPosition() const {
    return inner_->position();
}

// Limits a container position so that no gap opens at an edge. With a view 100 high and content
// 300 high, y may run from -200 (top shown) to 0 (bottom shown). Content that is not larger than
// the view cannot scroll: it sits at the left and hangs from the top, so at a height of 60 y is
// 100 - 60 = 40.
Vec2 ScrollPane::clampedPosition(Vec2 p) const {
    const Size& view = contentSize();
    const Size& in = inner_->contentSize();
    Vec2 out;
    out.x = in.width > view.width ? std::clamp(p.x, view.width - in.width, 0.0f) : 0.0f;
    out.y = in.height > view.height ? std::clamp(p.y, view.height - in.height, 0.0f)
                                    : view.height - in.height;
    return out;
}

// 0 percent is the left and top edge, 100 the right and bottom. The vertical part is inverted
// because y points up: with a view of 100 and content of 300, 0 percent gives -200, 25 percent
// gives -200 * 0.75 = -150 and 100 percent gives 0. Horizontally 25 percent gives -50.
Vec2 ScrollPane::positionForPercent(Vec2 percent) const {
    const Size& view = contentSize();
    const Size& in = inner_->contentSize();
    const float px = clampPercent(percent.x), py = clampPercent(percent.y);
    Vec2 p;
    p.x = in.width > view.width ? (view.width - in.width) * px / 100.0f : 0.0f;
    p.y = in.height > view.height ? (view.height - in.height) * (1.0f - py / 100.0f)
                                  : view.height - in.height;
    return clampedPosition(p);
}

// Keeps the content's top edge where it was, so content that grows does so downwards. Example with
// a view 100 high: content 300 high at y = -50 has its top at 250; grown to 400 it moves to y =
// -150, and the top is still at 250. Negative sizes count as 0.
void ScrollPane::setInnerContainerSize(const Size& size) {
    const Size s{std::max(0.0f, size.width), std::max(0.0f, size.height)};
    const Vec2 p = inner_->position();
    const float top = p.y + inner_->contentSize().height;
    inner_->setContentSize(s);
    // From now on the container keeps its own size and no longer follows the view in
    // onSizeChanged.
    innerSizeSet_ = true;
    // Must come after the new size is set, since the clamping reads it.
    placeSilently({p.x, top - s.height});
}

void ScrollPane::placeSilently(Vec2 position) {
    inner_->setPosition(clampedPosition(position));
}

void ScrollPane::onSizeChanged() {
    Panel::onSizeChanged();
    // The size may be set while the base init runs, before the container exists.
    if (!inner_) return;
    const Size& view = contentSize();
    const float dh = view.height - lastView_.height;
    lastView_ = view;
    if (!innerSizeSet_) inner_->setContentSize(view);
    // The content keeps its distance from the view's top.
    Vec2 p = inner_->position();
    // Moving by the height difference holds the top: when a view of 100 grows to 150, content 300
    // high at y = -150 goes to -100, and its top stays 50 above the view's.
    placeSilently({p.x, p.y + dh});
}

void ScrollPane::setInnerContainerPosition(Vec2 position) {
    moveInner(position);
}

// Each call fires Scrolling, even when clamping leaves the content where it was. An edge event
// fires only on arrival, when the old position was not at that edge. With a view of 100 and
// content of 300, a move from -150 to -230 stops at -200 and fires Scrolling and then ScrollToTop;
// repeating it fires Scrolling alone.
void ScrollPane::moveInner(Vec2 position) {
    const Size& view = contentSize();
    const Size& in = inner_->contentSize();
    const Vec2 old = inner_->position();
    const Vec2 now = clampedPosition(position);
    inner_->setPosition(now);
    // A listener may remove the pane, and more events can follow the first one.
    RefPtr<ScrollPane> keep(this);
    fire(ScrollEvent::Scrolling);
    auto at = [](float v, float edge) { return std::fabs(v - edge) <= kEdgeEpsilon; };
    // Content that fits has no edges to reach, so it fires no edge events on that axis.
    if (in.height > view.height) {
        const float topY = view.height - in.height;
        if (at(now.y, topY) && !at(old.y, topY)) fire(ScrollEvent::ScrollToTop);
        if (at(now.y, 0) && !at(old.y, 0)) fire(ScrollEvent::ScrollToBottom);
    }
    if (in.width > view.width) {
        const float rightX = view.width - in.width;
        if (at(now.x, 0) && !at(old.x, 0)) fire(ScrollEvent::ScrollToLeft);
        if (at(now.x, rightX) && !at(old.x, rightX)) fire(ScrollEvent::ScrollToRight);
    }
}

void ScrollPane::fire(ScrollEvent event) {
    if (!callback_) return;
    // Calls a copy, so the listener can replace the callback without destroying the one that is
    // running.
    EventCallback cb = callback_;
    cb(this, event);
}

// ---- Jumps and scrolls -------------------------------------------------------

void ScrollPane::jumpToTop() {
    jumpToPercentVertical(0);
}
void ScrollPane::jumpToBottom() {
    jumpToPercentVertical(100);
}
void ScrollPane::jumpToLeft() {
    jumpToPercentHorizontal(0);
}
void ScrollPane::jumpToRight() {
    jumpToPercentHorizontal(100);
}

void ScrollPane::jumpToPercentVertical(float percent) {
    // A timed scroll left running would move the content away again at its next step.
    stopAutoScroll();
    const Vec2 p = positionForPercent({0, percent});
    // The other axis keeps its present position; only y is taken from the percentage.
    moveInner({inner_->position().x, p.y});
}

void ScrollPane::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    const Vec2 p = positionForPercent({percent, 0});
    moveInner({p.x, inner_->position().y});
}

void ScrollPane::jumpToPercentBothDirection(Vec2 percent) {
    stopAutoScroll();
    moveInner(positionForPercent(percent));
}

void ScrollPane::scrollToTop(float seconds, bool attenuated) {
    scrollToPercentVertical(0, seconds, attenuated);
}
void ScrollPane::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100, seconds, attenuated);
}
void ScrollPane::scrollToLeft(float seconds, bool attenuated) {
    scrollToPercentHorizontal(0, seconds, attenuated);
}
void ScrollPane::scrollToRight(float seconds, bool attenuated) {
    scrollToPercentHorizontal(100, seconds, attenuated);
}

void ScrollPane::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const Vec2 p = positionForPercent({0, percent});
    scrollTo({inner_->position().x, p.y}, seconds, attenuated);
}

void ScrollPane::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const Vec2 p = positionForPercent({percent, 0});
    scrollTo({p.x, inner_->position().y}, seconds, attenuated);
}

void ScrollPane::scrollToPercentBothDirection(Vec2 percent, float seconds, bool attenuated) {
    scrollTo(positionForPercent(percent), seconds, attenuated);
}

// One timed scroll runs at a time: the old one is stopped and the new one carries the tag that
// stopAutoScroll and isAutoScrolling look for. A duration that is negative, NaN or infinite
// becomes 0. The target is fixed here, so content resized later does not shift it.
void ScrollPane::scrollTo(Vec2 target, float seconds, bool attenuated) {
    stopAutoScroll();
    const double t = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    if (ScrollMove* a = ScrollMove::create(t, target, attenuated)) {
        a->setTag(kScrollActionTag);
        runAction(a);
    }
}

void ScrollPane::stopAutoScroll() {
    stopActionByTag(kScrollActionTag);
}

bool ScrollPane::isAutoScrolling() const {
    return getActionByTag(kScrollActionTag) != nullptr;
}

// ---- Touch -----------------------------------------------------------------

void ScrollPane::interceptTouchEvent(TouchKind phase, Widget* sender, Touch* touch) {
    if (!isEnabled() || !isTouchEnabled()) return;
    handleTouch(phase, sender, touch);
}

bool ScrollPane::onTouchBegan(Touch* touch, Event* event) {
    if (!Panel::onTouchBegan(touch, event)) return false;
    handleTouch(TouchKind::Began, this, touch);
    return true;
}

void ScrollPane::onTouchMoved(Touch* touch, Event* event) {
    // Listeners called by the base class may release the pane, which is still needed for the next
    // step.
    RefPtr<ScrollPane> keep(this);
    Panel::onTouchMoved(touch, event);
    handleTouch(TouchKind::Moved, this, touch);
}

void ScrollPane::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<ScrollPane> keep(this);
    Panel::onTouchEnded(touch, event);
    handleTouch(TouchKind::Ended, this, touch);
}

void ScrollPane::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<ScrollPane> keep(this);
    Panel::onTouchCancelled(touch, event);
    handleTouch(TouchKind::Cancelled, this, touch);
}

void ScrollPane::onExit() {
    // A drag does not outlive the pane's time in the scene. Resetting it also releases the sender
    // and lets a new finger start a drag, even if the old touch never reports its end here.
    drag_ = Drag{};
    Panel::onExit();
}

// Began records the finger, its start point and the container's position; Moved takes the touch
// over once it has travelled far enough and then moves the content; Ended and Cancelled close the
// drag. Moves and ends of other fingers are ignored by their id.
void ScrollPane::handleTouch(TouchKind phase, Widget* sender, Touch* touch) {
    if (!touch) return;
    RefPtr<ScrollPane> keep(this);
    switch (phase) {
        case TouchKind::Began: {
            // One finger scrolls at a time.
            if (drag_.active && drag_.id != touch->id()) return;
            // Touching the pane halts a timed scroll, and this has to happen before the
            // container's position is recorded as the start of the drag.
            stopAutoScroll();
            drag_ = Drag{true,  touch->id(), touch->startLocation(), inner_->position(),
                         false, 0,           RefPtr<Widget>(sender)};
            onDragBegan(sender, touch);
            return;
        }
        case TouchKind::Moved: {
            if (!drag_.active || drag_.id != touch->id()) return;
            Vec2 d = touch->location() - drag_.start;
            // The distance is measured before the locked axis is dropped, so a sideways swipe on a
            // vertical pane also counts as taken and will not end as a tap. Once set, taken lasts
            // until the drag ends.
            if (!drag_.taken && d.length() > kTakeOverDistance) {
                drag_.taken = true;
                // Tells the widget that held the touch that it has lost it; the pane does not need
                // to tell itself.
                if (drag_.sender && drag_.sender.get() != this) drag_.sender->paneTookTouch();
            }
            if (!drag_.taken) return;
            // Tested after the take-over, so a pane that does not scroll still turns a long swipe
            // into something other than a tap.
            if (direction_ == ScrollDirection::None) return;
            if (direction_ == ScrollDirection::Vertical) d.x = 0;
            if (direction_ == ScrollDirection::Horizontal) d.y = 0;
            // Reckoned from the start of the drag, not from the last move. If the finger goes 80
            // past an edge, it must come back by 80 before the content follows it again.
            const Vec2 wanted = drag_.innerStart + d;
            if (bounce_) {
                const Vec2 c = clampedPosition(wanted);
                // Past the top: the content pulled further down than the
                // top-shown position, and so on for the other edges.
                const bool pastTop = wanted.y < c.y - kEdgeEpsilon;
                const bool pastBottom = wanted.y > c.y + kEdgeEpsilon;
                const bool pastLeft = wanted.x > c.x + kEdgeEpsilon;
                const bool pastRight = wanted.x < c.x - kEdgeEpsilon;
                const struct {
                    bool past;
                    unsigned bit;
                    ScrollEvent event;
                } edges[] = {{pastTop, 1u, ScrollEvent::BounceTop},
                             {pastBottom, 2u, ScrollEvent::BounceBottom},
                             {pastLeft, 4u, ScrollEvent::BounceLeft},
                             {pastRight, 8u, ScrollEvent::BounceRight}};
                // The content itself stops at the edge because moveInner clamps; bounce adds only
                // the events that follow. With a view of 100, content of 300 and a drag from y =
                // -50 by +80, wanted is 30, the content stops at 0 and BounceBottom fires.
                moveInner(wanted);
                for (const auto& e : edges) {
                    // Each edge has one bit in drag_.bounced, so its bounce event fires at most
                    // once per drag however long the finger keeps pulling.
                    if (e.past && !(drag_.bounced & e.bit)) {
                        drag_.bounced |= e.bit;
                        fire(e.event);
                    }
                }
                return;
            }
            moveInner(wanted);
            return;
        }
        case TouchKind::Ended:
        case TouchKind::Cancelled: {
            if (!drag_.active || drag_.id != touch->id()) return;
            // Read before the reset below, which clears taken.
            const bool tap = phase == TouchKind::Ended && !drag_.taken;
            // The reset drops the drag's own reference to the sender, so this one keeps it alive
            // for the hook.
            RefPtr<Widget> who = drag_.sender;
            // Cleared before the hook runs, so a listener called from it finds the pane ready for
            // a new drag.
            drag_ = Drag{};
            onDragEnded(who.get(), touch, tap);
            return;
        }
    }
}

void ScrollPane::onDragBegan(Widget*, Touch*) {}
void ScrollPane::onDragEnded(Widget*, Touch*, bool) {}
void ScrollPane::contentRemoved(Node*) {}

// ---- Content ---------------------------------------------------------------

void ScrollPane::addChild(Node* child, int localZ, int tag) {
    inner_->addChild(child, localZ, tag);
}

void ScrollPane::addChild(Node* child, int localZ, const std::string& name) {
    // The container is the real parent, so a child's parent() is the container and not the pane.
    inner_->addChild(child, localZ, name);
}

void ScrollPane::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (child == inner_) {
        ENG_LOGW("ui", "'%s': the inner container stays", name().c_str());
        return;
    }
    // Children attached to the pane itself are removed from the pane; anything else is passed to
    // the container, whose removeChild then reports to contentRemoved.
    if (child->parent() == this) {
        Panel::removeChild(child, cleanup);
        return;
    }
    inner_->removeChild(child, cleanup);
}

void ScrollPane::removeAllChildren(bool cleanup) {
    inner_->removeAllChildren(cleanup);
}

const std::vector<Node*>& ScrollPane::children() const {
    return inner_->children();
}

Node* ScrollPane::getChildByTag(int tag) const {
    // Goes through the virtual children(), so a subclass with its own order, such as a list, is
    // searched in that order.
    for (Node* c : children())
        if (c->tag() == tag) return c;
    return nullptr;
}

Node* ScrollPane::getChildByName(const std::string& name) const {
    for (Node* c : children())
        if (c->name() == name) return c;
    return nullptr;
}

// ---- Clone -----------------------------------------------------------------

Widget* ScrollPane::createCloneInstance() const {
    return ScrollPane::create();
}

void ScrollPane::copySpecialProperties(const Widget* model) {
    Panel::copySpecialProperties(model);
    const auto* m = dynamic_cast<const ScrollPane*>(model);
    if (!m) return;
    direction_ = m->direction_;
    bounce_ = m->bounce_;
    // Copied only if the model's size was set explicitly; otherwise the clone's container goes on
    // following its own view.
    if (m->innerSizeSet_) setInnerContainerSize(m->innerContainerSize());
    // Follows the size, because the clamping depends on it, and fires no scroll events.
    placeSilently(m->innerContainerPosition());
}

}  // namespace eng::ui
