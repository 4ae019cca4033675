#pragma once
// The root of the scene objects: listeners kept by event type, called in the
// order they were added. Listeners are borrowed: the registrant deletes its
// own, after removing it.
#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "world/event.h"

namespace zib {

class EventableObject {
public:
    EventableObject();
    EventableObject(const EventableObject&) = delete;
    EventableObject& operator=(const EventableObject&) = delete;
    virtual ~EventableObject();

    virtual int getInstanceId() const { return -1; }

    // Appends; a listener added twice runs twice.
    void addEventListener(uint32_t type, EventListener* listener);
    // Unlinks the first entry of that type holding the listener; nothing
    // when absent. The listener is not deleted.
    void removeEventListener(uint32_t type, EventListener* listener);
    // Calls the listeners of event.type that were registered when the
    // dispatch began, in order, synchronously. A listener may remove itself
    // or others meanwhile (a removed one that has not run yet does not run),
    // add listeners (they first hear the next dispatch) or even delete this
    // object (the dispatch then stops).
    void dispatchEvent(Event& event);
    size_t listenerCount(uint32_t type) const;

private:
    // Entries are nulled while a dispatch walks the list, and purged after.
    std::map<uint32_t, std::list<EventListener*>> listeners_;
    int dispatching_ = 0;
    // Expires with the object, so a dispatch notices a listener deleting it.
    std::shared_ptr<const char> alive_;
};

}  // namespace zib
