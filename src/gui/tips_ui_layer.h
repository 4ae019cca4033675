#pragma once
// The shared tips layer: the item tips show on it (the main tips at z 1, tag
// 331, a comparison at z 2, tag 330), and closing any tips empties it. The
// game context makes it once and moves it into each new scene at z 50.
#include "engine/core/scene.h"

namespace zib {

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
