/*
 * Settles a won boss-rush battle while its victory panel is being built. init reads the crystals
 * from the rush manager, pays them into the account, shows them and then moves the rush on.
 * Building is what pays, so a second panel for the same win would pay and advance again.
 */
#include "gui/power_trial_win_panel.h"

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "engine/base/log.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/layout_widget.h"
#include "meta/boss_rush_manager.h"

namespace zib {

namespace {

constexpr const char* kWhere = "PowerTrialWinPanel (PowerTrialWinPanel.ExportJson)";
constexpr int kLastLevelNumber = 5;

}  // namespace

void PowerTrialWinPanel::exitHandle() {
    // Without this, a tap during loading would ask for the scene switch again.
    if (GameContext::isLoadingView) return;
    Audio::playEffect("BtnClick");
    GameContext::switchToBattleScene(EXIT_LEVEL, true, false, 0, false);
}

bool PowerTrialWinPanel::init() {
    if (!eng::Node::init()) return false;
    setName(kName);
    Audio::stopBackgroundMusic();
    Audio::playEffect("zhandoushengli");
    setPosition(VisibleRect::getVisibleRect().origin);
    setContentSize(VisibleRect::getLayerSize());
    BossRushManager* rush = BossRushManager::instance();
    crystals_ = rush->getCyrsNum();
    if (GameContext::globalInfo) GameContext::globalInfo->addMagicWeaponScore(crystals_);
    ENG_LOGI("powertrial", "level %d won: %d crystals", rush->getLevelNum(), crystals_);
    // A missing layout costs only the display: the crystals are already paid, and the rush still
    // advances below.
    if (eng::ui::Widget* root = layout::attach(this, LAYOUT, kPanelId)) {
        if (eng::ui::Text* num = getUIText(root, "TxtNum", true, 1))
            num->setString(std::to_string(crystals_));
        else
            layout::missing(kWhere, "TxtNum");
        if (auto* exit = layout::find<eng::ui::Widget>(root, kWhere, "BtnExit"))
            exit->addClickEventListener([](eng::Ref*) { exitHandle(); });
        for (const char* name : {"Txt1", "Txt1_0_1"}) getUIText(root, name, true, 1);
    }
    // Progress moves last, so the crystals and level number used above belong to the battle just
    // won. Level 4 goes to the next one, level 5 sets the day flag instead.
    if (rush->getLevelNum() >= kLastLevelNumber)
        rush->updateEveyDayFlag(1);
    else
        rush->goToNext();
    return true;
}

}  // namespace zib
