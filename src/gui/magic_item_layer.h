#pragma once
// The magic-item bar of the battle controls: the bag's magic slots as item
// buttons over the battle.
#include "engine/core/scene.h"

namespace zib {

// not built yet: the magic-item bar (its slots, their use, the guide);
// the controls make it once a magic slot holds an item, and it counts the
// refreshes they ask for.
class MagicItemLayer : public eng::Layer {
public:
    static constexpr const char* kName = "MagicItemLayer";
    static MagicItemLayer* create() { return eng::createAuto<MagicItemLayer>(); }
    bool init() override {
        if (!eng::Layer::init()) return false;
        setName(kName);
        return true;
    }
    void updateSlots(bool /*refresh*/) { ++slotUpdates; }
    void updateState() { ++stateUpdates; }

    int slotUpdates = 0;
    int stateUpdates = 0;
};

}  // namespace zib
