#pragma once
// A black layer of alpha 140 over the whole window that remembers its kind:
// 4 the menu guide (holding a guide step), 5 the sales overlay (with its
// purchase type), 10 the purchase mask.
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace zib {

// not built yet: the shadow layer's contents per kind (guide step, offer
// card, purchase mask) and the UI flow it dispatches when it closes.
class ShadowLayer : public eng::ColorLayer {
public:
    // Autoreleased; null when init fails.
    static ShadowLayer* create(int kind) { return eng::createAuto<ShadowLayer>(kind); }
    bool init(int kind) {
        const eng::Size& size = eng::Engine::get().view().visibleSize();
        if (!eng::ColorLayer::initWithColor(eng::Color4B(0, 0, 0, 140), size.width, size.height))
            return false;
        kind_ = kind;
        setName("ShadowLayer");
        return true;
    }

    int kind() const { return kind_; }
    // The sales overlay's purchase type (kind 5).
    int purchaseType = 0;
    // The guide step the menu guide shows (kind 4).
    int guideId = 0;

private:
    using eng::ColorLayer::init;
    int kind_ = 0;
};

}  // namespace zib
