#pragma once
// The home town's layer of the battle scene (present only in the home level).
#include "engine/core/scene.h"

namespace zib {

// not built yet: the home HUD and its NPC operation layer.
class MainLayer : public eng::Layer {
public:
    // Autoreleased; null when init fails.
    static MainLayer* create() { return eng::createAuto<MainLayer>(); }
    bool init() override {
        if (!eng::Layer::init()) return false;
        setName("MainLayer");
        return true;
    }
};

}  // namespace zib
