#pragma once
// The hero's controllers. PlayerController registers the hero states and
// turns the joystick into actions through the hero's action graph (the
// "ActionData" rows: from the action the hero's display plays and the key
// pressed, the next action and how to switch to it); held left or right
// walk and turn the hero. During a plot the hero and the characters the
// plot makes take a PlotController (a plot mob a PlotMobController), which
// take no input.
#include "unit/base_controller.h"

namespace zib {

class Player;

class PlayerController : public BaseController {
public:
    // Attack pressed while Up is held (19), while Down is held (20).
    static constexpr int KEY_ATTACK_UP = 19;
    static constexpr int KEY_ATTACK_DOWN = 20;
    // How the graph switches: wait for the attack to let go (buffered while
    // the input window is open), or at once.
    static constexpr int TRANSMODE_WAIT = 1;
    static constexpr int TRANSMODE_NOW = 2;

    // Input only while no plot plays and the battle scene is ready.
    void update(float dt) override;
    // The base states, then the hero's; the global hero state.
    void setupStates() override;

    // This frame's key events, then walking by the held directions.
    void handleInput(float dt);
    // One key event: the current state first, then the fixed rules (facing
    // during an attack, jumps and dashes left, attack with a direction),
    // then the graph.
    void handleInputAction(int key, bool pressed);

private:
    Player* hero() const;
};

class PlotController : public BaseController {
public:
    void update(float /*dt*/) override {}
    // The base states, then the plot's attack (2) and plot state (22).
    void setupStates() override;
};

class PlotMobController : public PlotController {
public:
    void update(float /*dt*/) override {}
    // The plot controller's, then the mob's death (4) and hurt (3).
    void setupStates() override;
};

}  // namespace zib
