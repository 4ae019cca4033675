#pragma once
// The one event dispatcher of an engine: touch, key and custom listeners.
//
// Order of every dispatch: fixed priorities below 0 ascending; then the
// node-priority listeners in reverse drawing order of the running scene
// (top-most first: under each node its children with z >= 0 from the
// highest, then the node itself, then its children with z < 0 the same
// way); then fixed priorities above 0 ascending. Ties (one node, or one
// fixed priority) run in registration order. Node-priority listeners are
// called only while their node runs and is not paused by Node::pause();
// fixed-priority ones always.
//
// A dispatch runs over a retained snapshot: a listener removed meanwhile is
// never called again; one added meanwhile first hears the next event (its
// addition takes effect when the outermost dispatch ends). Nested dispatches
// are allowed. Main thread only.
//
// The order of the listeners of each kind, and of each custom event name, is
// worked out when first needed and kept until a listener of its own comes or
// goes (or, for node-priority ones, a node tree changes), so a dispatch meets
// only its own listeners; registering and removing cost the same however
// many listeners there are. A custom listener's event name must not change
// while it is registered.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "engine/input/custom_event.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"

namespace eng {

class Node;

class EventHub {
public:
    EventHub();
    ~EventHub();
    EventHub(const EventHub&) = delete;
    EventHub& operator=(const EventHub&) = delete;

    // Both retain the listener. Refused (false, one log line) for a null or
    // already registered listener, one whose checkAvailable() is false, a
    // null node, or a fixed priority of 0.
    bool addWithNodePriority(EventListener* listener, Node* node, const void* owner = nullptr);
    bool addWithFixedPriority(EventListener* listener, int priority, const void* owner = nullptr);
    // A custom listener at fixed priority 1; returns it (owned by the hub).
    CustomListener* addCustom(const std::string& eventName, CustomListener::Callback callback,
                              const void* owner = nullptr);

    void remove(EventListener* listener);
    void removeForNode(Node* node, bool recursive = false);
    // Only the listeners of that name registered with that owner.
    void removeCustom(const std::string& eventName, const void* owner);
    void removeAll();
    size_t listenerCount() const;

    // Custom events, synchronous. The event is the caller's and may be a
    // subclass.
    void dispatchCustom(const std::string& eventName, void* userData = nullptr);
    void dispatch(EventCustom& event);
    void dispatchKey(Key key, bool pressed);

    // Touches in design space. Began goes to every listener in order until
    // one that claimed it swallows, or propagation stops; moved, ended and
    // cancelled only to the claimers. Ended and cancelled release the claim.
    // All-at-once listeners then hear the event unless it was swallowed or
    // stopped.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Every claimed touch gets cancelled (the claimers' onCancelled) and its
    // claims end; used when the scene changes.
    void cancelAllTouches();
    size_t activeTouchCount() const { return touches_.size(); }

    // The tree node-priority listeners are ordered by (the running scene);
    // not retained.
    void setSceneRoot(Node* root);
    bool isDispatching() const { return depth_ > 0; }

private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<TouchListener>> claimers;  // in claim order
        // A one-by-one listener swallowed it at began: all-at-once
        // listeners never hear this touch.
        bool swallowed = false;
    };

    // The committed listeners of one kind in dispatch order.
    struct Order {
        std::vector<EventListener*> touch;
        std::vector<EventListener*> touchAll;
        std::vector<EventListener*> key;
    };
    // Listeners in registration order. A removed one leaves a hole (null),
    // closed up once the holes are the majority, so removing costs the same
    // however many there are; each listener knows its index in the lists it
    // is on (the member `slot` names).
    struct Bucket {
        std::vector<EventListener*> items;
        size_t holes = 0;
        bool empty() const { return items.size() == holes; }
        size_t size() const { return items.size() - holes; }
        void add(EventListener* l, size_t EventListener::*slot);
        void remove(EventListener* l, size_t EventListener::*slot);
        // The listeners, without the holes.
        std::vector<EventListener*> listeners() const;
    };
    // The committed custom listeners of one event name. What a dispatch
    // reads comes first, next to the name.
    struct Named {
        // Dispatch order; stale when `dirty` or, with node-priority
        // listeners, when built from another walk of the scene.
        std::vector<EventListener*> order;
        bool dirty = true;
        uint64_t builtWalk = 0;
        size_t nodeCount = 0;  // those with node priority
        size_t count = 0;
        // By owner: removeCustom's look-up.
        std::unordered_map<const void*, Bucket> byOwner;
    };

    bool addListener(EventListener* listener, Node* node, int priority, const void* owner);
    void commit(EventListener* l);
    void unregister(EventListener* l);
    bool isActive(const EventListener* l) const;
    const Order& ordered();
    // The dispatch order of one event name's listeners (empty for none).
    const std::vector<EventListener*>& orderedCustom(const std::string& eventName);
    void walk(Node* node, std::vector<EventListener*>& out) const;
    // Numbers the node-priority listeners in the order of a walk of the
    // scene (walkPos_; kNotInScene for those off it); redone when the
    // listeners, the tree or the root change. Returns the walk's stamp.
    uint64_t walkPositions();
    static constexpr size_t kNotInScene = SIZE_MAX;
    void endDispatch();
    void touchFinished(int id, Vec2 location, bool cancelled);
    // The all-at-once listeners' turn for one touch event.
    void dispatchTouchAll(EventTouch::Phase phase, Touch* touch);

    // Registered and committed, retained.
    Bucket all_;
    std::unordered_map<const Node*, Bucket> byNode_;
    std::unordered_map<std::string, Named> customs_;  // among all_, by event name
    RefVector<EventListener> pending_;                // added during a dispatch
    std::map<int, ActiveTouch> touches_;
    Node* root_ = nullptr;
    int depth_ = 0;
    uint64_t nextSeq_ = 1;
    uint64_t revision_ = 1;
    // The cached order and what it was built from.
    Order order_;
    // Bumped when a node-priority listener comes or goes.
    uint64_t nodesRevision_ = 1;
    // The last walk of walkPositions and what it was made from.
    uint64_t walkStamp_ = 0;
    uint64_t walkNodes_ = 0;
    uint64_t walkTree_ = 0;
    const Node* walkRoot_ = nullptr;
    uint64_t orderRevision_ = 0;
    uint64_t orderTree_ = 0;
    const Node* orderRoot_ = nullptr;
};

}  // namespace eng
