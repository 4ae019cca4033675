#include "gui/tap_area.h"

#include "engine/core/engine.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"

namespace zib {

TapArea* TapArea::create(const std::string& name, const eng::Size& size, Callback onTap) {
    return eng::createAuto<TapArea>(name, size, std::move(onTap));
}

bool TapArea::init(const std::string& name, const eng::Size& size, Callback onTap) {
    if (!eng::Node::init()) return false;
    setName(name);
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    onTap_ = std::move(onTap);
    return true;
}

bool TapArea::hits(eng::Vec2 location) const {
    eng::Vec2 p = convertToNodeSpace(location);
    return eng::Rect(0, 0, contentSize().width, contentSize().height).containsPoint(p);
}

void TapArea::onEnter() {
    eng::Node::onEnter();
    // Registered once: the hub calls it only while the area is on the stage,
    // and drops it when the area dies.
    if (listening_) return;
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](eng::Touch* touch, eng::Event*) {
        return isVisible() && hits(touch->location());
    };
    listener->onEnded = [this](eng::Touch* touch, eng::Event*) {
        if (!hits(touch->location()) || !onTap_) return;
        // The callback may remove this area (and so the listener): call a copy.
        Callback call = onTap_;
        call();
    };
    listening_ = eng::Engine::get().eventHub().addWithNodePriority(listener, this);
}

}  // namespace zib
