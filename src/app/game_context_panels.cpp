// The panel registry: every full-screen panel is opened by its id through
// GameContext::openPanel, which finds an open one again by its tag (the id).
#include <string>
#include <vector>

#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/ref_containers.h"
#include "gui/action_caster.h"
#include "gui/battle_pre_panel.h"
#include "gui/game_pause_layer.h"
#include "gui/key_set_panel.h"
#include "gui/power_trial_fail_panel.h"
#include "gui/power_trial_panel.h"
#include "gui/power_trial_win_panel.h"
#include "gui/win_panel.h"
#include "meta/guide_manager.h"
#include "meta/trial_manager.h"
#include "save/data_center.h"
#include "screens/hero/bag_panel.h"
#include "screens/hero/bagua_fresh_panel.h"
#include "screens/hero/bagua_panel.h"
#include "screens/hero/bagua_trans_panel.h"
#include "screens/hero/equip_strengthen_panel.h"
#include "screens/hero/forge_panel.h"
#include "screens/hero/hero_prop_panel.h"
#include "screens/hero/hero_skill_panel.h"
#include "screens/hero/magic_weapon_panel.h"
#include "screens/hero/pet_discovery_panel.h"
#include "screens/hero/pet_ex_change_panel.h"
#include "screens/hero/pet_prop_panel.h"
#include "screens/hero/pet_relation_panel.h"
#include "screens/meta/achievement_panel.h"
#include "screens/meta/ad_gift_panel.h"
#include "screens/meta/card_gift_panel.h"
#include "screens/meta/chapter_reward_panel.h"
#include "screens/meta/choose_chapter_panel.h"
#include "screens/meta/daily_panel.h"
#include "screens/meta/first_reward_panel.h"
#include "screens/meta/fish_panel.h"
#include "screens/meta/grow_reward_panel.h"
#include "screens/meta/justice_panel.h"
#include "screens/meta/key_exchange_panel.h"
#include "screens/meta/lun_hui_panel.h"
#include "screens/meta/mystery_shop.h"
#include "screens/meta/npc_buy_panel.h"
#include "screens/meta/rank_panel.h"
#include "screens/meta/sail_reward_panel.h"
#include "screens/meta/sell_fish_panel.h"
#include "screens/meta/set_panel.h"
#include "screens/meta/shop_panel.h"
#include "screens/meta/treasure_panel.h"
#include "screens/meta/trial_door_panel.h"
#include "screens/meta/trial_fail_final_panel.h"
#include "screens/meta/trial_fail_panel.h"
#include "screens/meta/trial_select_panel.h"
#include "screens/meta/trial_win_final_panel.h"
#include "screens/meta/trial_win_panel.h"
#include "unit/pet_mgr.h"
#include "util/utils.h"
#include "world/level_manager.h"

