/*
 * Turns the callbacks of one touch listener into touch and click reports, and keeps look, size and
 * child list consistent. The touch handlers update the highlight, run the push, move, release or
 * cancel step, and then offer the event to the nearest intercepting ancestor. State changes meet
 * in refreshLook(), which calls the hook when the resulting look differs. The content size comes
 * either from customSize_ or from the renderer, as ignoreSize_ decides. Protected children sit in
 * the node's real list and are also noted in protected_, which children() uses to filter them out.
 */
#include "engine/ui/widget.h"

#include <algorithm>
#include <typeinfo>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/nodes/clip.h"

namespace eng::ui {

Widget* Widget::create() {
    return createAuto<Widget>();
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    // Widget groups fade and tint as a whole.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// The listener's callbacks hold a raw `this`, so one that is still registered must leave the hub
// here.
Widget::~Widget() {
    // An engine being taken down has unregistered every listener already.
    if (listener_ && listener_->isRegistered()) {
        if (Engine* e = Engine::current()) e->eventHub().remove(listener_.get());
    }
}

// ---- Touch -----------------------------------------------------------------

void Widget::setTouchEnabled(bool on) {
    // Without this check a second "on" would register another listener and lose track of the
    // first.
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    Engine* e = Engine::current();
    if (!on) {
        if (listener_ && e) e->eventHub().remove(listener_.get());
        listener_ = nullptr;
        return;
    }
    if (!e) {
        ENG_LOGW("ui", "'%s': no engine to take touches from", name().c_str());
        return;
    }
    TouchListener* l = TouchListener::create();
    if (!l) return;
    // The flag may have been set while touch was off; swallow_ carries it over to the new
    // listener.
    l->setSwallowTouches(swallow_);
    // The hub keeps the widget alive while a callback runs and drops the
    // listener when the widget dies, so `this` stays valid in them.
    l->onBegan = [this](Touch* t, Event* ev) { return onTouchBegan(t, ev); };
    l->onMoved = [this](Touch* t, Event* ev) { onTouchMoved(t, ev); };
    l->onEnded = [this](Touch* t, Event* ev) { onTouchEnded(t, ev); };
    l->onCancelled = [this](Touch* t, Event* ev) { onTouchCancelled(t, ev); };
    // Kept only when the hub accepted it.
    if (e->eventHub().addWithNodePriority(l, this, this)) listener_ = l;
}

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) listener_->setSwallowTouches(on);
}

// Tests in the widget's own space, so position, scale and rotation are accounted for. With a hit
// rect of {10, 10, 20, 20} on a 100 x 100 widget, local (15, 15) hits and (50, 50) misses.
bool Widget::hitTest(Vec2 worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    const Size& s = contentSize();
    const Rect r = hitRect_ ? *hitRect_ : Rect{0, 0, s.width, s.height};
    return r.containsPoint(p);
}

