#pragma once
// The shared tips layer: item tips show on it. The game context makes it once and moves it into
// each new scene at z 50.
#include "engine/core/scene.h"

namespace zib {

// not built yet: the item tips; a plain layer until then.
class TipsUILayer : public eng::Layer {
public:
    // Autoreleased; null when init fails.
    static TipsUILayer* create() { return eng::createAuto<TipsUILayer>(); }
    bool init() override {
        if (!eng::Layer::init()) return false;
        setName("TipsUILayer");
        return true;
    }
};

}  // namespace zib
