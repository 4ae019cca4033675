#include "engine/core/node.h"

#include <cmath>
#include <typeinfo>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/sched/action_manager.h"

namespace eng {
namespace {
uint64_t g_nextArrival = 1;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Node* Node::create() {
    return createAuto<Node>();
}

Node::Node() {
    if (Engine* e = Engine::current()) scheduler_ = &e->scheduler();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // Children outlive their parent when someone else holds them: they are
    // detached first, then released.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->leftParent();
    }
    children_.clear();
    if (hasListeners_) {
        if (Engine* e = Engine::current()) e->eventHub().removeForNode(this);
    }
}

// ---- Children ------------------------------------------------------------

void Node::insertChild(Node* child, int localZ) {
    child->localZ_ = localZ;
    child->arrival_ = g_nextArrival++;
    const auto& raw = children_.raw();
    // The newest arrival goes after every sibling of equal z.
    size_t pos = raw.size();
    while (pos > 0 && raw[pos - 1]->localZ_ > localZ) --pos;
    children_.insert(pos, child);
    child->parent_ = this;
    ++s_treeRevision;
}

static bool refuseChild(const Node* parent, const Node* child) {
    if (!child) {
        ENG_LOGW("node", "addChild: null child refused");
        return true;
    }
    if (child->parent()) {
        ENG_LOGW("node", "addChild: '%s' already has a parent", child->name().c_str());
        return true;
    }
    for (const Node* p = parent; p; p = p->parent()) {
        if (p == child) {
            ENG_LOGW("node", "addChild: '%s' would become its own descendant",
                     child->name().c_str());
            return true;
        }
    }
    return false;
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (refuseChild(this, child)) return;
    child->endLeftOverScheduler();
    child->tag_ = tag;
    insertChild(child, localZ);
    if (running_) {
        child->onEnter();
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionFinished();
    }
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (refuseChild(this, child)) return;
    child->endLeftOverScheduler();
    if (&name != &child->name_) child->name_ = name;
    insertChild(child, localZ);
    if (running_) {
        child->onEnter();
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionFinished();
    }
}

void Node::addChild(Node* child) {
    if (!child) {
        ENG_LOGW("node", "addChild: null child refused");
        return;
    }
    addChild(child, child->localZ_, child->name_);
}

void Node::addChild(Node* child, int localZ) {
    if (!child) {
        ENG_LOGW("node", "addChild: null child refused");
        return;
    }
    addChild(child, localZ, child->name_);
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_.at(index);
    if (!child) return;
    RefPtr<Node> keep(child);
    // A child not entered yet (its parent is still entering its siblings)
    // has nothing to leave.
    if (running_ && child->running_) {
        child->onExitTransitionStarted();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The hooks may have moved the child already.
    if (child->parent_ != this) return;
    long at = children_.indexOf(child);
    child->parent_ = nullptr;
    child->leftParent();
    if (at >= 0) children_.erase(static_cast<size_t>(at));
    ++s_treeRevision;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    long at = children_.indexOf(child);
    if (at >= 0) detachChild(static_cast<size_t>(at), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    RefVector<Node> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this) removeChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    if (!parent_) {
        arrival_ = g_nextArrival++;
        return;
    }
    RefPtr<Node> keep(this);
    auto& siblings = parent_->children_;
    long at = siblings.indexOf(this);
    if (at >= 0) siblings.erase(static_cast<size_t>(at));
    parent_->insertChild(this, z);
}

// ---- Transform -----------------------------------------------------------

void Node::setPosition(Vec2 p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markTransformDirty();
}

void Node::setContentSize(const Size& s) {
    size_ = s;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    setScale(sx, scaleY_);
}
void Node::setScaleY(float sy) {
    setScale(scaleX_, sy);
}

const Affine& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    const Vec2 ap = anchorPointInPoints();
    float x = position_.x, y = position_.y;
    if (ignoreAnchor_) {
        x += ap.x;
        y += ap.y;
    }
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        const float r = rotation_ * kPi / 180.0f;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    // translate(x, y) * rotate clockwise * scale * translate(-anchor)
    Affine t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    t.tx = x - (t.a * ap.x + t.c * ap.y);
    t.ty = y - (t.b * ap.x + t.d * ap.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint) - anchorPointInPoints();
}

Vec2 Node::worldPosition() const {
    return parent_ ? parent_->convertToWorldSpace(position_) : position_;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect{0, 0, size_.width, size_.height});
}