// Walks all the way to the root, because an outer clip can hide a point that an inner one shows.
// The point is converted afresh into the space of each clipping widget; with no clipping ancestor
// the answer is true.
bool Widget::isClippingParentContainsPoint(Vec2 worldPoint) const {
    for (const Node* p = parent(); p; p = p->parent()) {
        if (const auto* clip = dynamic_cast<const ClipNode*>(p)) {
            if (!clip->isPointShown(worldPoint)) return false;
            continue;
        }
        const auto* w = dynamic_cast<const Widget*>(p);
        if (!w || !w->clipsChildren()) continue;
        const Size& s = w->contentSize();
        if (!Rect{0, 0, s.width, s.height}.containsPoint(w->convertToNodeSpace(worldPoint)))
            return false;
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->location();
    began_ = p;
    // Cleared before the checks, so a takeover left from an earlier touch cannot mute this one.
    takenByPane_ = false;
    if (!enabled_ || !isAncestorsVisible() || !hitTest(p) || !isClippingParentContainsPoint(p))
        return false;
    // The callbacks below may release the widget, and propagate_ is read after them.
    RefPtr<Widget> keep(this);
    setHighlighted(true);
    pushDownEvent();
    if (propagate_) passOn(TouchKind::Began, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    const Vec2 p = touch->location();
    moved_ = p;
    // After a takeover only the widget's own highlight and report stop; the move is still passed
    // on below, since the pane needs it.
    if (!takenByPane_) {
        setHighlighted(hitTest(p) && isClippingParentContainsPoint(p));
        moveEvent();
    }
    if (propagate_) passOn(TouchKind::Moved, touch);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    const Vec2 p = touch->location();
    ended_ = p;
    if (takenByPane_) {
        takenByPane_ = false;
    } else {
        // Worked out before the highlight is dropped, as a look hook may change the size this test
        // uses.
        const bool inside = hitTest(p) && isClippingParentContainsPoint(p);
        // Dropped before the report, so a callback already sees the widget unpressed.
        setHighlighted(false);
        if (inside)
            releaseUpEvent();
        else
            cancelUpEvent();
    }
    if (propagate_) passOn(TouchKind::Ended, touch);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    ended_ = touch->location();
    if (takenByPane_) {
        takenByPane_ = false;
    } else {
        setHighlighted(false);
        cancelUpEvent();
    }
    if (propagate_) passOn(TouchKind::Cancelled, touch);
}

void Widget::paneTookTouch() {
    if (takenByPane_) return;
    RefPtr<Widget> keep(this);
    // Set before the callbacks, so a nested call returns early and Cancelled is reported once.
    takenByPane_ = true;
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::interceptTouchEvent(TouchKind, Widget*, Touch*) {}

void Widget::pushDownEvent() {
    reportTouch(TouchKind::Began);
}

void Widget::moveEvent() {
    reportTouch(TouchKind::Moved);
}

void Widget::releaseUpEvent() {
    reportTouch(TouchKind::Ended);
    // The touch callback may have taken the click listener away.
    if (clickCallback_) {
        // The local copy stays valid if the click listener replaces itself.
        ClickCallback click = clickCallback_;
        click(this);
    }
}

void Widget::cancelUpEvent() {
    reportTouch(TouchKind::Cancelled);
}

void Widget::reportTouch(TouchKind kind) {
    if (!touchCallback_) return;
    // A copy: the callback may replace itself.
    TouchCallback cb = touchCallback_;
    cb(this, kind);
}

void Widget::passOn(TouchKind phase, Touch* touch) {
    // Starts at the parent, so a pane never intercepts its own touch here, and stops at the first
    // intercepting one: with nested panes, only the inner one is called from here.
    for (Node* p = parent(); p; p = p->parent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && w->interceptsChildTouches()) {
            // Holds the pane while its handler runs, in case the handler leads to its removal.
            RefPtr<Widget> keep(w);
            w->interceptTouchEvent(phase, this, touch);
            return;
        }
    }
}

// ---- States ----------------------------------------------------------------

void Widget::setEnabled(bool on) {
    // Leaves highlighted_ alone: a widget disabled and enabled again during a press goes from
    // Pressed to Disabled and back to Pressed.
    enabled_ = on;
    refreshLook();
}

void Widget::setBright(bool on) {
    bright_ = on;
    refreshLook();
}

void Widget::setHighlighted(bool on) {
    highlighted_ = on;
    refreshLook();
}

// Disabled wins over Pressed, so a highlighted widget that is not bright still shows the disabled
// look.
Widget::Look Widget::look() const {
    if (!enabled_ || !bright_) return Look::Disabled;
    return highlighted_ ? Look::Pressed : Look::Normal;
}

void Widget::refreshLook() {
    const Look now = look();
    if (now == look_) return;
    // Stored before the hook runs, so a state change made inside the hook is compared with the new
    // look. Repeated moves inside the widget end at the check above and call no hook.
    look_ = now;
    onLookChanged(now);
}

// ---- Size ------------------------------------------------------------------

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // customSize_ is left untouched, so the switch can be undone: with a hand-set 200 x 40 and a
    // renderer of 80 x 20, on gives 80 x 20 and off gives 200 x 40 again.
    ignoreSize_ = ignore;
    Node::setContentSize(ignore ? virtualRendererSize() : customSize_);
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    // Must come before the size is chosen: the base virtualRendererSize() returns customSize_, so
    // a kind without a renderer gets the new size even with ignore on.
    customSize_ = size;
    Node::setContentSize(ignoreSize_ ? virtualRendererSize() : size);
    onSizeChanged();
}

void Widget::updateSizeFromRenderer() {
    if (!ignoreSize_) return;
    Node::setContentSize(virtualRendererSize());
    onSizeChanged();
}

void Widget::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!isVisible()) return;
    // Layout comes first so the children are drawn with it in the same visit; a hidden widget
    // skips both.
    adaptRenderers();
    Node::visit(renderer, parentTransform);
}

// ---- Children --------------------------------------------------------------

void Widget::addProtectedChild(Node* child, int localZ) {
    if (!child || child->parent()) {
        ENG_LOGW("ui", "'%s': protected child refused (null or already placed)", name().c_str());
        return;
    }
    const std::string childName = child->name();
    Node::addChild(child, localZ, childName);
    // Noted only if the child is really placed here afterwards, so protected_ holds no pointer to
    // a child that was not kept.
    if (child->parent() == this) protected_.push_back(child);
    shownRevision_ = 0;  // the child may have entered (and been listed) first
}

