#pragma once
// A full-screen touch shield: a colour layer of the visible size whose
// listener stops every touch that reaches it, so nothing beneath it hears
// one while widgets above it still do. The game context keeps one for the
// store-payment flow (GameContext::enterShield). Main thread only.
#include "engine/core/scene.h"

namespace eng {
class TouchListener;
}

namespace zib {

class ShieldLayer : public eng::ColorLayer {
public:
    // Autoreleased; null when init fails.
    static ShieldLayer* create(const eng::Color4B& color) {
        return eng::createAuto<ShieldLayer>(color);
    }
    bool init(const eng::Color4B& color);
    ~ShieldLayer() override;

    // Registers the listener the first time the shield enters the stage.
    void onEnter() override;

private:
    using eng::ColorLayer::init;
    eng::TouchListener* listener_ = nullptr;  // held by the event hub
};

}  // namespace zib
