#include "screens/hero/hero_prop_panel.h"

#include "app/game_context.h"
#include "engine/base/log.h"

namespace zib {

HeroPropPanel::HeroPropPanel() {
    GameContext::heroPropPanel = this;
}

HeroPropPanel::~HeroPropPanel() {
    if (GameContext::heroPropPanel == this) GameContext::heroPropPanel = nullptr;
}

void HeroPropPanel::guideSort(int itemId) {
    ENG_LOGI("panel", "HeroPropPanel guideSort %d", itemId);
}

}  // namespace zib
