#pragma once
// The scene-graph node. Children are owned (retained) by their parent and
// every look at them sees them sorted by (local z, order of arrival). Main
// thread only.
//
// Adding, removing and re-ordering a child cost the same whatever the number
// of siblings: the list is put back in order (and closed up) when it is next
// looked at, in one pass, so a run of changes costs one sort, not a shift of
// the whole list per change.
//
// Schedulers. Every node has a scheduler, whose action manager holds the
// node's actions: its own one (the engine's root scheduler unless the node
// sets another with setScheduler, as a node that belongs to the battle does
// in its init), or one a parent hands it. A scheduler is not inherited:
// only a container's addChild override hands one, by calling
// setSchedulerFromParent on the child before adding it. A handed scheduler
// lasts while the node stays with that parent: once the node has left it
// and is added to a parent that hands it nothing, it goes back to its own
// scheduler, its update, timers and actions moved with it. So a node ends on
// the scheduler of where it now lives: an overlay moved from a battle scene
// (which hands out the game scheduler) into the menu runs on the root again,
// and a node moved between two containers that hand out the same scheduler
// never leaves it (a pause set of that scheduler keeps holding it).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/ref_containers.h"
#include "engine/sched/scheduler.h"

namespace eng {

class Action;
enum class CommandKind : uint8_t;
class ProgramState;
class Renderer;
struct RenderCommand;
class ShaderProgram;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Repeat count meaning "until unscheduled".
    static constexpr unsigned kRepeatForever = Scheduler::kRepeatForever;

    // Autoreleased. The constructor is public for createAuto; prefer create.
    static Node* create();
    Node();
    virtual bool init();
    ~Node() override;

    // ---- Children -------------------------------------------------------
    // The two long forms are the overridable ones; the short forms forward
    // to the name form with the child's own z and name, so an override sees
    // every child whichever form adds it. (A subclass overriding one long
    // form writes `using Node::addChild;` to keep the others visible.)
    // A child that already has a parent, or a null child, is refused with a
    // log line. On a running parent the child enters at once (onEnter, then
    // onEnterTransitionFinished when the parent's transition has finished).
    virtual void addChild(Node* child, int localZ, int tag);
    virtual void addChild(Node* child, int localZ, const std::string& name);
    void addChild(Node* child);
    void addChild(Node* child, int localZ);

    // On a running parent the child gets onExitTransitionStarted and onExit;
    // cleanup (stop actions, unschedule) when asked, running or not.
    virtual void removeChild(Node* child, bool cleanup = true);
    // Does nothing without a parent.
    void removeFromParent(bool cleanup = true);
    // Virtual with the look-ups below, so a container that shows some of its
    // children as its own (a widget's protected children, a scroll pane's
    // content) can answer for the ones it shows.
    virtual void removeAllChildren(bool cleanup = true);
    // The first match only.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);

