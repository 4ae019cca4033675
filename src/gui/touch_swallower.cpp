/*
 * Holds one touch listener for an owner node, claiming each touch and stopping its event when the
 * touch ends. listener_ doubles as the attached flag: attach sets it, detach clears it, and the
 * destructor removes a listener still held.
 */
#include "gui/touch_swallower.h"

#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"

namespace zib {

TouchSwallower::~TouchSwallower() {
    // The engine may be gone already at the end of a run.
    if (listener_)
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(listener_);
}

void TouchSwallower::attach(eng::Node* owner) {
    if (listener_ || !owner) return;
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [](eng::Touch*, eng::Event*) { return true; };
    listener->onEnded = [](eng::Touch*, eng::Event* event) {
        if (event) event->stopPropagation();
    };
    // A refused registration leaves listener_ null, so a later attach tries again.
    if (eng::Engine::get().eventHub().addWithNodePriority(listener, owner, owner))
        listener_ = listener;
}

void TouchSwallower::detach() {
    if (!listener_) return;
    eng::Engine::get().eventHub().remove(listener_);
    listener_ = nullptr;
}

}  // namespace zib
