#pragma once
// Event listeners: Refs registered with the EventHub, either under a node
// (called in the node's drawing order, only while the node runs and is not
// paused) or at a fixed priority (always called).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/input/custom_event.h"
#include "engine/input/event.h"
#include "engine/input/key.h"

namespace eng {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Kind { Touch, TouchAll, Key, Custom };

    Kind kind() const { return kind_; }
    // A disabled listener is skipped.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // Whether the listener can be registered and called (its callbacks are set).
    virtual bool checkAvailable() const = 0;
    // A fresh, unregistered copy with the same callbacks and settings.
    virtual EventListener* clone() const = 0;

    bool isRegistered() const { return registered_; }
    // The node of a node-priority listener; null for fixed priority or once
    // the node is gone.
    Node* node() const { return node_; }
    // 0 for node priority.
    int fixedPriority() const { return fixedPriority_; }
    const void* owner() const { return owner_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventHub;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    bool pendingAdd_ = false;  // added during a dispatch; joins when it ends
    Node* node_ = nullptr;     // not retained: the node removes its listeners when it dies
    int fixedPriority_ = 0;
    const void* owner_ = nullptr;
    uint64_t seq_ = 0;  // registration order, for ties
    // Its indices in the hub's lists: of all, of its node's, of its event
    // name and owner's.
    size_t slot_ = 0;
    size_t nodeSlot_ = 0;
    size_t ownerSlot_ = 0;
    // A node-priority listener's place in the hub's walk of the scene.
    size_t walkPos_ = 0;
};

// One touch per call. onBegan returning true claims the touch: the claimer
// then gets its moves, its end or its cancel. Swallowing is read after each
// callback returns, so a handler may switch it.
class TouchListener : public EventListener {
public:
    static TouchListener* create();
    bool init() { return true; }

    std::function<bool(Touch*, Event*)> onBegan;
    std::function<void(Touch*, Event*)> onMoved;
    std::function<void(Touch*, Event*)> onEnded;
    std::function<void(Touch*, Event*)> onCancelled;

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

    // Available when onBegan is set.
    bool checkAvailable() const override { return static_cast<bool>(onBegan); }
    TouchListener* clone() const override;

    TouchListener() : EventListener(Kind::Touch) {}

private:
    bool swallow_ = false;
};

// All touches at once: each call carries the touches of one input event
// (one touch per event here, as the input queue delivers them). It hears a
// touch after the one-by-one listeners, unless one of them swallowed it or
// stopped propagation; it claims nothing and swallows nothing.
class TouchAllListener : public EventListener {
public:
    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static TouchAllListener* create();
    bool init() { return true; }

    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;

    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }
    TouchAllListener* clone() const override;

    TouchAllListener() : EventListener(Kind::TouchAll) {}
};

class KeyListener : public EventListener {
public:
    static KeyListener* create();
    bool init() { return true; }

    std::function<void(Key, Event*)> onKeyPressed;
    std::function<void(Key, Event*)> onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    KeyListener* clone() const override;

    KeyListener() : EventListener(Kind::Key) {}
};

// Hears the custom events of one name. May be subclassed: a subclass calls
// init(name, callback) and may override checkAvailable and clone.
class CustomListener : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static CustomListener* create(const std::string& eventName, Callback callback);
    virtual bool init(const std::string& eventName, Callback callback);

    const std::string& eventName() const { return name_; }
    // Called by the hub for each matching event.
    void invoke(EventCustom* event) {
        if (callback_) callback_(event);
    }

    // True when a callback is set.
    bool checkAvailable() const override { return static_cast<bool>(callback_); }
    CustomListener* clone() const override;

    CustomListener() : EventListener(Kind::Custom) {}

protected:
    std::string name_;
    Callback callback_;
};

}  // namespace eng
