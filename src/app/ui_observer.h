#pragma once
// The game shell's one observer of "UIEvent": overlays and the save database
// report what happened (an overlay closed, money changed) and the observer
// turns each flow id into its action. Process-wide singleton; main thread
// only, while an engine exists.
//
// Flow ids: 0 start the battle (and its count-down in a leaderboard battle),
// 6 payment request for store id 4, 7 next cut-scene step, 9 close the
// purchase offer and end the current guide, 10 end the count-down and show
// the input layer, 11 payment request for store id 13, 12 the pending scene
// change. Any other id is logged and ignored.
#include "engine/base/ref_containers.h"
#include "util/event_listener_ui.h"
#include "util/event_ui.h"

namespace zib {

class UIObserver {
public:
    static UIObserver* getInstance();
    // Unregisters the listener from the running engine and deletes the
    // observer (application end; tests end an engine with it).
    static void destroyInstance();

    // Registers the listener with the running engine's event hub at fixed
    // priority 1; a listener of an earlier init on the same engine is
    // removed first, so events are never heard twice.
    void init();
    bool isListening() const { return listener_ && listener_->isRegistered(); }
    // Null before init.
    const EventListenerUI* listener() const { return listener_.get(); }

    // Synchronous: builds the event (the flow type for a flow event, the
    // data type for a data event), has the running engine's hub dispatch it,
    // and drops it once every listener has returned.
    static void dispatchEventUI(int eventType, int dataType, int flowType);

    void handleUIFlowEvent(EventUI* event);
    void handleUIDataEvent(EventUI* event);

private:
    UIObserver() = default;
    ~UIObserver();
    UIObserver(const UIObserver&) = delete;
    UIObserver& operator=(const UIObserver&) = delete;

    void onEvent(EventUI* event);
    // Takes this observer's listener off the running engine's hub, if it is
    // there, and lets it go.
    void unregister();

    static UIObserver* instance_;
    eng::RefPtr<EventListenerUI> listener_;
};

}  // namespace zib
