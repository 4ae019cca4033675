#pragma once
// The battle controls of the battle scene: the touch controls that write the
// joystick key state.
#include "engine/core/scene.h"

namespace zib {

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

    // How often the view was rebuilt.
    int viewUpdates() const { return viewUpdates_; }

private:
    int viewUpdates_ = 0;
};

}  // namespace zib
