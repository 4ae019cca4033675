/*
 * Shows the result of a won trial, pays or displays the reward, and records the time and the
 * achievement. All of it happens once, inside init, which calls the virtual getRoot and reward so
 * that the final screen can swap in its layout and payout. The weapon whose pieces appear is the
 * one TrialDoorPanel::enter stored in TrialManager. Leaving is a separate step behind the exit
 * button.
 */
#include "screens/meta/trial_win_panel.h"

#include <vector>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "engine/base/log.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/layout_widget.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "items/item.h"
#include "meta/trial_manager.h"
#include "screens/meta/trial_win_final_panel.h"
#include "unit/magic_weapon.h"
#include "unit/magic_weapon_manager.h"
#include "util/utils.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "trial";
constexpr const char* kLayout = "TrialWinPanel.ExportJson";
constexpr const char* kFinalLayout = "FinalTrialWinPanel.ExportJson";
constexpr int kMoneyFinalTrial = 1121;

}  // namespace

// ---- The victory screen ----------------------------------------------------------------

TrialWinPanel::TrialWinPanel() {
    panelId_ = kPanelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
}

eng::ui::Widget* TrialWinPanel::getRoot() {
    return layout::attach(this, kLayout, kPanelId);
}

void TrialWinPanel::exit() {
    if (GameContext::isLoadingView) return;
    Audio::playEffect("BtnClick");
    // No question is asked here, unlike on the defeat screen. If the switch is refused, the revive
    // position stays as it was and the button can be pressed again.
    if (!GameContext::switchToBattleScene(HUB_LEVEL, true, false, 0, false)) return;
    if (GameContext::charInfo) GameContext::charInfo->resetRevivePos();
}

bool TrialWinPanel::init() {
    if (!eng::Node::init()) return false;
    setName(kName);
    Audio::stopBackgroundMusic();
    Audio::playEffect("zhandoushengli");
    const eng::Size& size = VisibleRect::getLayerSize();
    setPosition(VisibleRect::getVisibleRect().origin);
    setContentSize(size);
    GameScene* world = GameContext::gameScene;
    root_ = getRoot();
    if (root_) {
        root_->setAnchorPoint({0.5f, 0.5f});
        root_->setPosition({size.width / 2, size.height / 2});
        if (eng::ui::Text* time = getUIText(root_, "TxtTime", true, 1))
            time->setString(makeTimeMilStr(world ? world->getBattleTime() : 0.0f));
        else
            layout::missing(kLayout, "TxtTime");
        getUIText(root_, "Txt2", true, 1);
        getUIText(root_, "Txt1", true, 1);
        lifeText_ = getUIText(root_, "TxtLife", true, 1);
        updateTrialTimes();
        // Fetched before reward runs, because reward places the pieces in it. A missing group is
        // not reported here, as the final screen does not use one; the base reward reports it when
        // it needs it.
        segment_ = eng::ui::findByName<eng::ui::Widget>(root_, "GrpSegment");
        if (auto* button = layout::find<eng::ui::Widget>(root_, kLayout, "BtnExit"))
            button->addClickEventListener([](eng::Ref*) { exit(); });
    }
    GameContext::setBattleUIVisible(false);
    // Runs even when no layout was built, so each version of reward has to cope with null widgets.
    reward();
    const int level = LevelManager::instance()->getCurrentLevelID();
    // The time comes from the battle scene's statistics, so without a scene no time is stored,
    // while the achievement below is still updated.
    if (world)
        TrialManager::instance()->setLastTrialTime(
            level, static_cast<float>(world->getStatistics().getTrialTime()));
    AchievementManager::instance().update(TrialManager::ACHIEVE_TRIAL, level);
    ENG_LOGI(kTag, "trial level %d won", level);
    return true;
}

void TrialWinPanel::updateTrialTimes() {
    // Without an account the text keeps what the layout gave it.
    if (lifeText_ && GameContext::globalInfo)
        lifeText_->setString(std::to_string(GameContext::globalInfo->getTrialTimes()));
}

void TrialWinPanel::reward() {
    const int weapon = TrialManager::instance()->getWeaponId();
    // Covers the -1 of a row without a weapon as well as an unset 0: there is no strip to draw.
    if (weapon <= 0) return;
    if (!segment_) {
        layout::missing(kLayout, "GrpSegment");
        return;
    }
    MagicWeaponManager* weapons = MagicWeaponManager::instance();
    const std::vector<int> pieces = MagicWeapon::getWeaponItemPieces(weapon, nullptr);
    const float y = segment_->contentSize().height / 2;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int piece = pieces[i];
        eng::Sprite* icon = nullptr;
        // Draws the whole set, not just the owned part: an owned piece gets its normal icon, a
        // missing one the "Icon/p" picture made from its icon id.
        if (weapons && weapons->hasMagicWeaponPiece(piece))
            icon = Item::getIcon(piece);
        else
            icon =
                eng::Sprite::createWithSpriteFrameName("Icon/p" + Item::getIconId(piece) + ".png");
        if (!icon) {
            ENG_LOGW(kTag, "weapon %d: piece %d has no picture", weapon, piece);
            continue;
        }
        // The place follows the index, not the number of icons drawn. The third piece sits at 2 *
        // PIECE_SPACING, and a piece without a picture leaves its gap instead of shifting the
        // others.
        icon->setPosition({PIECE_SPACING * static_cast<float>(i), y});
        segment_->addChild(icon);
    }
}

// ---- The final level's victory screen ------------------------------------------------------

TrialWinFinalPanel::TrialWinFinalPanel() {
    // Runs after the base constructor and replaces the id set there; the frame and close settings
    // stay.
    panelId_ = kPanelId;
}

eng::ui::Widget* TrialWinFinalPanel::getRoot() {
    return layout::attach(this, kFinalLayout, kPanelId);
}

// The base lays out whichever layout getRoot gives, so only the name differs.
bool TrialWinFinalPanel::init() {
    if (!TrialWinPanel::init()) return false;
    setName(kName);
    return true;
}

// Does not call the base version, so no weapon pieces are drawn. It is reached from the base init,
// once for each screen that opens, and so pays once per screen.
void TrialWinFinalPanel::reward() {
    if (GameContext::globalInfo)
        GameContext::globalInfo->addMoney(REWARD_MONEY, kMoneyFinalTrial, false);
    if (GameContext::charInfo) GameContext::charInfo->addExp(REWARD_EXP, true);
    ENG_LOGI(kTag, "the final trial pays %d money and %d experience", REWARD_MONEY, REWARD_EXP);
    // The payment above does not depend on the layout; only the texts below need it.
    if (!root_) return;
    for (const char* name : {"TxtGold", "TxtExp"})
        if (eng::ui::Text* text = getUIText(root_, name, true, 1))
            text->setString(std::to_string(REWARD_MONEY));
        else
            layout::missing(kFinalLayout, name);
    getUIText(root_, "Txt1_0_1", true, 1);
    getUIText(root_, "Txt1_0_2", true, 1);
}

}  // namespace zib
