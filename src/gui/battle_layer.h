#pragma once
// The action plane of the battle scene's world canvas: the map's battle
// tiles, units, projectiles, pickups, reactors, non-player characters and
// the units' hit-point bars. Every child it receives takes the layer's own
// scheduler first (the battle scene gives it the game scheduler), so the
// whole plane pauses with the battle.
#include <string>

#include "engine/core/scene.h"

namespace zib {

class BattleLayer : public eng::Layer {
public:
    // Autoreleased; null when init fails.
    static BattleLayer* create() { return eng::createAuto<BattleLayer>(); }
    bool init() override;

    using eng::Node::addChild;
    void addChild(eng::Node* child, int localZ, int tag) override;
    void addChild(eng::Node* child, int localZ, const std::string& name) override;
};

}  // namespace zib
