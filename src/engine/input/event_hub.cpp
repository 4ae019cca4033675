/*
 * Keeps the registered listeners and delivers custom, key and touch events to them in priority
 * order. Additions made while a dispatch runs wait in pending_ until the outermost one ends,
 * whereas removals take effect at once. Dispatches therefore walk a retained copy of the order and
 * ask isActive() again before calling a listener. The orders are cached and rebuilt when revision
 * counters show that the listeners, the node tree or the scene root changed. A touch is remembered
 * from its beginning together with the listeners that claimed it, and its later phases go to
 * those.
 */
#include "engine/input/event_hub.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/node.h"

namespace eng {

EventHub::EventHub() = default;

EventHub::~EventHub() {
    removeAll();
}

bool EventHub::addWithNodePriority(EventListener* listener, Node* node, const void* owner) {
    if (!node) {
        ENG_LOGW("events", "listener refused: node priority without a node");
        return false;
    }
    return addListener(listener, node, 0, owner);
}

// Zero is how isActive() and the sorting recognise a node-priority listener; one stored with 0 and
// no node would never be active.
bool EventHub::addWithFixedPriority(EventListener* listener, int priority, const void* owner) {
    if (priority == 0) {
        ENG_LOGW("events", "listener refused: fixed priority 0 is reserved for node priority");
        return false;
    }
    return addListener(listener, nullptr, priority, owner);
}

// Priority 1 places these after negative fixed priorities and after the node listeners of the
// scene.
CustomListener* EventHub::addCustom(const std::string& eventName, CustomListener::Callback callback,
                                    const void* owner) {
    CustomListener* l = CustomListener::create(eventName, std::move(callback));
    if (!l || !addWithFixedPriority(l, 1, owner)) return nullptr;
    return l;
}

// A listener can be registered only once at a time, since its slots, node and owner are stored in
// the listener itself. The owner pointer serves only as a key for grouping and removal; it is not
// dereferenced here.
bool EventHub::addListener(EventListener* l, Node* node, int priority, const void* owner) {
    if (!l) {
        ENG_LOGW("events", "null listener refused");
        return false;
    }
    if (l->registered_) {
        ENG_LOGW("events", "listener refused: already registered");
        return false;
    }
    if (!l->checkAvailable()) {
        ENG_LOGW("events", "listener refused: not available (no callback set)");
        return false;
    }
    l->registered_ = true;
    l->node_ = node;
    l->fixedPriority_ = priority;
    l->owner_ = owner;
    // Pending listeners join in the order they were added, so seq_ order and the order within the
    // buckets agree.
    l->seq_ = nextSeq_++;
    if (depth_ > 0) {
        // Heard from the next event on, not by the dispatches now running.
        l->pendingAdd_ = true;
        pending_.pushBack(l);
    } else {
        commit(l);
    }
    return true;
}

namespace {
bool isCustom(const EventListener* l) {
    return l->kind() == EventListener::Kind::Custom;
}
const std::string& eventNameOf(const EventListener* l) {
    return static_cast<const CustomListener*>(l)->eventName();
}
}  // namespace

// The caller names the member that stores the index, so one listener can sit in several buckets at
// once, with a separate slot for each.
void EventHub::Bucket::add(EventListener* l, size_t EventListener::*slot) {
    l->*slot = items.size();
    items.push_back(l);
}

// Removal leaves a null hole instead of shifting, so the other slots stay right and order is kept.
// A slot that does not point at this listener is ignored.
void EventHub::Bucket::remove(EventListener* l, size_t EventListener::*slot) {
    const size_t i = l->*slot;
    if (i >= items.size() || items[i] != l) return;
    items[i] = nullptr;
    ++holes;
    while (!items.empty() && !items.back()) {
        items.pop_back();
        --holes;
    }
    // Compacts once holes exceed 16 and half the items: 20 holes in 40 items stay, 21 do not. The
    // order survives, but the slots move and must be written again.
    if (holes > 16 && holes * 2 > items.size()) {
        items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
        for (size_t k = 0; k < items.size(); ++k) items[k]->*slot = k;
        holes = 0;
    }
}

std::vector<EventListener*> EventHub::Bucket::listeners() const {
    std::vector<EventListener*> out;
    out.reserve(size());
    for (EventListener* l : items)
        if (l) out.push_back(l);
    return out;
}

// Takes the hub's own reference, which unregister() gives back. The listener's node_, owner_ and
// kind must be settled before this, as they choose its buckets.
void EventHub::commit(EventListener* l) {
    l->pendingAdd_ = false;
    l->retain();
    all_.add(l, &EventListener::slot_);
    if (l->node_) {
        byNode_[l->node_].add(l, &EventListener::nodeSlot_);
        l->node_->hasListeners_ = true;
        // Counted apart from revision_, so that adding or removing fixed-priority listeners does
        // not force a new walk of the tree.
        ++nodesRevision_;
    }
    if (isCustom(l)) {
        Named& named = customs_[eventNameOf(l)];
        named.byOwner[l->owner_].add(l, &EventListener::ownerSlot_);
        ++named.count;
        if (l->node_) ++named.nodeCount;
        named.dirty = true;
    }
    ++revision_;
}

void EventHub::unregister(EventListener* l) {
    if (!l || !l->registered_) return;
    // Cleared first: a dispatch already running holds this listener in its copy, and isActive()
    // then skips it.
    l->registered_ = false;
    ++revision_;
    if (l->pendingAdd_) {
        l->pendingAdd_ = false;
        l->node_ = nullptr;
        pending_.eraseObject(l);  // may release the last reference
        return;
    }
    // The custom index goes first because it still needs node_ to keep nodeCount right; node_ is
    // cleared further down.
    if (isCustom(l)) {
        auto named = customs_.find(eventNameOf(l));
        if (named != customs_.end()) {
            Named& n = named->second;
            auto mine = n.byOwner.find(l->owner_);
            if (mine != n.byOwner.end()) {
                mine->second.remove(l, &EventListener::ownerSlot_);
                if (mine->second.empty()) n.byOwner.erase(mine);
            }
            if (l->node_) --n.nodeCount;
            // The cached order still contains this listener, and the hub's reference may be about
            // to go, so the list must be rebuilt before its next use.
            n.dirty = true;
            if (--n.count == 0) customs_.erase(named);
        }
    }
    if (l->node_) {
        auto it = byNode_.find(l->node_);
        if (it != byNode_.end()) {
            it->second.remove(l, &EventListener::nodeSlot_);
            if (it->second.empty()) {
                const_cast<Node*>(it->first)->hasListeners_ = false;
                byNode_.erase(it);
            }
        }
        l->node_ = nullptr;
        ++nodesRevision_;
    }
    // The reference is released only if the listener really left all_, which keeps it balanced
    // with the retain in commit(). Nothing may touch the listener after this.
    const size_t before = all_.size();
    all_.remove(l, &EventListener::slot_);
    if (all_.size() != before) l->release();  // may be the last reference
}

void EventHub::remove(EventListener* listener) {
    unregister(listener);
}

void EventHub::removeForNode(Node* node, bool recursive) {
    if (!node) return;
    if (node->hasListeners_) {
        // Collected into a separate list first, because unregister() changes the node's bucket and
        // erases it when it empties.
        std::vector<EventListener*> mine;
        auto it = byNode_.find(node);
        if (it != byNode_.end()) mine = it->second.listeners();
        for (EventListener* l : pending_)
            if (l->node_ == node) mine.push_back(l);
        for (EventListener* l : mine) unregister(l);
        node->hasListeners_ = false;
    }
    if (recursive)
        for (Node* child : node->allChildren()) removeForNode(child, true);
}

// Removes only listeners whose name and owner both match; a null owner matches those added with a
// null owner, not everybody's.
void EventHub::removeCustom(const std::string& eventName, const void* owner) {
    std::vector<EventListener*> doomed;
    auto named = customs_.find(eventName);
    if (named != customs_.end()) {
        auto mine = named->second.byOwner.find(owner);
        if (mine != named->second.byOwner.end()) doomed = mine->second.listeners();
    }
    for (EventListener* l : pending_)
        if (isCustom(l) && l->owner_ == owner && eventNameOf(l) == eventName) doomed.push_back(l);
    for (EventListener* l : doomed) unregister(l);
}

// Held touches are dropped without a cancelled call, as no listener is left to hear one.
void EventHub::removeAll() {
    std::vector<EventListener*> all = all_.listeners();
    all.insert(all.end(), pending_.begin(), pending_.end());
    for (EventListener* l : all) unregister(l);
    touches_.clear();
}

size_t EventHub::listenerCount() const {
    return all_.size() + pending_.size();
}

void EventHub::setSceneRoot(Node* root) {
    if (root_ != root) {
        root_ = root;
        ++revision_;
    }
}

// Asked just before a listener is called, so a handler that disables, removes or pauses a later
// one is obeyed within the same dispatch. Fixed-priority listeners do not depend on any node.
bool EventHub::isActive(const EventListener* l) const {
    if (!l->registered_ || l->pendingAdd_ || !l->enabled_) return false;
    if (l->fixedPriority_ != 0) return true;
    return l->node_ && l->node_->isRunning() && !l->node_->isPaused();
}

// Visits the tree front to back: children with z-order 0 or more from last to first, then the
// node, then the negative ones. Children ordered -1, 0, 2 give 2, 0, the node, -1. It relies on
// negative children standing before the rest in allChildren().
void EventHub::walk(Node* node, std::vector<EventListener*>& out) const {
    const auto& ch = node->allChildren();
    size_t i = ch.size();
    while (i > 0 && ch[i - 1]->localZOrder() >= 0) walk(ch[--i], out);
    if (node->hasListeners_) {
        auto it = byNode_.find(node);
        if (it != byNode_.end())
            for (EventListener* l : it->second.items)
                if (l) out.push_back(l);
    }
    while (i > 0) walk(ch[--i], out);
}

// The returned lists are rebuilt in place by a later call, so a dispatch copies the one it needs
// before running handlers.
const EventHub::Order& EventHub::ordered() {
    // The tree matters only to node-priority listeners.
    const uint64_t tree = byNode_.empty() ? 0 : Node::treeRevision();
    if (orderRevision_ == revision_ && orderTree_ == tree && orderRoot_ == root_) return order_;
    // Fixed priorities below 0, the node-priority listeners of the tree, then
    // fixed priorities above 0; ties by registration (all_ is in that order).
    std::vector<EventListener*> fixed;
    for (EventListener* l : all_.items)
        if (l && l->fixedPriority_ != 0) fixed.push_back(l);
    const auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    // The sort must be stable to keep registration order among equals: 5, -2, 1, -2 becomes -2,
    // -2, 1, 5, and the node listeners then go between the second -2 and the 1.
    if (!std::is_sorted(fixed.begin(), fixed.end(), byPriority))
        std::stable_sort(fixed.begin(), fixed.end(), byPriority);
    auto firstPositive = std::find_if(fixed.begin(), fixed.end(),
                                      [](const EventListener* l) { return l->fixedPriority_ > 0; });
    std::vector<EventListener*> all(fixed.begin(), firstPositive);
    // Only nodes reachable from the root are walked, so listeners of detached nodes are left out
    // altogether.
    if (root_ && !byNode_.empty()) walk(root_, all);
    all.insert(all.end(), firstPositive, fixed.end());

    order_.touch.clear();
    order_.touchAll.clear();
    order_.key.clear();
    for (EventListener* l : all) {
        switch (l->kind()) {
            case EventListener::Kind::Touch:
                order_.touch.push_back(l);
                break;
            case EventListener::Kind::TouchAll:
                order_.touchAll.push_back(l);
                break;
            case EventListener::Kind::Key:
                order_.key.push_back(l);
                break;
            case EventListener::Kind::Custom:
                break;  // by name: orderedCustom
        }
    }
    orderRevision_ = revision_;
    orderTree_ = tree;
    orderRoot_ = root_;
    return order_;
}

// Numbers the node listeners by their place in the walk, once for all event names. The stamp grows
// with each new numbering, so a custom order can tell by comparing stamps whether its positions
// are out of date.
uint64_t EventHub::walkPositions() {
    const uint64_t tree = Node::treeRevision();
    if (walkStamp_ != 0 && walkNodes_ == nodesRevision_ && walkTree_ == tree && walkRoot_ == root_)
        return walkStamp_;
    // Resets everyone first, or a listener whose node has left the scene would keep its old
    // position.
    for (auto& [node, bucket] : byNode_)
        for (EventListener* l : bucket.items)
            if (l) l->walkPos_ = kNotInScene;
    std::vector<EventListener*> walked;
    if (root_) walk(root_, walked);
    for (size_t i = 0; i < walked.size(); ++i) walked[i]->walkPos_ = i;
    walkNodes_ = nodesRevision_;
    walkTree_ = tree;
    walkRoot_ = root_;
    return ++walkStamp_;
}

const std::vector<EventListener*>& EventHub::orderedCustom(const std::string& eventName) {
    static const std::vector<EventListener*> kNone;
    auto named = customs_.find(eventName);
    if (named == customs_.end()) return kNone;
    Named& n = named->second;
    // A name with only fixed-priority listeners uses stamp 0, so tree changes never make it
    // rebuild.
    const uint64_t walkStamp = n.nodeCount > 0 ? walkPositions() : 0;
    if (!n.dirty && n.builtWalk == walkStamp) return n.order;
    // As in every dispatch: fixed priorities below 0, the node-priority ones
    // in the walk's order, fixed priorities above 0; ties by registration.
    std::vector<EventListener*>& mine = n.order;
    mine.clear();
    for (auto& [owner, bucket] : n.byOwner)
        for (EventListener* l : bucket.items)
            if (l) mine.push_back(l);
    // One owner's bucket is already in registration order, but several are joined bucket by
    // bucket: sequences 1, 4 and 2 must become 1, 2, 4 before the stable sort below can keep ties
    // right.
    if (n.byOwner.size() > 1)
        std::sort(mine.begin(), mine.end(),
                  [](const EventListener* a, const EventListener* b) { return a->seq_ < b->seq_; });
    const auto rank = [](const EventListener* l) {
        return l->fixedPriority_ < 0 ? 0 : l->fixedPriority_ == 0 ? 1 : 2;
    };
    const auto before = [&](const EventListener* a, const EventListener* b) {
        const int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        if (ra == 1) return a->walkPos_ < b->walkPos_;
        return a->fixedPriority_ < b->fixedPriority_;
    };
    if (!std::is_sorted(mine.begin(), mine.end(), before))
        std::stable_sort(mine.begin(), mine.end(), before);
    // The cached list omits listeners outside the scene; when their node returns, the tree
    // revision changes the stamp and brings them back.
    if (n.nodeCount > 0)
        mine.erase(std::remove_if(mine.begin(), mine.end(),
                                  [](const EventListener* l) {
                                      return l->fixedPriority_ == 0 && l->walkPos_ == kNotInScene;
                                  }),
                   mine.end());
    n.dirty = false;
    n.builtWalk = walkStamp;
    return n.order;
}

// Every ++depth_ needs one call of this. Only the outermost dispatch admits the waiting listeners,
// so nested ones leave them pending.
void EventHub::endDispatch() {
    if (--depth_ > 0) return;
    if (pending_.empty()) return;
    // Swapped out first, so pending_ is empty while commit() runs and joining keeps the listeners
    // alive until commit() has retained them.
    RefVector<EventListener> joining;
    joining.swap(pending_);
    for (EventListener* l : joining)
        if (l->registered_ && l->pendingAdd_) commit(l);
}

namespace {
// Keeps the node of the listener being called alive for the call.
struct CallGuard {
    explicit CallGuard(Node* n) : node(n) {}
    RefPtr<Node> node;
};
}  // namespace

// The event lives on this stack frame, so a listener must not keep its pointer after returning.
void EventHub::dispatchCustom(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatch(event);
}

namespace {
// The listeners a dispatch calls, retained for its length; most events have
// a few listeners, kept without an allocation.
class Snapshot {
public:
    explicit Snapshot(const std::vector<EventListener*>& from) : size_(from.size()) {
        if (size_ > kInline) heap_.resize(size_);
        EventListener** out = data();
        for (size_t i = 0; i < size_; ++i) {
            out[i] = from[i];
            out[i]->retain();
        }
    }
    ~Snapshot() {
        EventListener** items = data();
        for (size_t i = 0; i < size_; ++i) items[i]->release();
    }
    // A copy would release the listeners a second time, so copying is barred.
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    EventListener** begin() { return data(); }
    EventListener** end() { return data() + size_; }

private:
    static constexpr size_t kInline = 8;
    // The constructor and destructor must pick the same storage, so the choice rests on size_,
    // which does not change: 8 listeners stay inline, 9 use the heap.
    EventListener** data() { return size_ > kInline ? heap_.data() : inline_; }
    size_t size_;
    EventListener* inline_[kInline];
    std::vector<EventListener*> heap_;
};
}  // namespace

void EventHub::dispatch(EventCustom& event) {
    ++depth_;
    // The copy matters because a handler may change the listeners of this very name, which
    // rebuilds or erases the cached list.
    Snapshot snapshot(orderedCustom(event.eventName()));
    for (EventListener* l : snapshot) {
        if (!isActive(l)) continue;
        // Takes the node before the call, since unregistering inside the handler sets the
        // listener's node_ to null.
        CallGuard guard(l->node_);
        event.currentTarget_ = l->node_;
        static_cast<CustomListener*>(l)->invoke(&event);
        if (event.isStopped()) break;
    }
    // The event belongs to the caller and outlives the loop, so it must not keep pointing at a
    // node that may be gone.
    event.currentTarget_ = nullptr;
    endDispatch();
}

void EventHub::dispatchKey(Key key, bool pressed) {
    ++depth_;
    EventKey event(key, pressed);
    RefVector<EventListener> snapshot(ordered().key);
    for (EventListener* l : snapshot) {
        if (!isActive(l)) continue;
        auto* kl = static_cast<KeyListener*>(l);
        CallGuard guard(l->node_);
        event.currentTarget_ = l->node_;
        // A listener with only one of the two callbacks is passed over for the other kind of key
        // event.
        const auto& fn = pressed ? kl->onKeyPressed : kl->onKeyReleased;
        if (fn) fn(key, &event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

void EventHub::touchBegan(int id, Vec2 location) {
    if (touches_.count(id)) {
        // A began for a touch still held: the old one can no longer end.
        touchFinished(id, touches_[id].touch->location(), true);
    }
    ++depth_;
    RefPtr<Touch> touch(new Touch(id, location));
    touch->release();  // the RefPtr holds the only reference
    EventTouch event(EventTouch::Phase::Began, touch.get());
    std::vector<RefPtr<TouchListener>> claimers;
    RefVector<EventListener> snapshot(ordered().touch);
    bool swallowed = false;
    for (EventListener* l : snapshot) {
        if (!isActive(l)) continue;
        auto* tl = static_cast<TouchListener*>(l);
        if (!tl->onBegan) continue;
        CallGuard guard(l->node_);
        event.currentTarget_ = l->node_;
        const bool claimed = tl->onBegan(touch.get(), &event);
        // A handler that unregisters itself while claiming gets no later phases, though its claim
        // can still swallow the touch below.
        if (claimed && tl->registered_) claimers.emplace_back(tl);
        // Swallowing is read now, after the handler had its say.
        if (event.isStopped() || (claimed && tl->isSwallowTouches())) {
            swallowed = true;
            break;
        }
    }
    bool heardByAll = false;
    if (!swallowed) {
        // Asked again because the handlers above may have removed listeners or changed the tree
        // since the first order was taken.
        heardByAll = !ordered().touchAll.empty();
        if (heardByAll) dispatchTouchAll(EventTouch::Phase::Began, touch.get());
    }
    // A touch nobody claimed or could hear is not stored, so its later moves and end are ignored.
    // This is also the outcome when a handler stops the event without claiming it.
    if (!claimers.empty() || heardByAll)
        touches_[id] = ActiveTouch{touch, std::move(claimers), swallowed};
    endDispatch();
}

// Leaves depth_ alone: callers must already be inside a dispatch and call endDispatch()
// themselves. The handlers get a list holding just this one touch.
void EventHub::dispatchTouchAll(EventTouch::Phase phase, Touch* touch) {
    EventTouch event(phase, touch);
    RefVector<EventListener> snapshot(ordered().touchAll);
    const std::vector<Touch*> touches{touch};
    for (EventListener* l : snapshot) {
        if (!isActive(l)) continue;
        auto* al = static_cast<TouchAllListener*>(l);
        const TouchAllListener::Callback* fn = nullptr;
        switch (phase) {
            case EventTouch::Phase::Began:
                fn = &al->onTouchesBegan;
                break;
            case EventTouch::Phase::Moved:
                fn = &al->onTouchesMoved;
                break;
            case EventTouch::Phase::Ended:
                fn = &al->onTouchesEnded;
                break;
            case EventTouch::Phase::Cancelled:
                fn = &al->onTouchesCancelled;
                break;
        }
        if (!fn || !*fn) continue;
        CallGuard guard(l->node_);
        event.currentTarget_ = l->node_;
        (*fn)(touches, &event);
        if (event.isStopped()) break;
    }
}

void EventHub::touchMoved(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    ++depth_;
    // Copies, not references: a handler may end or cancel this touch, which erases the map entry.
    RefPtr<Touch> touch = it->second.touch;
    std::vector<RefPtr<TouchListener>> claimers = it->second.claimers;
    // Starts from what the beginning decided, so touch-all listeners kept from hearing it are not
    // given the moves either. Swallowing during a move lasts for that move only and is not stored.
    bool swallowed = it->second.swallowed;
    touch->moveTo(location);
    EventTouch event(EventTouch::Phase::Moved, touch.get());
    for (auto& tl : claimers) {
        if (!isActive(tl.get())) continue;
        CallGuard guard(tl->node_);
        event.currentTarget_ = tl->node_;
        if (tl->onMoved) tl->onMoved(touch.get(), &event);
        if (event.isStopped() || tl->isSwallowTouches()) {
            swallowed = true;
            break;
        }
    }
    if (!swallowed) dispatchTouchAll(EventTouch::Phase::Moved, touch.get());
    endDispatch();
}

void EventHub::touchEnded(int id, Vec2 location) {
    touchFinished(id, location, false);
}
void EventHub::touchCancelled(int id, Vec2 location) {
    touchFinished(id, location, true);
}

// The entry is erased before any handler runs, so a nested end or cancel of the same id finds
// nothing and cannot notify twice.
void EventHub::touchFinished(int id, Vec2 location, bool cancelled) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // The claims end now, whatever the handlers do.
    ActiveTouch active = std::move(it->second);
    touches_.erase(it);
    ++depth_;
    // A cancelled touch keeps its last known position.
    if (!cancelled) active.touch->moveTo(location);
    const auto phase = cancelled ? EventTouch::Phase::Cancelled : EventTouch::Phase::Ended;
    EventTouch event(phase, active.touch.get());
    bool swallowed = active.swallowed;
    for (auto& tl : active.claimers) {
        if (!isActive(tl.get())) continue;
        CallGuard guard(tl->node_);
        event.currentTarget_ = tl->node_;
        const auto& fn = cancelled ? tl->onCancelled : tl->onEnded;
        if (fn) fn(active.touch.get(), &event);
        if (event.isStopped() || tl->isSwallowTouches()) {
            swallowed = true;
            break;
        }
    }
    if (!swallowed) dispatchTouchAll(phase, active.touch.get());
    endDispatch();
}

void EventHub::cancelAllTouches() {
    // Ids are gathered first since touchFinished() erases from the map. Each is looked up again
    // because a handler may already have finished another touch; one begun meanwhile under a new
    // id is left alone.
    std::vector<int> ids;
    for (auto& [id, t] : touches_) ids.push_back(id);
    for (int id : ids) {
        auto it = touches_.find(id);
        if (it != touches_.end()) touchFinished(id, it->second.touch->location(), true);
    }
}

}  // namespace eng
