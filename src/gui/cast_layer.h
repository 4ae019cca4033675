#pragma once
// The shared feedback layer: prompts, toasts, tips, guide hands and alerts go
// onto it. The game context makes it once and moves it into each new scene
// at z 55. While it is on the stage it drains the feedback caster's queues
// every frame; outside a battle it also lets go of the freed guide hands
// and the nodes kept for a frame (a battle does that in its own frames).
#include "engine/core/scene.h"

namespace zib {

class CastLayer : public eng::Layer {
public:
    // Autoreleased; null when init fails.
    static CastLayer* create() { return eng::createAuto<CastLayer>(); }
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
};

}  // namespace zib
