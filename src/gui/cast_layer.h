#pragma once
// The shared feedback layer: prompts, tips and alerts go onto it. The game context makes it once
// and moves it into each new scene at z 55.
#include "engine/core/scene.h"

namespace zib {

// not built yet: what the feedback caster draws on it (its prompt nodes, label pools and tips); a
// plain layer until then.
class CastLayer : public eng::Layer {
public:
    // Autoreleased; null when init fails.
    static CastLayer* create() { return eng::createAuto<CastLayer>(); }
    bool init() override {
        if (!eng::Layer::init()) return false;
        setName("CastLayer");
        return true;
    }
};

}  // namespace zib
