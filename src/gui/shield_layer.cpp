/*
 * Puts a coloured layer over the visible area and registers one listener on first entering the
 * stage; that listener stops each touch it hears, and the destructor takes it out of the event hub
 * again.
 */
#include "gui/shield_layer.h"

#include "engine/core/engine.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"

namespace zib {

bool ShieldLayer::init(const eng::Color4B& color) {
    const eng::Size& size = eng::Engine::get().view().visibleSize();
    if (!eng::ColorLayer::initWithColor(color, size.width, size.height)) return false;
    setName("ShieldLayer");
    return true;
}

ShieldLayer::~ShieldLayer() {
    if (listener_) {
        // The engine is checked for null here, so a shield that outlives it skips the removal.
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(listener_);
        listener_ = nullptr;
    }
}

void ShieldLayer::onEnter() {
    eng::ColorLayer::onEnter();
    if (listener_) return;
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    // Claims nothing, but nothing after it in the order hears the touch.
    listener->onBegan = [](eng::Touch*, eng::Event* event) {
        if (event) event->stopPropagation();
        return false;
    };
    if (eng::Engine::get().eventHub().addWithNodePriority(listener, this, this))
        listener_ = listener;
}

}  // namespace zib
