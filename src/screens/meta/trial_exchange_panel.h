#pragma once
// The pop-up for buying trial times, shown through
// ActionCaster::showTrialExchangePanel on the parent it is given.
#include <functional>

#include "engine/base/log.h"
#include "gui/pop_panel.h"

namespace zib {

// not built yet: the exchange itself (the times offered, its price, the
// purchase). Meanwhile the pop-up dims the screen and a tap closes it as
// cancelled, which calls the cancel callback.
class TrialExchangePanel : public PopPanel {
public:
    using Callback = std::function<void()>;

    // Autoreleased; null when init fails.
    static TrialExchangePanel* create() { return createPop<TrialExchangePanel>(); }
    bool init() override {
        if (!PopPanel::init()) return false;
        setName("TrialExchangePanel");
        ENG_LOGI("panel", "TrialExchangePanel is not built yet: opened empty");
        setCloseCallback([this](PopPanel* pop) {
            Callback call = pop ? exchangedCallback : cancelCallback;
            if (call) call();
        });
        return true;
    }

    // Run after a successful exchange, and on cancel.
    Callback exchangedCallback;
    Callback cancelCallback;
};

}  // namespace zib
