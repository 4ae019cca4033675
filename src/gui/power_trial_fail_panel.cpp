/*
 * Builds the defeat panel from its layout and wires its two buttons, leaving by the win panel's
 * exitHandle and retrying through BossRushManager, so it keeps no battle state of its own.
 */
#include "gui/power_trial_fail_panel.h"

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "engine/base/log.h"
#include "engine/ui/widget.h"
#include "gui/layout_widget.h"
#include "gui/power_trial_win_panel.h"
#include "meta/boss_rush_manager.h"

namespace zib {

namespace {

constexpr const char* kWhere = "PowerTrialFailPanel (PowerTrialFailPanel.ExportJson)";

}  // namespace

bool PowerTrialFailPanel::init() {
    if (!eng::Node::init()) return false;
    setName(kName);
    setPosition(VisibleRect::getVisibleRect().origin);
    setContentSize(VisibleRect::getLayerSize());
    eng::ui::Widget* root = layout::attach(this, LAYOUT, kPanelId);
    // A missing layout does not fail the creation: the panel exists, but without buttons.
    if (!root) return true;
    if (auto* exit = layout::find<eng::ui::Widget>(root, kWhere, "BtnExit"))
        exit->addClickEventListener([](eng::Ref*) { PowerTrialWinPanel::exitHandle(); });
    if (auto* again = layout::find<eng::ui::Widget>(root, kWhere, "BtnRevive"))
        again->addClickEventListener([](eng::Ref*) {
            // A tap during loading is dropped before the sound, so it cannot start a second
            // challenge on top of the one being loaded.
            if (GameContext::isLoadingView) return;
            Audio::playEffect("BtnClick");
            BossRushManager::instance()->challenge();
        });
    if (!getUIText(root, "TxtTime", true, 1)) layout::missing(kWhere, "TxtTime");
    return true;
}

}  // namespace zib
