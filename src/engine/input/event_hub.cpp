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

bool EventHub::addWithFixedPriority(EventListener* listener, int priority, const void* owner) {
    if (priority == 0) {
        ENG_LOGW("events", "listener refused: fixed priority 0 is reserved for node priority");
        return false;
    }
    return addListener(listener, nullptr, priority, owner);
}

CustomListener* EventHub::addCustom(const std::string& eventName, CustomListener::Callback callback,
                                    const void* owner) {
    CustomListener* l = CustomListener::create(eventName, std::move(callback));
    if (!l || !addWithFixedPriority(l, 1, owner)) return nullptr;
    return l;
}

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

void EventHub::commit(EventListener* l) {
    l->pendingAdd_ = false;
    listeners_.pushBack(l);
    if (l->node_) {
        byNode_[l->node_].push_back(l);
        l->node_->hasListeners_ = true;
    } else {
        fixed_.push_back(l);
    }
    ++revision_;
}

void EventHub::unregister(EventListener* l) {
    if (!l || !l->registered_) return;
    l->registered_ = false;
    ++revision_;
    if (l->pendingAdd_) {
        l->pendingAdd_ = false;
        l->node_ = nullptr;
        pending_.eraseObject(l);  // may release the last reference
        return;
    }
    if (l->node_) {
        auto it = byNode_.find(l->node_);
        if (it != byNode_.end()) {
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), l), v.end());
            if (v.empty()) {
                const_cast<Node*>(it->first)->hasListeners_ = false;
                byNode_.erase(it);
            }
        }
        l->node_ = nullptr;
    } else {
        fixed_.erase(std::remove(fixed_.begin(), fixed_.end(), l), fixed_.end());
    }
    listeners_.eraseObject(l);  // may release the last reference
}

void EventHub::remove(EventListener* listener) {
    unregister(listener);
}

void EventHub::removeForNode(Node* node, bool recursive) {
    if (!node) return;
    if (node->hasListeners_) {
        std::vector<EventListener*> mine;
        for (EventListener* l : listeners_)
            if (l->node_ == node) mine.push_back(l);
        for (EventListener* l : pending_)
            if (l->node_ == node) mine.push_back(l);
        for (EventListener* l : mine) unregister(l);
        node->hasListeners_ = false;
    }
    if (recursive)
        for (Node* child : node->children_) removeForNode(child, true);
}

void EventHub::removeCustom(const std::string& eventName, const void* owner) {
    std::vector<EventListener*> doomed;
    auto pick = [&](EventListener* l) {
        if (l->kind() == EventListener::Kind::Custom && l->owner_ == owner &&
            static_cast<CustomListener*>(l)->eventName() == eventName)
            doomed.push_back(l);
    };
    for (EventListener* l : listeners_) pick(l);
    for (EventListener* l : pending_) pick(l);
    for (EventListener* l : doomed) unregister(l);
}

void EventHub::removeAll() {
    std::vector<EventListener*> all(listeners_.begin(), listeners_.end());
    all.insert(all.end(), pending_.begin(), pending_.end());
    for (EventListener* l : all) unregister(l);
    touches_.clear();
}

size_t EventHub::listenerCount() const {
    return listeners_.size() + pending_.size();
}

void EventHub::setSceneRoot(Node* root) {
    if (root_ != root) {
        root_ = root;
        ++revision_;
    }
}

bool EventHub::isActive(const EventListener* l) const {
    if (!l->registered_ || l->pendingAdd_ || !l->enabled_) return false;
    if (l->fixedPriority_ != 0) return true;
    return l->node_ && l->node_->isRunning() && !l->node_->isPaused();
}

