/*
 * Routes the base listener's callback through deliver, which casts the event to EventUI and calls
 * the stored function.
 */
#include "util/event_listener_ui.h"

#include "engine/base/log.h"
#include "engine/base/ref.h"

namespace zib {

EventListenerUI* EventListenerUI::create(UICallback callback) {
    return eng::createAuto<EventListenerUI>(std::string(EventUI::EVENT_NAME), std::move(callback));
}

bool EventListenerUI::init(const std::string& eventName, UICallback callback) {
    uiCallback_ = std::move(callback);
    // The base callback lives in this listener, so capturing this is safe.
    return eng::CustomListener::init(eventName, [this](eng::EventCustom* e) { deliver(e); });
}

bool EventListenerUI::init(const std::string& eventName, Callback callback) {
    UICallback ui;
    // An empty callback is not wrapped: the lambda would count as set in checkAvailable and fail
    // only when an event arrived.
    if (callback) ui = [cb = std::move(callback)](EventUI* e) { cb(e); };
    return init(eventName, std::move(ui));
}

bool EventListenerUI::checkAvailable() const {
    return eng::CustomListener::checkAvailable() && static_cast<bool>(uiCallback_);
}

EventListenerUI* EventListenerUI::clone() const {
    // The copy is built anew, not given this listener's base callback, because that lambda
    // captures this and would deliver to the original.
    auto* copy = eng::createAuto<EventListenerUI>(name_, uiCallback_);
    if (copy) copy->setEnabled(isEnabled());
    return copy;
}

void EventListenerUI::deliver(eng::EventCustom* event) {
    auto* ui = dynamic_cast<EventUI*>(event);
    if (!ui) {
        ENG_LOGW("ui", "custom event %s is not a UI event; ignored", eventName().c_str());
        return;
    }
    if (uiCallback_) uiCallback_(ui);
}

}  // namespace zib
