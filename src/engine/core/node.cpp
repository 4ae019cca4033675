/*
 * Implements a scene-graph node: a retained child list, a cached transform, lifecycle calls passed
 * down the tree, and timers and actions handed on to a scheduler. Adding and removing only append
 * to the list or leave a null hole in it; the sorting waits until allChildren() is asked for,
 * which then runs settleChildren(). Each child stores its own index in the parent's list, so any
 * code that moves entries must renew slot_. Lifecycle calls walk a snapshot and check parent_
 * again, because hooks may change the tree meanwhile. A scheduler handed over by a parent is kept
 * apart from the node's own one, and the base addChild brings the own one back once that parent
 * has been left. Drawing multiplies transforms on the way down and relies on the settled order.
 */
#include "engine/core/node.h"

#include <algorithm>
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
// One counter serves all parents, so no two stamps are equal and siblings of equal z have a
// definite order. It starts at 1; a node that was never stamped has 0.
uint64_t g_nextArrival = 1;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Node* Node::create() {
    return createAuto<Node>();
}

Node::Node() {
    // Without an engine scheduler_ stays null here, and ensureScheduler() tries again when
    // something is first scheduled or run.
    if (Engine* e = Engine::current()) scheduler_ = &e->scheduler();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // Children outlive their parent when someone else holds them: they are
    // detached first, then released.
    std::vector<Node*> children;
    // The list is swapped out first, so children_ is already empty while the children are being
    // released.
    children.swap(children_);
    for (Node* child : children) {
        // The list is not settled here, so removed children may still show as null holes.
        if (!child) continue;
        child->parent_ = nullptr;
        // Notes that a handed scheduler has lost its parent, so that a surviving child goes back
        // to its own when it is next added.
        child->leftParent();
    }
    for (Node* child : children)
        if (child) child->release();
    // The flag spares nodes without listeners the call into the hub.
    if (hasListeners_) {
        if (Engine* e = Engine::current()) e->eventHub().removeForNode(this);
    }
}

// ---- Children ------------------------------------------------------------

namespace {
// Lower z first, then earlier arrival. The stamps differ, so two distinct siblings never compare
// as equal.
bool childBefore(const Node* a, const Node* b) {
    return a->localZOrder() != b->localZOrder() ? a->localZOrder() < b->localZOrder()
                                                : a->orderOfArrival() < b->orderOfArrival();
}
// A tail this short is put in place child by child; a longer one is sorted
// and merged.
constexpr size_t kShortTail = 8;

// A child's z as an unsigned key that orders like the z, with the child.
struct Keyed {
    // The sign bit is flipped so that unsigned order matches signed order: z -1 becomes 0x7fffffff
    // and z 0 becomes 0x80000000, which is larger.
    uint32_t key;
    Node* node;
};

// Stable least-significant-byte radix sort; passes over a byte that all keys
// share are skipped, so the usual small range of z values takes one or two.
void radixSortByKey(std::vector<Keyed>& items) {
    std::vector<Keyed> scratch(items.size());
    for (int shift = 0; shift < 32; shift += 8) {
        // Counts are stored one place up, so after the running sum count[b] is where bucket b
        // starts. For the bytes 3, 1, 3 bucket 1 starts at 0 and bucket 3 at 1.
        size_t count[257] = {};
        for (const Keyed& k : items) ++count[((k.key >> shift) & 0xff) + 1];
        // One bucket holding all the items means they share this byte, and the pass would change
        // nothing.
        if (std::find(count + 1, count + 257, items.size()) != count + 257) continue;
        for (int b = 1; b < 257; ++b) count[b] += count[b - 1];
        // Items are taken in their current order and each goes to the next free place of its
        // bucket. This keeps the pass stable, which the later passes and the order of arrival both
        // depend on.
        for (const Keyed& k : items) scratch[count[(k.key >> shift) & 0xff]++] = k;
        items.swap(scratch);
    }
}
}  // namespace

