#pragma once
// The battle HUD of the battle scene.
#include "engine/core/scene.h"

namespace zib {

// not built yet: the battle HUD (bars, buttons, item log, boss gauges).
class BattleUILayer : public eng::Layer {
public:
    static BattleUILayer* create() { return eng::createAuto<BattleUILayer>(); }
    bool init() override {
        if (!eng::Layer::init()) return false;
        setName("BattleUILayer");
        return true;
    }
    // An empty stub: the HUD has no go hint to show.
    void enableGo(bool /*on*/) {}
    // In the home town or a safe level, the reward buttons' marks from the
    // award records and the purchase record; nothing meanwhile.
    void updateRewardButtonShowState() {}
};

}  // namespace zib
