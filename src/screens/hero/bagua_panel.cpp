#include "screens/hero/bagua_panel.h"

#include "app/game_context.h"
#include "engine/base/log.h"

namespace zib {

BaguaPanel::BaguaPanel() {
    GameContext::baguaPanel = this;
}

BaguaPanel::~BaguaPanel() {
    if (GameContext::baguaPanel == this) GameContext::baguaPanel = nullptr;
}

void BaguaPanel::guideSort(int itemId) {
    ENG_LOGI("panel", "BaguaPanel guideSort %d", itemId);
}

}  // namespace zib
