#pragma once
// The shared pop-up layer: the slide-in pop-ups (PopPanel::show) go onto it.
// The game context makes it once and moves it, emptied, into each new scene
// at z 30.
#include "engine/core/scene.h"

namespace zib {

class PopUILayer : public eng::Layer {
public:
    // Autoreleased; null when init fails.
    static PopUILayer* create() { return eng::createAuto<PopUILayer>(); }
    bool init() override {
        if (!eng::Layer::init()) return false;
        setName("PopUILayer");
        return true;
    }
};

}  // namespace zib
