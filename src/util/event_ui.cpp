/*
 * Names each instance EVENT_NAME and stores the caller's event type.
 */
#include "util/event_ui.h"

namespace zib {

EventUI::EventUI(int eventType) : eng::EventCustom(EVENT_NAME), eventType_(eventType) {}

}  // namespace zib
