#include "screens/hero/hero_prop_panel.h"

#include "app/game_context.h"

namespace zib {

HeroPropPanel::HeroPropPanel() {
    GameContext::heroPropPanel = this;
}

HeroPropPanel::~HeroPropPanel() {
    if (GameContext::heroPropPanel == this) GameContext::heroPropPanel = nullptr;
}

}  // namespace zib