void EventHub::walk(Node* node, std::vector<EventListener*>& out) const {
    const auto& ch = node->children_.raw();
    size_t i = ch.size();
    while (i > 0 && ch[i - 1]->localZOrder() >= 0) walk(ch[--i], out);
    if (node->hasListeners_) {
        auto it = byNode_.find(node);
        if (it != byNode_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
    while (i > 0) walk(ch[--i], out);
}

const std::vector<EventListener*>& EventHub::ordered() {
    if (orderRevision_ == revision_ && orderTree_ == Node::treeRevision() && orderRoot_ == root_)
        return order_;
    order_.clear();
    std::vector<EventListener*> fixed = fixed_;
    std::stable_sort(
        fixed.begin(), fixed.end(), [](const EventListener* a, const EventListener* b) {
            return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                          : a->seq_ < b->seq_;
        });
    auto firstPositive = std::find_if(fixed.begin(), fixed.end(),
                                      [](const EventListener* l) { return l->fixedPriority_ > 0; });
    order_.insert(order_.end(), fixed.begin(), firstPositive);
    if (root_ && !byNode_.empty()) walk(root_, order_);
    order_.insert(order_.end(), firstPositive, fixed.end());
    orderRevision_ = revision_;
    orderTree_ = Node::treeRevision();
    orderRoot_ = root_;
    return order_;
}

void EventHub::endDispatch() {
    if (--depth_ > 0) return;
    if (pending_.empty()) return;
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

void EventHub::dispatchCustom(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatch(event);
}

void EventHub::dispatch(EventCustom& event) {
    ++depth_;
    RefVector<EventListener> snapshot;
    for (EventListener* l : ordered())
        if (l->kind() == EventListener::Kind::Custom &&
            static_cast<CustomListener*>(l)->eventName() == event.eventName())
            snapshot.pushBack(l);
    for (EventListener* l : snapshot) {
        if (!isActive(l)) continue;
        CallGuard guard(l->node_);
        event.currentTarget_ = l->node_;
        static_cast<CustomListener*>(l)->invoke(&event);
        if (event.isStopped()) break;
    }
    event.currentTarget_ = nullptr;
    endDispatch();
}

void EventHub::dispatchKey(Key key, bool pressed) {
    ++depth_;
    EventKey event(key, pressed);
    RefVector<EventListener> snapshot;
    for (EventListener* l : ordered())
        if (l->kind() == EventListener::Kind::Key) snapshot.pushBack(l);
    for (EventListener* l : snapshot) {
        if (!isActive(l)) continue;
        auto* kl = static_cast<KeyListener*>(l);
        CallGuard guard(l->node_);
        event.currentTarget_ = l->node_;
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
    RefVector<EventListener> snapshot;
    for (EventListener* l : ordered())
        if (l->kind() == EventListener::Kind::Touch) snapshot.pushBack(l);
    bool swallowed = false;
    for (EventListener* l : snapshot) {
        if (!isActive(l)) continue;
        auto* tl = static_cast<TouchListener*>(l);
        if (!tl->onBegan) continue;
        CallGuard guard(l->node_);
        event.currentTarget_ = l->node_;
        const bool claimed = tl->onBegan(touch.get(), &event);
        if (claimed && tl->registered_) claimers.emplace_back(tl);
        // Swallowing is read now, after the handler had its say.
        if (event.isStopped() || (claimed && tl->isSwallowTouches())) {
            swallowed = true;
            break;
        }
    }
    bool heardByAll = false;
    if (!swallowed) {
        for (EventListener* l : ordered()) heardByAll = heardByAll || l->kind() == EventListener::Kind::TouchAll;
        if (heardByAll) dispatchTouchAll(EventTouch::Phase::Began, touch.get());
    }
    if (!claimers.empty() || heardByAll) touches_[id] = ActiveTouch{touch, std::move(claimers), swallowed};
    endDispatch();
}

void EventHub::dispatchTouchAll(EventTouch::Phase phase, Touch* touch) {
    EventTouch event(phase, touch);
    RefVector<EventListener> snapshot;
    for (EventListener* l : ordered())
        if (l->kind() == EventListener::Kind::TouchAll) snapshot.pushBack(l);
    const std::vector<Touch*> touches{touch};
    for (EventListener* l : snapshot) {
        if (!isActive(l)) continue;
        auto* al = static_cast<TouchAllListener*>(l);
        const TouchAllListener::Callback* fn = nullptr;
        switch (phase) {
            case EventTouch::Phase::Began: fn = &al->onTouchesBegan; break;
            case EventTouch::Phase::Moved: fn = &al->onTouchesMoved; break;
            case EventTouch::Phase::Ended: fn = &al->onTouchesEnded; break;
            case EventTouch::Phase::Cancelled: fn = &al->onTouchesCancelled; break;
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
    RefPtr<Touch> touch = it->second.touch;
    std::vector<RefPtr<TouchListener>> claimers = it->second.claimers;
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

void EventHub::touchFinished(int id, Vec2 location, bool cancelled) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // The claims end now, whatever the handlers do.
    ActiveTouch active = std::move(it->second);
    touches_.erase(it);
    ++depth_;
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
    std::vector<int> ids;
    for (auto& [id, t] : touches_) ids.push_back(id);
    for (int id : ids) {
        auto it = touches_.find(id);
        if (it != touches_.end()) touchFinished(id, it->second.touch->location(), true);
    }
}

}  // namespace eng