// ---- Look ----------------------------------------------------------------

uint8_t Node::displayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    return static_cast<uint8_t>(opacity_ * parent_->displayedOpacity() / 255);
}

Color3B Node::displayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    const Color3B p = parent_->displayedColor();
    return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
            static_cast<uint8_t>(color_.b * p.b / 255)};
}

// ---- Lifecycle -----------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    paused_ = false;
    if (scheduler_) scheduler_->resumeTarget(this);
    RefVector<Node> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionFinished() {
    transitionFinished_ = true;
    RefVector<Node> snapshot = children_;
    // A child added meanwhile got the call from addChild already.
    for (Node* child : snapshot)
        if (child->parent_ == this && child->running_ && !child->transitionFinished_)
            child->onEnterTransitionFinished();
}

void Node::onExitTransitionStarted() {
    transitionFinished_ = false;
    RefVector<Node> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this) child->onExitTransitionStarted();
}

void Node::onExit() {
    RefVector<Node> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this && child->running_) child->onExit();
    running_ = false;
    transitionFinished_ = false;
    paused_ = true;
    if (scheduler_) scheduler_->pauseTarget(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    RefVector<Node> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this) child->cleanup();
}

// ---- Scheduling ----------------------------------------------------------

Scheduler* Node::ensureScheduler() {
    if (!scheduler_) {
        if (Engine* e = Engine::current()) scheduler_ = &e->scheduler();
    }
    if (!scheduler_) ENG_LOGW("node", "'%s' has no scheduler (no engine)", name_.c_str());
    return scheduler_.get();
}

void Node::moveToScheduler(Scheduler* scheduler) {
    if (scheduler == scheduler_.get()) return;
    // Keeps the node alive while the old scheduler lets go of it.
    RefPtr<Node> keep(this);
    if (scheduler_) scheduler_->moveTarget(this, *scheduler);
    scheduler_ = scheduler;
}

void Node::setScheduler(Scheduler* scheduler) {
    if (!scheduler) {
        ENG_LOGW("node", "setScheduler: null scheduler refused");
        return;
    }
    ownScheduler_ = nullptr;
    handedLeft_ = false;
    moveToScheduler(scheduler);
}

void Node::setSchedulerFromParent(Scheduler* scheduler) {
    if (!scheduler) {
        ENG_LOGW("node", "setSchedulerFromParent: null scheduler refused");
        return;
    }
    handedLeft_ = false;
    Scheduler* own = ownScheduler();
    // Handed its own scheduler, the node simply keeps it.
    ownScheduler_ = scheduler == own ? nullptr : own;
    moveToScheduler(scheduler);
}

void Node::endLeftOverScheduler() {
    if (!handedLeft_) return;
    handedLeft_ = false;
    RefPtr<Scheduler> own = std::move(ownScheduler_);
    ownScheduler_ = nullptr;
    if (own) moveToScheduler(own.get());
}

ActionManager* Node::actionManager() const {
    return scheduler_ ? &scheduler_->actionManager() : nullptr;
}

void Node::scheduleUpdate(int priority) {
    if (Scheduler* s = ensureScheduler())
        s->scheduleUpdate<Node>(this, priority, !running_ || paused_);
}