    // Direct children only, first match in child order; null when missing.
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    template <typename T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }

    // The children as the node shows them to its users. Drawing, the
    // lifecycle calls and the event order always walk every real child.
    // The list stays valid until the node's children change.
    virtual const std::vector<Node*>& children() const { return allChildren(); }
    virtual size_t childCount() const { return children_.size() - holes_; }
    Node* parent() const { return parent_; }

    // ---- Order ----------------------------------------------------------
    // Renews the order of arrival too, so the node comes to the front among
    // siblings of equal z.
    void setLocalZOrder(int z);
    int localZOrder() const { return localZ_; }
    // Commands are sorted by global z (stable) within their group.
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float globalZOrder() const { return globalZ_; }
    // Arrival stamp among siblings (renewed by addChild and setLocalZOrder).
    uint64_t orderOfArrival() const { return arrival_; }

    // ---- Identity -------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }
    // Retained; may be null.
    void setUserObject(Ref* obj) { userObject_ = obj; }
    Ref* userObject() const { return userObject_.get(); }
    // Not owned.
    void setUserData(void* data) { userData_ = data; }
    void* userData() const { return userData_; }

    // ---- Transform ------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& position() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }

    // A fraction of the content size; the pivot of rotation and scale.
    void setAnchorPoint(Vec2 a);
    const Vec2& anchorPoint() const { return anchor_; }
    Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(const Size& s);
    const Size& contentSize() const { return size_; }
    // When set, the position is the node's lower-left corner whatever its
    // anchor (scenes and layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Clockwise degrees.
    void setRotation(float degrees);
    float rotation() const { return rotation_; }
    // Negative scales mirror.
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    // The X scale; meaningful as "the" scale when X and Y agree.
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

    // Parent space <- node space.
    const Affine& nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    // The same, measured from the anchor point instead of the lower-left.
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    // The position in world space (the parent's transform applied).
    Vec2 worldPosition() const;
    // The content rect in the parent's space (axis-aligned bounds).
    Rect boundingBox() const;

    // ---- Look -----------------------------------------------------------
    // An invisible node skips its whole subtree when drawn.
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t opacity() const { return opacity_; }
    // Own opacity times the parent's displayed one when the parent cascades.
    uint8_t displayedOpacity() const;
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& color() const { return color_; }
    Color3B displayedColor() const;
    // Whether this node's opacity / colour multiplies into its children's.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // ---- Lifecycle (subclasses call the base first) ----------------------
    // Marks the node running, resumes its timers, actions and listeners (a
    // pause set of its scheduler keeps holding them: see Scheduler), then
    // enters the children in child order.
    virtual void onEnter();
    // Sets the transition-finished flag, then recurses parent-first.
    virtual void onEnterTransitionFinished();
    // Clears the flag, then recurses parent-first.
    virtual void onExitTransitionStarted();
    // Exits the children first, then pauses the node.
    virtual void onExit();
    // Stops every action and unschedules every callback, recursively.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    bool isTransitionFinished() const { return transitionFinished_; }

    // ---- Scheduling -----------------------------------------------------
    // The scheduler that runs this node's update, timers and actions (see
    // the top of this file).
    // Sets the node's own scheduler, which it keeps wherever it goes. Setting
    // it MOVES the node's entries, timers and running actions, with their
    // state, to the new scheduler. Children keep theirs.
    void setScheduler(Scheduler* scheduler);
    // For addChild overrides, on the child before adding it: runs the node
    // on `scheduler` while it stays under the parent it joins (moving its
    // entries as setScheduler does), then back on its own.
    void setSchedulerFromParent(Scheduler* scheduler);
    Scheduler* scheduler() const { return scheduler_.get(); }
    // The scheduler the node goes back to when a handed one ends.
    Scheduler* ownScheduler() const {
        return ownScheduler_ ? ownScheduler_.get() : scheduler_.get();
    }
    // The manager of the node's scheduler; null without a scheduler.
    ActionManager* actionManager() const;

    // Calls update(dt) every frame from the next frame on.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);

    using TimerFn = eng::TimerFn;
    // `repeat` counts the calls after the first. A node that is not running
    // registers its timers paused; entering resumes them.
    void schedule(TimerFn fn, float interval, unsigned repeat, float delay, const std::string& key);
    void schedule(TimerFn fn, float interval, const std::string& key);
    void scheduleOnce(TimerFn fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Actions run in the node's scheduler's action manager; a node that is
    // not running registers them paused. Returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t runningActionCount() const;

    // Pauses / resumes the node's timers, actions and listeners; resume does
    // not lift a pause set of its scheduler.
    void pause();
    void resume();
    // Set by pause() and by leaving the stage; cleared by resume() and entering.
    bool isPaused() const { return paused_; }

    // ---- Drawing --------------------------------------------------------
    // Skips invisible nodes; otherwise visitChildren with the world transform.
    virtual void visit(Renderer& renderer, const Affine& parentTransform);
    // Children with z < 0, then draw(), then children with z >= 0.
    void visitChildren(Renderer& renderer, const Affine& transform);
    // Emits this node's own commands; a plain node emits none.
    virtual void draw(Renderer& renderer, const Affine& transform);

    // The program this node draws with, and its uniform values; both show in
    // the node's commands. setProgram(nullptr) restores the default program.
    // Virtual so containers can pass a program on to what they draw.
    virtual void setProgram(ShaderProgram* program);
    virtual void setProgramState(ProgramState* state);
    ShaderProgram* program() const;
    ProgramState* programState() const { return programState_.get(); }
    // Fills the fields every command of this node shares: kind, global z,
    // transform, node, displayed colour and opacity, program and uniforms.
    void fillCommand(RenderCommand& command, CommandKind kind, const Affine& transform) const;

    // Bumped by every change of any tree's shape or order, so cached orders
    // (the event hub's) know when to rebuild.
    static uint64_t treeRevision() { return s_treeRevision; }

    // ---- Copying ----------------------------------------------------------
    // An autoreleased copy of the node and of those of its children that can
    // be copied (widget templates are cloned with whatever the game added to
    // them). Name, tag, z orders, transform, look and the program with its
    // values are copied; actions, timers, listeners, user objects and user
    // data are not. A kind that does not say how it is copied
    // (createCloneNode) gives null with one log line, and is left out of its
    // parent's copy. Widgets add their own rules (ui::Widget::clone).
    virtual Node* clone() const;

protected:
    // A fresh, autoreleased node of exactly this kind holding what the kind
    // adds over Node; null when the kind cannot be copied. Node's answers a
    // plain node; a kind that does not override it cannot be copied.
    virtual Node* createCloneNode() const;
    // Copies what clone copies of the Node part of model.
    void copyNodeProperties(const Node& model);
    // Adds copies of model's children (those children() shows) to this node.
    void addClonesOfChildren(const Node& model);

private:
    friend class EventHub;
    // Every real child, in order (settled first).
    const std::vector<Node*>& allChildren() const {
        if (holes_ != 0 || sortedEnd_ != children_.size()) settleChildren();
        return children_;
    }
    RefVector<Node> childSnapshot() const { return RefVector<Node>(allChildren()); }
    // Closes up the slots of removed children and merges the children
    // appended out of order into place.
    void settleChildren() const;
    // Appends the child (retained) with a new order of arrival.
    void insertChild(Node* child, int localZ);
    // Empties the child's slot; the caller takes over its reference. False
    // when the child is not in the list.
    bool vacateSlot(Node* child);
    void detachChild(Node* child, bool cleanup);
    void markTransformDirty() { transformDirty_ = true; }
    // The node's scheduler, taking the engine's root one when it has none.
    Scheduler* ensureScheduler();
    void moveToScheduler(Scheduler* scheduler);
    // Called by the base addChild: a handed scheduler whose parent the node
    // has left gives way to the node's own.
    void endLeftOverScheduler();
    // The node left the parent that handed it its scheduler.
    void leftParent() { handedLeft_ = ownScheduler_ != nullptr; }

    Node* parent_ = nullptr;
    // Retained children. Sorted by (localZ_, arrival_) over [0, sortedEnd_),
    // holes (null) aside; children appended out of order follow; holes are
    // left by removed children. allChildren() settles it: sorted, no holes.
    // The last slot is never a hole.
    mutable std::vector<Node*> children_;
    mutable size_t sortedEnd_ = 0;
    mutable size_t holes_ = 0;
    // This node's index in its parent's children_.
    mutable size_t slot_ = 0;
    // Next to the tree's fields: adding and removing reads both.
    bool running_ = false;
    bool transitionFinished_ = false;
    bool paused_ = false;
    bool hasListeners_ = false;  // the event hub holds listeners for this node

    RefPtr<Scheduler> scheduler_;
    // Set while the node runs on a scheduler a parent handed it: its own.
    RefPtr<Scheduler> ownScheduler_;
    bool handedLeft_ = false;  // it has left that parent since
    int localZ_ = 0;
    uint64_t arrival_ = 0;
    float globalZ_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    RefPtr<Ref> userObject_;
    void* userData_ = nullptr;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    bool ignoreAnchor_ = false;
    float rotation_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
    mutable Affine transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    RefPtr<ProgramState> programState_;

    static inline uint64_t s_treeRevision = 1;
};

}  // namespace eng
