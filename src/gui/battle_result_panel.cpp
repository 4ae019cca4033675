#include "gui/battle_result_panel.h"

#include "engine/base/log.h"
#include "engine/base/ref_containers.h"

namespace zib {

bool BattleResultPanel::init(int type) {
    if (!eng::Node::init()) return false;
    setName("BattleResultPanel");
    type_ = type;
    ENG_LOGI("result", "BattleResultPanel is not built yet: result %d goes on at once", type);
    scheduleOnce([this](float) { exitOnce(); }, 0.0f, "exit");
    return true;
}

void BattleResultPanel::exitOnce() {
    if (exited_) return;
    exited_ = true;
    // The exit may take the overlay, and this node with it.
    eng::RefPtr<BattleResultPanel> hold(this);
    Callback exit = exit_;
    if (exit) exit();
}

}  // namespace zib
