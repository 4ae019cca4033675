#pragma once
// The listener of the game's "UIEvent": a custom listener whose callback
// takes the EventUI itself. Registered like any custom listener.
#include <functional>
#include <string>

#include "engine/input/listeners.h"
#include "util/event_ui.h"

namespace zib {

class EventListenerUI : public eng::CustomListener {
public:
    using UICallback = std::function<void(EventUI*)>;

    // Autoreleased; listens to EventUI::EVENT_NAME.
    static EventListenerUI* create(UICallback callback);
    bool init(const std::string& eventName, UICallback callback);
    // A plain custom callback given through the base form hears the same
    // events as an EventUI callback would.
    bool init(const std::string& eventName, Callback callback) override;

    // The engine's checks pass and the UI callback is set.
    bool checkAvailable() const override;
    // A fresh, unregistered listener with the same name, callback and
    // enabled state.
    EventListenerUI* clone() const override;

private:
    // An event of this name that is not an EventUI (a plain custom event
    // sent under the same name) carries none of the fields: it is logged and
    // not handed on.
    void deliver(eng::EventCustom* event);

    UICallback uiCallback_;
};

}  // namespace zib
