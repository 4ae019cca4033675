#pragma once
// An input shield: a colour layer of the visible size over the scene.
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace zib {

class ShieldLayer : public eng::ColorLayer {
public:
    // Autoreleased; null when init fails.
    static ShieldLayer* create(const eng::Color4B& color) {
        return eng::createAuto<ShieldLayer>(color);
    }
    bool init(const eng::Color4B& color) {
        const eng::Size& size = eng::Engine::get().view().visibleSize();
        if (!eng::ColorLayer::initWithColor(color, size.width, size.height)) return false;
        setName("ShieldLayer");
        return true;
    }

private:
    using eng::ColorLayer::init;
};

}  // namespace zib
