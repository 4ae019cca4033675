/*
 * Creates the four kinds of listener and copies them. Each clone starts from create(), then takes
 * on the callbacks and the enabled flag. Node, priority and owner stay behind, so a copy has to be
 * registered separately. A null from create() is passed on to the caller.
 */
#include "engine/input/listeners.h"

namespace eng {

TouchListener* TouchListener::create() {
    return createAuto<TouchListener>();
}

TouchListener* TouchListener::clone() const {
    TouchListener* copy = create();
    if (!copy) return nullptr;
    copy->onBegan = onBegan;
    copy->onMoved = onMoved;
    copy->onEnded = onEnded;
    copy->onCancelled = onCancelled;
    copy->swallow_ = swallow_;
    copy->setEnabled(isEnabled());
    return copy;
}

TouchAllListener* TouchAllListener::create() {
    return createAuto<TouchAllListener>();
}

TouchAllListener* TouchAllListener::clone() const {
    TouchAllListener* copy = create();
    if (!copy) return nullptr;
    copy->onTouchesBegan = onTouchesBegan;
    copy->onTouchesMoved = onTouchesMoved;
    copy->onTouchesEnded = onTouchesEnded;
    copy->onTouchesCancelled = onTouchesCancelled;
    copy->setEnabled(isEnabled());
    return copy;
}

KeyListener* KeyListener::create() {
    return createAuto<KeyListener>();
}

KeyListener* KeyListener::clone() const {
    KeyListener* copy = create();
    if (!copy) return nullptr;
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    copy->setEnabled(isEnabled());
    return copy;
}

CustomListener* CustomListener::create(const std::string& eventName, Callback callback) {
    return createAuto<CustomListener>(eventName, std::move(callback));
}

bool CustomListener::init(const std::string& eventName, Callback callback) {
    name_ = eventName;
    // An empty callback still succeeds here; checkAvailable() then returns false, and the hub
    // refuses the listener.
    callback_ = std::move(callback);
    return true;
}

CustomListener* CustomListener::clone() const {
    // A subclass that doesn't override clone gets a plain CustomListener back, without its own
    // state or overrides.
    CustomListener* copy = create(name_, callback_);
    if (copy) copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace eng
