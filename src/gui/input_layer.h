#pragma once
// The battle controls of the battle scene: the touch controls that write the
// joystick key state.
#include <string>

#include "engine/core/scene.h"

namespace zib {

class Unit;

// not built yet: the battle controls; the refreshes below change nothing.
class InputLayer : public eng::Layer {
public:
    static InputLayer* create() { return eng::createAuto<InputLayer>(); }
    bool init() override {
        if (!eng::Layer::init()) return false;
        setName("InputLayer");
        return true;
    }
    // Rebuilds the controls (after the control layout changed).
    void updateView() { ++viewUpdates_; }
    void updateMagicSlots() {}
    void updateSpCost() {}
    void enterInputGuide(int /*step*/) {}
    // The skill buttons from the hero's three equipped skills and the special
    // skill.
    void initSkillBtns() {}
    // The skill buttons' cooldown shades, once per battle frame.
    void updateCooldown(Unit* /*hero*/, float /*dt*/) { ++cooldownUpdates_; }
    void updateSpView(int /*sp*/) {}
    // The fishing controls, first to third (cast, strike, take up): plain
    // nodes "FishBtn1" to "FishBtn3" that the fishing states show and hide.
    eng::Node* getFishingButton(int index) {
        if (index < 0 || index >= kFishingButtons) return nullptr;
        if (!fishingButtons_[index]) {
            fishingButtons_[index] = eng::Node::create();
            fishingButtons_[index]->setName("FishBtn" + std::to_string(index + 1));
            addChild(fishingButtons_[index]);
        }
        return fishingButtons_[index];
    }

    // How often the view was rebuilt, the cooldowns shown.
    int viewUpdates() const { return viewUpdates_; }
    int cooldownUpdates() const { return cooldownUpdates_; }

private:
    static constexpr int kFishingButtons = 3;
    eng::Node* fishingButtons_[kFishingButtons] = {};
    int viewUpdates_ = 0;
    int cooldownUpdates_ = 0;
};

}  // namespace zib
