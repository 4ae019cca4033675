#include "gui/game_pause_layer.h"

#include "app/game_context.h"

namespace zib {

GamePauseLayer::~GamePauseLayer() {
    if (GameContext::pauseLayer == this) GameContext::pauseLayer = nullptr;
}

}  // namespace zib
