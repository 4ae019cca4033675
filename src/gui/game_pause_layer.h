#pragma once
// Panel 23: the pause menu of a battle. The registry opens it only in a battle
// that may be paused and keeps it as GameContext::pauseLayer while it exists.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the pause menu (pausing the battle, the sound and effect
// switches, continue and leave); opens as an empty panel.
class GamePauseLayer : public EmptyPanel<GamePauseLayer, 23> {
public:
    static constexpr const char* kName = "GamePauseLayer";
    // Forgets itself as GameContext::pauseLayer.
    ~GamePauseLayer() override;
};

}  // namespace zib
