#include "screens/hero/bagua_panel.h"

#include "app/game_context.h"

namespace zib {

BaguaPanel::BaguaPanel() {
    GameContext::baguaPanel = this;
}

BaguaPanel::~BaguaPanel() {
    if (GameContext::baguaPanel == this) GameContext::baguaPanel = nullptr;
}

}  // namespace zib