namespace zib {

namespace {

// Id 23 has no case in makePanel. openPanel builds the pause panel itself, because it must be
// refused outside a pausable battle and remembered in pauseLayer.
constexpr int kPausePanel = 23;
// The number handed to TrialManager::isOpen before panel 45 may open. It is not a panel id.
constexpr int kPowerTrial = 92;

// The pet screens open only while the pet manager holds a pet.
bool hasPets() {
    return !PetMgr::instance()->getPets().empty();
}

// The pause panel exists only in a battle that may be paused.
bool isPausableBattle() {
    // A null gameScene means there is no battle to pause, whatever the level manager still
    // reports.
    if (!GameContext::gameScene) return false;
    LevelManager* levels = LevelManager::instance();
    if (levels->isHome() || levels->isGuideLevel()) return false;
    const Level* level = levels->getLevel();
    // A null level does not refuse by itself: the safe and fishing tests are skipped and the guide
    // and plot flags below decide.
    if (level && (level->isSafe() || level->isFishing())) return false;
    return !GuideManager::instance()->isRunning() && !GameContext::isPloting;
}

// The panel of an id, or null for the ids without one and refused cases.
BasePanel* makePanel(int id, const std::string& arg) {
    // The same number becomes the panel's tag in openPanel and the first part of its guide trigger
    // text, so renumbering a case also changes what tag look-ups and guide triggers match.
    switch (id) {
        case 1:
            return HeroPropPanel::create(arg);
        case 2:
            return HeroSkillPanel::create(arg);
        case 4:
            return BaguaPanel::create(arg);
        case 5:
            return BaguaFreshPanel::create(arg);
        case 6:
            return BaguaTransPanel::create(arg);
        case 7:
            return ForgePanel::create(arg);
        case 8:
            return LunHuiPanel::create(arg);
        case 9:
            return JusticePanel::create(arg);
        case 10:
            return BattlePrePanel::create(arg);
        case 12:
            return ChooseChapterPanel::create(arg);
        case 13:
            return NpcBuyPanel::create(arg);
        case 14:
            return ChapterRewardPanel::create(arg);
        case 15:
            return BagPanel::create(arg);
        case 16:
            return MysteryShop::create(arg);
        case 17:
            return EquipStrengthenPanel::create(arg);
        case 18:
            return TreasurePanel::create(arg);
        case 19:
            return AchievementPanel::create(arg);
        case 20:
            return RankPanel::create(arg);
        case 21:
            return ShopPanel::create(arg);
        case 22:
            return SetPanel::create(arg);
        case 24:
            return WinPanel::create(arg);
        case 28:
            return DailyPanel::create(arg);
        case 29:
            return PetExChangePanel::create(arg);
        case 30:
            return SellFishPanel::create(arg);
        case 31:
            return FishPanel::create(arg);
        case 32:
            return CardGiftPanel::create(arg);
        case 33:
            return KeySetPanel::create(arg);
        case 34:
            return TrialFailPanel::create(arg);
        case 35:
            return TrialWinPanel::create(arg);
        case 36:
            return KeyExchangePanel::create(arg);
        case 37:
            return TrialDoorPanel::create(arg);
        case 38:
            return MagicWeaponPanel::create(arg);
        case 39:
            return FirstRewardPanel::create(arg);
        case 40:
            return SailRewardPanel::create(arg);
        case 41:
            return GrowRewardPanel::create(arg);
        case 42:
            return TrialSelectPanel::create(arg);
        case 43:
            return TrialFailFinalPanel::create(arg);
        case 44:
            return TrialWinFinalPanel::create(arg);
        case 46:
            return PowerTrialWinPanel::create(arg);
        case 47:
            return PowerTrialFailPanel::create(arg);
        case 48:
            return ADGiftPanel::create(arg);
        case 3:
            // Without a pet the result is null and openPanel opens nothing. Unlike the refusal of
            // 45, no tip is shown.
            return hasPets() ? PetPropPanel::create(arg) : nullptr;
        case 26:
            return hasPets() ? PetRelationPanel::create(arg) : nullptr;
        case 27: {
            // The argument goes in as a number through setData instead of through create, so "12"
            // arrives as 12. A failed create is passed on as null.
            PetDiscoveryPanel* panel = PetDiscoveryPanel::create("");
            if (panel) panel->setData(to_int(arg));
            return panel;
        }
        case 45:
            // The tip is cast here because openPanel handles a null the same way for every id and
            // cannot tell the player why.
            if (!TrialManager::instance()->isOpen(kPowerTrial)) {
                ActionCaster::instance()->castPromptTips(
                    TemplateReader::getInstance()->getLanguageById("605"));
                return nullptr;
            }
            return PowerTrialPanel::create(arg);
        default:
            // 11, 25 and every id outside 1 to 48.
            return nullptr;
    }
}

}  // namespace

// An id already present in the container is brought forward and reused; otherwise a new panel is
// built and added with the id as its tag. Null means refused or not built, so callers must test
// the result. closeOthers counts only for the shared layer, not for a parent given by the caller.
BasePanel* GameContext::openPanel(int id, const std::string& arg, int page, eng::Node* parent,
                                  bool closeOthers) {
    // The shared layer is asked for with false here so that its panels stay in place for the
    // look-up below.
    eng::Node* container = parent ? parent : getPanelUILayer(false);

    // The tag alone is not enough: a child with the same tag that is no BasePanel counts as not
    // open. The reused panel does not receive arg. With panel 15 open, a call with page 2 switches
    // it to page 2 and its first argument stays in force.
    if (auto* open = dynamic_cast<BasePanel*>(container->getChildByTag(id))) {
        if (!parent && closeOthers) {
            eng::RefVector<eng::Node> others;
            // The children are gathered before any is removed, because removeChild changes the
            // list this loop walks.
            for (eng::Node* child : container->children())
                if (child != open) others.pushBack(child);
            for (eng::Node* child : others) container->removeChild(child);
            // Panels closed this way skip their own closing road and its save.
            if (!others.empty()) DataCenter::instance()->flush(false);
        }
        // Panels enter the shared layer at order 1. With three children present the reused one
        // gets order 3 and so draws above those still at 1.
        open->setLocalZOrder(static_cast<int>(container->childCount()));
        // Here -1 means that no page was asked for, and the panel stays on the one it shows.
        if (page != -1) open->switchPage(page);
        // Reuse ends before the guide trigger at the bottom, which fires only for a newly built
        // panel.
        return open;
    }

    // These open over the panels below them.
    if (id == 5 || id == 6 || id == 21) closeOthers = false;

    BasePanel* panel = nullptr;
    if (id == kPausePanel) {
        if (!isPausableBattle()) return nullptr;
        // This catches a pause panel the tag look-up missed, such as one opened under another
        // parent, so a second is not stacked on it. It is returned as it stands, with no new order
        // or page.
        if (pauseLayer) return pauseLayer;
        panel = GamePauseLayer::create(arg);
        pauseLayer = panel;
    } else {
        panel = makePanel(id, arg);
    }
    // Nothing has been closed yet, so a refused id leaves the panels on screen as they were.
    if (!panel) return nullptr;

    if (parent) {
        parent->addChild(panel, Z_PANEL, id);
    } else {
        // This has to be worked out before the next line, which closes the old panels and adds the
        // new one. Afterwards the child count no longer tells whether any were closed.
        const bool closesPanels = closeOthers && panelUILayer && panelUILayer->childCount() > 0;
        getPanelUILayer(closeOthers)->addChild(panel, 1, id);
        // Panels closed this way skip their own closing road and its save.
        if (closesPanels) DataCenter::instance()->flush(false);
    }
    // A new panel gets the page even when it is -1, unlike a reused one, so switchPage has to cope
    // with -1.
    panel->switchPage(page);
    // Last, so that a guide started by it finds the panel attached and on its page. Id 15 with
    // argument "2" gives "15|2", and an empty argument gives "15|".
    GuideManager::instance()->checkTrigger(GuideManager::TRIGGER_PANEL_OPEN,
                                           std::to_string(id) + "|" + arg);
    return panel;
}

}  // namespace zib
