#pragma once
// The base of every UI widget: a node with touch handling, enabled / bright /
// highlighted states, content-size adaptation, protected children and
// cloning. Main thread only.
//
// Touch rules. A touch-enabled widget owns a node-priority touch listener
// (registered at once by setTouchEnabled; the hub calls it only while the
// widget runs). Its callbacks call the virtual onTouchBegan / Moved / Ended /
// Cancelled, whose base versions do this:
//  - began: claims the touch when the widget is enabled, it and all its
//    ancestors are visible, hitTest passes and every clipping ancestor (a
//    clipping widget, a ClipNode) shows the point; then highlights, reports
//    kind Began and passes the event on;
//  - moved: every move of a claimed touch reports Moved, inside or outside,
//    and the highlight follows whether the finger is inside;
//  - ended inside: Ended, then the click listener; ended outside: Cancelled;
//  - cancelled: Cancelled.
// With propagation on (the default), each event is passed, after the widget
// handled it, to the nearest ancestor that intercepts child touches (a
// ScrollPane or ListPane), whatever the swallow flag. Such a pane may take a
// touch over (paneTookTouch): the widget then reports Cancelled once,
// reports nothing more for that touch and keeps passing it on.
//
// Protected children are real children (drawn, entered, ordered for events)
// that children(), childCount(), the getChildBy* look-ups, removeAllChildren
// and ui::findByName do not show. Kinds keep their renderers there.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/input/event.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"

namespace eng::ui {

// The kinds a touch callback receives; the numbers are part of the contract.
enum class TouchKind { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

// Where a picture comes from: a loose file through the search paths, or a
// sprite frame of the engine's frame store.
enum class ResType { File = 0, Frame = 1 };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchKind kind)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // ---- Touch ----------------------------------------------------------
    // Adds or removes the widget's own listener at once (also while shown).
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Default true: a claimed touch goes no further down the dispatch order.
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    // Default true: events are passed on to the nearest intercepting pane.
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }

    // A rect in the widget's own coordinates that replaces its bounds for
    // hit tests: points outside it miss even inside the picture.
    void setHitRect(const Rect& rect) { hitRect_ = rect; }
    void clearHitRect() { hitRect_.reset(); }
    bool hasHitRect() const { return hitRect_.has_value(); }
    Rect hitRect() const { return hitRect_.value_or(Rect{}); }
    // The point (world / design space) against the hit rect, or else the
    // widget's content rect. Visibility and clipping are not part of it.
    virtual bool hitTest(Vec2 worldPoint) const;
    // Every ancestor widget that clips its children holds the point, and
    // every ClipNode ancestor shows it.
    bool isClippingParentContainsPoint(Vec2 worldPoint) const;
    // The widget and every ancestor are visible.
    bool isAncestorsVisible() const;

    // World positions of the current (or last) touch.
    Vec2 touchBeganPosition() const { return began_; }
    Vec2 touchMovePosition() const { return moved_; }
    Vec2 touchEndPosition() const { return ended_; }

    // One of each; a new one replaces the old. Not copied by clone().
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // The hooks the widget's listener calls; see the rules above. An override
    // may take, refuse or swallow a touch itself.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Called by a pane that takes the touch over for scrolling: the widget
    // reports Cancelled once and ignores the rest of the touch.
    void paneTookTouch();
    bool isTouchTakenByPane() const { return takenByPane_; }

    // Panes answer true and receive their descendants' touch events.
    virtual bool interceptsChildTouches() const { return false; }
    virtual void interceptTouchEvent(TouchKind phase, Widget* sender, Touch* touch);

    // ---- States ---------------------------------------------------------
    // A disabled widget claims no touch and shows its disabled look.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Not bright: the disabled look, whatever the touch state.
    void setBright(bool on);
    bool isBright() const { return bright_; }
    // The pressed look; set while a claimed touch is inside.
    void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }

    // ---- Size -----------------------------------------------------------
    // With ignore on, the content size follows the widget's renderer (its
    // picture or text) and sizes set by hand are kept aside; off, the size
    // set by hand is used and renderers stretch to it.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    // The size set by hand (also while ignored).
    const Size& customSize() const { return customSize_; }
    // The natural size of the widget's renderer; the custom size for kinds
    // without one.
    virtual Size virtualRendererSize() const { return customSize_; }

    // Runs in visit, before the children are drawn; kinds lay their
    // renderers out here when something changed.
    virtual void adaptRenderers() {}
    void visit(Renderer& renderer, const Affine& parentTransform) override;

    // Whether this widget clips its children (hit tests of descendants then
    // need the point inside it).
    virtual bool clipsChildren() const { return false; }

    // ---- Children -------------------------------------------------------
    // Adds a child that stays out of children() and the look-ups. It keeps
    // its own name and tag.
    void addProtectedChild(Node* child, int localZ = 0);
    void removeProtectedChild(Node* child, bool cleanup = true);
    const std::vector<Node*>& protectedChildren() const { return protected_; }
    bool isProtectedChild(const Node* child) const;

    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    const std::vector<Node*>& children() const override;
    size_t childCount() const override { return children().size(); }
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;

    // The nearest ancestor that is a widget, or null.
    Widget* parentWidget() const;

    // ---- Clone ----------------------------------------------------------
    // A deep copy (autoreleased) of the same kind: properties and children,
    // with names and tags kept. Widget children are cloned as widgets, others
    // as Node::clone copies them (a label or sprite the game added comes
    // along; a kind that cannot be copied is left out with a log line). No
    // callbacks, listeners of the game, user objects or user data are
    // copied. Every kind answers its own createCloneInstance, and a game
    // widget must too: one that does not clones as its base kind, with a log
    // line.
    Widget* clone() const override;

    void onExit() override;

protected:
    // A fresh, empty widget of exactly this kind (every kind overrides it).
    virtual Widget* createCloneInstance() const;
    // Copies what the kind adds over the base (pictures, texts, ...).
    virtual void copySpecialProperties(const Widget* model);
    // Clones the model's children (those children() shows) into this one
    // (panes add to their content).
    virtual void copyClonedWidgetChildren(const Widget* model);

    // The look the states ask for changed.
    enum class Look { Normal, Pressed, Disabled };
    Look look() const;
    virtual void onLookChanged(Look) {}
    // The content size changed (by hand or by the renderer).
    virtual void onSizeChanged() {}
    // Sets the content size from virtualRendererSize() when ignoring the
    // custom size; kinds call it after their renderer changed.
    void updateSizeFromRenderer();

    // The steps of the base touch rules, for kinds that extend one step.
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    void reportTouch(TouchKind kind);
    void passOn(TouchKind phase, Touch* touch);

private:
    void copyProperties(const Widget* model);
    void refreshLook();

    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool ignoreSize_ = false;
    bool takenByPane_ = false;
    std::optional<Rect> hitRect_;
    Size customSize_;
    Vec2 began_, moved_, ended_;
    Look look_ = Look::Normal;
    RefPtr<TouchListener> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    std::vector<Node*> protected_;  // among the real children, not retained twice
    mutable std::vector<Node*> shown_;
    mutable uint64_t shownRevision_ = 0;
};

}  // namespace eng::ui
