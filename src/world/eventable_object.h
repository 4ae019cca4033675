#pragma once
// The root of the scene objects: listeners kept by event type, called in the
// order they were added. Listeners are borrowed: the registrant deletes its
// own, after removing it.
#include <cstdint>
#include <list>
#include <map>

#include "world/event.h"

namespace zib {

// not built yet: the battle world's scene objects; this is what the units
// rely on of their base.
class EventableObject {
public:
    EventableObject() = default;
    EventableObject(const EventableObject&) = delete;
    EventableObject& operator=(const EventableObject&) = delete;
    virtual ~EventableObject() = default;

    virtual int getInstanceId() const { return -1; }

    // Appends; a listener added twice runs twice.
    void addEventListener(uint32_t type, EventListener* listener);
    // Unlinks the first entry of that type holding the listener; nothing
    // when absent.
    void removeEventListener(uint32_t type, EventListener* listener);
    // Calls the listeners of event.type in order, synchronously. A listener
    // may remove itself or others meanwhile: a removed one that has not run
    // yet does not run.
    void dispatchEvent(Event& event);
    size_t listenerCount(uint32_t type) const;

private:
    // Entries are nulled while a dispatch walks the list, and purged after.
    std::map<uint32_t, std::list<EventListener*>> listeners_;
    int dispatching_ = 0;
};

}  // namespace zib
