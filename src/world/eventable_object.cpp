/*
 * Keeps a list of borrowed listeners for each event type and calls them in the order they were
 * added. Listeners may add or remove entries, dispatch again or destroy the object during a
 * dispatch; a depth counter and a life token make that work.
 */
#include "world/eventable_object.h"

#include <algorithm>
#include <iterator>

namespace zib {

EventableObject::EventableObject() : alive_(std::make_shared<const char>(0)) {}

EventableObject::~EventableObject() = default;

void EventableObject::addEventListener(uint32_t type, EventListener* listener) {
    if (listener) listeners_[type].push_back(listener);
}

void EventableObject::removeEventListener(uint32_t type, EventListener* listener) {
    auto it = listeners_.find(type);
    if (it == listeners_.end() || !listener) return;
    auto& list = it->second;
    // Takes out the first match only: a listener added twice needs two removals.
    auto entry = std::find(list.begin(), list.end(), listener);
    if (entry == list.end()) return;
    if (dispatching_ > 0)
        *entry = nullptr;
    else
        list.erase(entry);
}

void EventableObject::dispatchEvent(Event& event) {
    auto it = listeners_.find(event.type);
    // The empty check also protects std::prev below, which needs at least one entry.
    if (it == listeners_.end() || it->second.empty()) return;
    auto& list = it->second;
    // Entries are only nulled while a dispatch runs, so the iterators stay
    // valid; the walk stops at the last entry present when it began.
    const auto last = std::prev(list.end());
    const std::weak_ptr<const char> alive = alive_;
    ++dispatching_;
    for (auto entry = list.begin();; ++entry) {
        // If A adds C while A and B are being called, this walk still ends at B.
        const bool atLast = entry == last;
        if (EventListener* l = *entry) {
            (*l)(event);
            // The object is gone, so not even the depth counter may be touched.
            if (alive.expired()) return;
        }
        if (atLast) break;
    }
    // Only the outermost dispatch sweeps out the nulled entries; an inner one would invalidate
    // iterators still in use.
    if (--dispatching_ == 0)
        for (auto& [type, entries] : listeners_) entries.remove(nullptr);
}

size_t EventableObject::listenerCount(uint32_t type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](auto* l) { return l != nullptr; }));
}

}  // namespace zib
