#pragma once
// The battle controls of the battle scene: the touch controls that write the
// joystick key state.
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

    // How often the view was rebuilt, the cooldowns shown.
    int viewUpdates() const { return viewUpdates_; }
    int cooldownUpdates() const { return cooldownUpdates_; }

private:
    int viewUpdates_ = 0;
    int cooldownUpdates_ = 0;
};

}  // namespace zib