void Node::unscheduleUpdate() {
    if (scheduler_) scheduler_->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(TimerFn fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (Scheduler* s = ensureScheduler())
        s->schedule(std::move(fn), this, interval, repeat, delay, !running_ || paused_, key);
}

void Node::schedule(TimerFn fn, float interval, const std::string& key) {
    schedule(std::move(fn), interval, kRepeatForever, 0, key);
}

void Node::scheduleOnce(TimerFn fn, float delay, const std::string& key) {
    if (Scheduler* s = ensureScheduler())
        s->scheduleOnce(std::move(fn), this, delay, !running_ || paused_, key);
}

void Node::unschedule(const std::string& key) {
    if (scheduler_) scheduler_->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (scheduler_) scheduler_->unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler_ && scheduler_->isScheduled(key, this);
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Scheduler* s = ensureScheduler();
    if (!s) return nullptr;
    s->actionManager().addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() {
    if (scheduler_) scheduler_->actionManager().stopAllActions(this);
}

void Node::stopAction(Action* action) {
    if (scheduler_ && action) scheduler_->actionManager().stopAction(action);
}

void Node::stopActionByTag(int tag) {
    if (scheduler_) scheduler_->actionManager().stopActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return scheduler_ ? scheduler_->actionManager().getActionByTag(tag, this) : nullptr;
}

size_t Node::runningActionCount() const {
    return scheduler_ ? scheduler_->actionManager().runningActionCount(this) : 0;
}

void Node::pause() {
    paused_ = true;
    if (scheduler_) scheduler_->pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    if (scheduler_) scheduler_->resumeTarget(this);
}

// ---- Drawing -------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!visible_) return;
    visitChildren(renderer, parentTransform * nodeToParentTransform());
}

void Node::visitChildren(Renderer& renderer, const Affine& transform) {
    const auto& ch = children_.raw();
    size_t i = 0;
    for (; i < ch.size() && ch[i]->localZ_ < 0; ++i) ch[i]->visit(renderer, transform);
    draw(renderer, transform);
    for (; i < ch.size(); ++i) ch[i]->visit(renderer, transform);
}

void Node::draw(Renderer&, const Affine&) {}

void Node::setProgram(ShaderProgram* program) {
    if (!program) {
        programState_ = nullptr;
        return;
    }
    if (programState_ && programState_->program() == program) return;
    programState_ = ProgramState::create(program);
}

void Node::setProgramState(ProgramState* state) {
    programState_ = state;
}

ShaderProgram* Node::program() const {
    return programState_ ? programState_->program() : nullptr;
}

// ---- Copying -------------------------------------------------------------

Node* Node::createCloneNode() const {
    return Node::create();
}

Node* Node::clone() const {
    Node* copy = createCloneNode();
    if (copy && typeid(*copy) != typeid(*this)) copy = nullptr;  // autoreleased: let it go
    if (!copy) {
        ENG_LOGW("node", "'%s' (%s) cannot be copied; left out", name_.c_str(),
                 typeid(*this).name());
        return nullptr;
    }
    copy->copyNodeProperties(*this);
    copy->addClonesOfChildren(*this);
    return copy;
}

void Node::copyNodeProperties(const Node& m) {
    setName(m.name_);
    setTag(m.tag_);
    localZ_ = m.localZ_;
    setGlobalZOrder(m.globalZ_);
    setContentSize(m.size_);
    setAnchorPoint(m.anchor_);
    setIgnoreAnchorPointForPosition(m.ignoreAnchor_);
    setPosition(m.position_);
    setRotation(m.rotation_);
    setScale(m.scaleX_, m.scaleY_);
    setVisible(m.visible_);
    setOpacity(m.opacity_);
    setColor(m.color_);
    setCascadeOpacityEnabled(m.cascadeOpacity_);
    setCascadeColorEnabled(m.cascadeColor_);
    if (m.programState_) setProgramState(m.programState_->clone());
}

void Node::addClonesOfChildren(const Node& model) {
    for (const Node* child : model.children())
        if (Node* copy = child->clone()) addChild(copy, child->localZOrder(), child->name());
}

void Node::fillCommand(RenderCommand& c, CommandKind kind, const Affine& transform) const {
    c.kind = kind;
    c.globalZ = globalZ_;
    c.transform = transform;
    c.node = this;
    c.color = Color4B(displayedColor(), displayedOpacity());
    if (programState_) {
        c.programId = programState_->program()->id();
        c.uniforms = programState_->values();
    }
}

}  // namespace eng
