#pragma once
// Events handed to listeners. They are plain objects owned by whoever
// dispatches them (often on the stack); a listener may stop propagation.
#include <string>

#include "engine/input/key.h"

namespace eng {

class Node;
class Touch;

class Event {
public:
    enum class Type { Touch, Key, Custom };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type type() const { return type_; }
    // No further listener hears this event (the current one finishes).
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for fixed priority).
    Node* currentTarget() const { return currentTarget_; }

private:
    friend class EventHub;
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    EventTouch(Phase phase, Touch* touch) : Event(Type::Touch), phase_(phase), touch_(touch) {}
    Phase phase() const { return phase_; }
    Touch* touch() const { return touch_; }

private:
    Phase phase_;
    Touch* touch_;
};

class EventKey : public Event {
public:
    EventKey(Key key, bool pressed) : Event(Type::Key), key_(key), pressed_(pressed) {}
    Key key() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    Key key_;
    bool pressed_;
};

}  // namespace eng
