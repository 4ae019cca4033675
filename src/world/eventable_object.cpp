#include "world/eventable_object.h"

#include <algorithm>

namespace zib {

void EventableObject::addEventListener(uint32_t type, EventListener* listener) {
    if (listener) listeners_[type].push_back(listener);
}

void EventableObject::removeEventListener(uint32_t type, EventListener* listener) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    auto entry = std::find(list.begin(), list.end(), listener);
    if (entry == list.end()) return;
    if (dispatching_ > 0)
        *entry = nullptr;
    else
        list.erase(entry);
}

void EventableObject::dispatchEvent(Event& event) {
    auto it = listeners_.find(event.type);
    if (it == listeners_.end()) return;
    ++dispatching_;
    // A listener added during the dispatch lands at the end and runs too, as
    // the walk reads the list as it goes.
    auto& list = it->second;
    for (auto entry = list.begin(); entry != list.end(); ++entry)
        if (EventListener* l = *entry) (*l)(event);
    --dispatching_;
    if (dispatching_ == 0)
        for (auto& [type, entries] : listeners_) entries.remove(nullptr);
}

size_t EventableObject::listenerCount(uint32_t type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](auto* l) { return l != nullptr; }));
}

}  // namespace zib