void Widget::removeProtectedChild(Node* child, bool cleanup) {
    if (!isProtectedChild(child)) return;
    // The note goes first: protected_ does not retain, and removing the child from the node may
    // release it.
    protected_.erase(std::find(protected_.begin(), protected_.end(), child));
    shownRevision_ = 0;
    Node::removeChild(child, cleanup);
}

bool Widget::isProtectedChild(const Node* child) const {
    return std::find(protected_.begin(), protected_.end(), child) != protected_.end();
}

// Sends a protected child through its own removal, so that no stale pointer stays in protected_.
void Widget::removeChild(Node* child, bool cleanup) {
    if (isProtectedChild(child)) {
        removeProtectedChild(child, cleanup);
        return;
    }
    Node::removeChild(child, cleanup);
}

void Widget::removeAllChildren(bool cleanup) {
    // Works on a copy because children() returns a list that changes as children leave. The
    // references in keep hold each child until the loop is done, and the parent check skips one
    // that an earlier removal already took away. Protected children are not listed, so they stay.
    std::vector<Node*> shown = children();
    RefVector<Node> keep;
    for (Node* c : shown) keep.pushBack(c);
    for (Node* c : keep)
        if (c->parent() == this) removeChild(c, cleanup);
}

// Without protected children this is the node's own list. Otherwise the filtered list is cached
// and rebuilt when the tree revision has moved on. The returned reference is to shared storage, so
// copy it before adding or removing children in a loop.
const std::vector<Node*>& Widget::children() const {
    const auto& all = Node::children();
    if (protected_.empty()) return all;
    if (shownRevision_ != Node::treeRevision()) {
        shown_.clear();
        for (Node* c : all)
            if (!isProtectedChild(c)) shown_.push_back(c);
        shownRevision_ = Node::treeRevision();
    }
    return shown_;
}

Node* Widget::getChildByTag(int tag) const {
    for (Node* c : children())
        if (c->tag() == tag) return c;
    return nullptr;
}

Node* Widget::getChildByName(const std::string& name) const {
    for (Node* c : children())
        if (c->name() == name) return c;
    return nullptr;
}

Widget* Widget::parentWidget() const {
    for (Node* p = parent(); p; p = p->parent())
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    return nullptr;
}

void Widget::onExit() {
    // A touch cut short by leaving the stage must not leave the pressed look.
    takenByPane_ = false;
    if (highlighted_) setHighlighted(false);
    Node::onExit();
}

// ---- Clone -----------------------------------------------------------------

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

// The order matters: base properties first, then what the kind adds, which can rely on the copied
// size settings, then the children. The type check only logs; the copy is still filled in and
// returned.
Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    if (typeid(*copy) != typeid(*this)) {
        ENG_LOGW("ui", "'%s' (%s) makes no clone instance of its own; cloned as %s", name().c_str(),
                 typeid(*this).name(), typeid(*copy).name());
    }
    copy->copyProperties(this);
    copy->copySpecialProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

void Widget::copyProperties(const Widget* m) {
    setName(m->name());
    setTag(m->tag());
    setLocalZOrder(m->localZOrder());
    setGlobalZOrder(m->globalZOrder());
    setPosition(m->position());
    setAnchorPoint(m->anchorPoint());
    setIgnoreAnchorPointForPosition(m->isIgnoreAnchorPointForPosition());
    setRotation(m->rotation());
    setScale(m->scaleX(), m->scaleY());
    setVisible(m->isVisible());
    setOpacity(m->opacity());
    setColor(m->color());
    setCascadeOpacityEnabled(m->isCascadeOpacityEnabled());
    setCascadeColorEnabled(m->isCascadeColorEnabled());
    // Registers or removes the copy's own listener, which matters for kinds whose init() turns
    // touch on. The swallow flag that follows reaches that listener too.
    setTouchEnabled(m->touchEnabled_);
    setSwallowTouches(m->swallow_);
    propagate_ = m->propagate_;
    hitRect_ = m->hitRect_;
    enabled_ = m->enabled_;
    bright_ = m->bright_;
    // No touch is on the copy, so it starts unpressed even if the model is being pressed. The
    // states are assigned directly and refreshLook() settles them once at the end.
    highlighted_ = false;
    ignoreSize_ = m->ignoreSize_;
    customSize_ = m->customSize_;
    // The base call is used because this class's setContentSize() would overwrite the customSize_
    // just copied. The size is the model's current one, whether it came from a renderer or by
    // hand.
    Node::setContentSize(m->contentSize());
    onSizeChanged();
    refreshLook();
}

void Widget::copySpecialProperties(const Widget*) {}

// Goes through the model's children(), so protected renderers are not cloned; the new instance
// makes its own. A child whose clone is null is skipped.
void Widget::copyClonedWidgetChildren(const Widget* model) {
    for (Node* c : model->children())
        if (Node* copy = c->clone()) addChild(copy, c->localZOrder(), c->name());
}

}  // namespace eng::ui