// Works in two steps: close up the holes, then merge the tail [sortedEnd_, size) into the sorted
// prefix. It is const because look-ups trigger it; the list and the slots it touches are mutable.
// firstMoved is the lowest index whose child may have changed place, and the list's size means
// none did.
void Node::settleChildren() const {
    auto& v = children_;
    size_t firstMoved = v.size();
    if (holes_ != 0) {
        size_t w = 0, sorted = 0;
        for (size_t r = 0; r < v.size(); ++r) {
            // Translates sortedEnd_ to its place after the holes are gone. With [A, null, B, C]
            // and sortedEnd_ 3, w is 2 when r reaches 3, so the prefix becomes [A, B] and the tail
            // [C].
            if (r == sortedEnd_) sorted = w;
            if (v[r])
                v[w++] = v[r];
            else if (firstMoved == v.size())
                firstMoved = w;
        }
        // A fully sorted list never meets sortedEnd_ inside the loop, so the whole compacted list
        // is the prefix.
        if (sortedEnd_ >= v.size()) sorted = w;
        v.resize(w);
        sortedEnd_ = sorted;
        holes_ = 0;
        firstMoved = std::min(firstMoved, w);
    }
    if (sortedEnd_ < v.size()) {
        // Taken only after the resize above; nothing below changes the list's size, so the
        // iterator stays valid.
        const auto mid = v.begin() + static_cast<std::ptrdiff_t>(sortedEnd_);
        if (v.size() - sortedEnd_ <= kShortTail) {
            for (size_t i = sortedEnd_; i < v.size(); ++i) {
                // Everything before i is sorted by now, so a binary search finds the place. For z
                // values [0, 2, 5] and a tail child of z 1 the place is index 1, the rotation
                // gives [0, 1, 2, 5], and slots from 1 on are renewed.
                const auto at = std::upper_bound(
                    v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v[i], childBefore);
                firstMoved = std::min(firstMoved, static_cast<size_t>(at - v.begin()));
                std::rotate(at, v.begin() + static_cast<std::ptrdiff_t>(i),
                            v.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            }
        } else {
            // The tail is in order of arrival (children are only ever
            // appended), so a stable sort by z alone puts it in order: a
            // radix sort on the z values copied out of the nodes, which lie
            // all over memory while their keys side by side do not.
            std::vector<Keyed> tail;
            tail.reserve(v.size() - sortedEnd_);
            for (auto it = mid; it != v.end(); ++it)
                tail.push_back({static_cast<uint32_t>((*it)->localZ_) ^ 0x80000000u, *it});
            radixSortByKey(tail);
            // The front of the sorted tail has its lowest z and, among those, the earliest
            // arrival. Prefix children before this point stay where they are, so only the rest is
            // merged.
            const auto at = std::upper_bound(v.begin(), mid, tail.front().node, childBefore);
            const size_t from = static_cast<size_t>(at - v.begin());
            firstMoved = std::min(firstMoved, from);
            std::vector<Node*> merged;
            merged.reserve(v.size() - from);
            size_t t = 0;
            for (auto it = at; it != mid; ++it) {
                // Every tail child arrived after every prefix child: at equal
                // z the prefix child comes first.
                const uint32_t head = static_cast<uint32_t>((*it)->localZ_) ^ 0x80000000u;
                while (t < tail.size() && tail[t].key < head) merged.push_back(tail[t++].node);
                merged.push_back(*it);
            }
            // What is left of the tail belongs after the last prefix child. merged then holds
            // exactly size - from entries and fills the range from `at` to the end.
            for (; t < tail.size(); ++t) merged.push_back(tail[t].node);
            std::copy(merged.begin(), merged.end(), at);
        }
        sortedEnd_ = v.size();
    }
    // Restores the rule that v[i]->slot_ == i, which vacateSlot relies on. Slots below firstMoved
    // are still right.
    for (size_t i = firstMoved; i < v.size(); ++i) v[i]->slot_ = i;
}

// Shared by addChild and setLocalZOrder; it calls no lifecycle hooks, so a change of z does not
// make the node leave and enter again.
void Node::insertChild(Node* child, int localZ) {
    child->localZ_ = localZ;
    child->arrival_ = g_nextArrival++;
    child->retain();
    // The newest arrival goes after every sibling of equal z, so appending
    // keeps the order unless a sibling has a higher z.
    const bool inOrder = sortedEnd_ == children_.size() &&
                         (children_.empty() || children_.back()->localZ_ <= localZ);
    // Read before the push, when the size is still the index the child is about to get.
    child->slot_ = children_.size();
    children_.push_back(child);
    // When the child is out of order sortedEnd_ stays behind the size, and that difference is what
    // tells allChildren() to settle. After z values 0, 0, 5, adding another 5 keeps the list
    // sorted; adding 2 leaves sortedEnd_ at 3 with 4 entries.
    if (inOrder) sortedEnd_ = children_.size();
    child->parent_ = this;
    ++s_treeRevision;
}

bool Node::vacateSlot(Node* child) {
    size_t i = child->slot_;
    if (i >= children_.size() || children_[i] != child) {
        // Never expected: the slot is kept up to date by every change.
        const auto it = std::find(children_.begin(), children_.end(), child);
        ENG_LOGE("node", "'%s' was not at its slot", child->name().c_str());
        if (it == children_.end()) return false;
        i = static_cast<size_t>(it - children_.begin());
    }
    // A hole is left instead of closing the gap, so the siblings keep their indexes and their
    // slot_ values stay right.
    children_[i] = nullptr;
    ++holes_;
    // The last slot is never a hole: appending can then tell whether it keeps
    // the order, and a list emptied child by child ends empty.
    while (!children_.empty() && !children_.back()) {
        children_.pop_back();
        --holes_;
    }
    // Dropping trailing entries may have cut into the sorted prefix, so its end must not lie
    // beyond the list.
    sortedEnd_ = std::min(sortedEnd_, children_.size());
    // Closed up before the holes outnumber the children, so a node whose
    // children come and go without anyone looking does not grow.
    if (holes_ > 16 && holes_ * 2 > children_.size()) settleChildren();
    ++s_treeRevision;
    return true;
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
    // Starts at the parent itself, so adding a node to itself is refused as well. The child has no
    // parent at this point, but it may be the root of the tree that the parent hangs in.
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
    // Done before the child is inserted and enters, so onEnter already resumes it on the scheduler
    // it will stay with.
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
    // The short forms pass the child's own name_ by reference; then there is nothing to assign.
    if (&name != &child->name_) child->name_ = name;
    insertChild(child, localZ);
    if (running_) {
        child->onEnter();
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionFinished();
    }
}

void Node::addChild(Node* child) {
    // Checked here too, because the child's z and name are read before the long form could refuse
    // a null.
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

void Node::detachChild(Node* child, bool cleanup) {
    // Holds the child through its exit hooks, cleanup and the release of the list's reference; the
    // last use of it here is over before `keep` lets go.
    RefPtr<Node> keep(child);
    // A child not entered yet (its parent is still entering its siblings)
    // has nothing to leave.
    if (running_ && child->running_) {
        child->onExitTransitionStarted();
        child->onExit();
    }
    // Runs while the child still has its parent and, like the exit calls, before the slot is
    // emptied.
    if (cleanup) child->cleanup();
    // The hooks may have moved the child already.
    if (child->parent_ != this) return;
    const bool vacated = vacateSlot(child);
    child->parent_ = nullptr;
    child->leftParent();
    if (vacated) child->release();  // the list's reference; `keep` still holds it
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // removeChild changes the list, so the loop walks a copy. The parent test skips children that
    // an earlier child's hooks have already removed or moved.
    RefVector<Node> snapshot = childSnapshot();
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
    // The list is settled first, so among several matches the one with the lowest z wins, then the
    // earliest arrival.
    for (Node* child : allChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : allChildren())
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    if (!parent_) {
        // Without a parent there is no list to re-order; the new stamp and z are simply stored.
        arrival_ = g_nextArrival++;
        return;
    }
    // Keeps the node alive while its list reference changes over from the old slot to the new one.
    RefPtr<Node> keep(this);
    Node* parent = parent_;
    if (!parent->vacateSlot(this)) return;
    // Goes through the insert even when z is unchanged, since the new stamp is what brings the
    // node in front of siblings of equal z.
    parent->insertChild(this, z);
    release();  // the old slot's reference; the new slot holds its own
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

// Rebuilt only after a setter has marked it dirty. The cache holds just the step to the parent, so
// moving a node does not require marking its descendants.
const Affine& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    const Vec2 ap = anchorPointInPoints();
    float x = position_.x, y = position_.y;
    // Shifting by the anchor cancels its effect on placement: without rotation and at scale 1 the
    // lower-left corner lands on the position. The anchor remains the pivot.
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
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0) goes
    // to (0, -1), a clockwise turn with y pointing up.
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    // Chosen so that the anchor lands on (x, y). With position (10, 20), anchor (5, 0) in points
    // and scale 2, tx is 10 - 10 = 0, and the anchor's x maps to 2 * 5 + 0 = 10.
    t.tx = x - (t.a * ap.x + t.c * ap.y);
    t.ty = y - (t.b * ap.x + t.d * ap.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform is applied first and
    // the root's last. The product is not cached; each call climbs the whole chain.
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
    // For a 100 by 40 node with anchor (0.5, 0.5), the point (0, 0) stands for (50, 20) measured
    // from the lower-left corner.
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
    // The climb ends at the first parent that does not cascade, whatever the ancestors above it
    // do.
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    // The product is computed as int, so it does not overflow a byte, and the division rounds
    // down: 128 under a displayed 128 gives 16384 / 255 = 64.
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
    // Set before the children are walked, so a child added by a hook during the walk enters
    // through addChild. The running_ test below then keeps it from entering twice.
    running_ = true;
    paused_ = false;
    if (scheduler_) scheduler_->resumeTarget(this);
    RefVector<Node> snapshot = childSnapshot();
    for (Node* child : snapshot)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionFinished() {
    // Set before the walk, so that addChild gives the call to children added while it goes on.
    transitionFinished_ = true;
    RefVector<Node> snapshot = childSnapshot();
    // A child added meanwhile got the call from addChild already.
    for (Node* child : snapshot)
        if (child->parent_ == this && child->running_ && !child->transitionFinished_)
            child->onEnterTransitionFinished();
}

void Node::onExitTransitionStarted() {
    transitionFinished_ = false;
    RefVector<Node> snapshot = childSnapshot();
    for (Node* child : snapshot)
        if (child->parent_ == this) child->onExitTransitionStarted();
}

void Node::onExit() {
    RefVector<Node> snapshot = childSnapshot();
    // Children that never entered, or have already left, get no onExit.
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
    RefVector<Node> snapshot = childSnapshot();
    for (Node* child : snapshot)
        if (child->parent_ == this) child->cleanup();
}

// ---- Scheduling ----------------------------------------------------------

Scheduler* Node::ensureScheduler() {
    // Covers a node constructed before there was an engine.
    if (!scheduler_) {
        if (Engine* e = Engine::current()) scheduler_ = &e->scheduler();
    }
    if (!scheduler_) ENG_LOGW("node", "'%s' has no scheduler (no engine)", name_.c_str());
    return scheduler_.get();
}

void Node::moveToScheduler(Scheduler* scheduler) {
    // Staying on the same scheduler touches no entries, so a pause set of it is left as it is.
    if (scheduler == scheduler_.get()) return;
    // Keeps the node alive while the old scheduler lets go of it.
    RefPtr<Node> keep(this);
    // The entries move while scheduler_ still names the old scheduler; once it is overwritten
    // there is no way left to reach them.
    if (scheduler_) scheduler_->moveTarget(this, *scheduler);
    scheduler_ = scheduler;
}

void Node::setScheduler(Scheduler* scheduler) {
    if (!scheduler) {
        ENG_LOGW("node", "setScheduler: null scheduler refused");
        return;
    }
    // With no separate own scheduler stored, ownScheduler() answers scheduler_, which is the one
    // being set here.
    ownScheduler_ = nullptr;
    handedLeft_ = false;
    moveToScheduler(scheduler);
}

void Node::setSchedulerFromParent(Scheduler* scheduler) {
    if (!scheduler) {
        ENG_LOGW("node", "setSchedulerFromParent: null scheduler refused");
        return;
    }
    // Must be cleared before the base addChild runs, or endLeftOverScheduler() would undo the
    // hand-over.
    handedLeft_ = false;
    // The own scheduler survives several hand-overs. A node on root R that is handed G stores R;
    // handed H next, it still stores R, not G.
    Scheduler* own = ownScheduler();
    // Handed its own scheduler, the node simply keeps it.
    ownScheduler_ = scheduler == own ? nullptr : own;
    moveToScheduler(scheduler);
}

void Node::endLeftOverScheduler() {
    // A node that still belongs to its handing parent, or has been handed a scheduler anew, is
    // left alone.
    if (!handedLeft_) return;
    handedLeft_ = false;
    // Moved into a local so that the stored field can be cleared while the scheduler is still held
    // for the move.
    RefPtr<Scheduler> own = std::move(ownScheduler_);
    ownScheduler_ = nullptr;
    if (own) moveToScheduler(own.get());
}

ActionManager* Node::actionManager() const {
    return scheduler_ ? &scheduler_->actionManager() : nullptr;
}

void Node::scheduleUpdate(int priority) {
    // The last argument registers the entry paused unless the node is running and not paused;
    // onEnter resumes it later. The timers and actions below use the same test.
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
    // With no scheduler the action is not started and null is returned, so callers cannot count on
    // getting their action back.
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
    // Recorded even without a scheduler, so whatever is registered later starts paused.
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
    // The raw list can be tested for emptiness without settling it: the last slot is never a hole,
    // so a list with entries has at least one real child.
    const Affine world = parentTransform * nodeToParentTransform();
    // Most nodes are leaves: they only draw.
    if (children_.empty())
        draw(renderer, world);
    else
        visitChildren(renderer, world);
}

// begin and end point straight into the child list, so adding, removing or re-ordering this node's
// children from within visit or draw would invalidate the walk.
void Node::visitChildren(Renderer& renderer, const Affine& transform) {
    const auto& ch = allChildren();
    // Sorted by z: the children below the node are a prefix.
    Node* const* const begin = ch.data();
    Node* const* const end = begin + ch.size();
    // When the first child has z >= 0 none is below the node and the search is skipped. For z
    // values -2, -1, 0, 3 the split is at index 2: two children are drawn before the node and two
    // after.
    Node* const* const split =
        begin == end || begin[0]->localZ_ >= 0
            ? begin
            : std::partition_point(begin, end, [](const Node* c) { return c->localZ_ < 0; });
    for (Node* const* c = begin; c != split; ++c) (*c)->visit(renderer, transform);
    draw(renderer, transform);
    for (Node* const* c = split; c != end; ++c) (*c)->visit(renderer, transform);
}

void Node::draw(Renderer&, const Affine&) {}

void Node::setProgram(ShaderProgram* program) {
    if (!program) {
        programState_ = nullptr;
        return;
    }
    // Setting the same program again keeps the present state and with it the uniform values;
    // another program starts with a new state.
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
    // A subclass that does not override createCloneNode inherits the one that makes a plain Node.
    // The exact type comparison catches this, so such a node is refused instead of being copied as
    // a lesser kind.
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
    // Written directly, as setLocalZOrder would also renew the arrival stamp. The short
    // addChild(child) form later reads this z.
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
    // The copy gets a clone of the state, not a share in the model's. Without one in the model,
    // whatever createCloneNode set up stays.
    if (m.programState_) setProgramState(m.programState_->clone());
}

void Node::addClonesOfChildren(const Node& model) {
    // The copies are added in the model's child order and stamped in that order, so equal z values
    // keep their sequence. Going through the virtual name form lets a container's override see
    // each copy, and leaves the copied tag alone.
    for (const Node* child : model.children())
        if (Node* copy = child->clone()) addChild(copy, child->localZOrder(), child->name());
}

void Node::fillCommand(RenderCommand& c, CommandKind kind, const Affine& transform) const {
    c.kind = kind;
    c.globalZ = globalZ_;
    c.transform = transform;
    c.node = this;
    c.color = Color4B(displayedColor(), displayedOpacity());
    // Without a program state the command's programId and uniforms are left as the caller had
    // them.
    if (programState_) {
        c.programId = programState_->program()->id();
        c.uniforms = programState_->values();
    }
}

}  // namespace eng
