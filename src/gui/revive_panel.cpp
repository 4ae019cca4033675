/*
 * Runs the offer to buy a revival after a defeat, which ends in one of two ways: closeHandle gives
 * the battle up, reviveHandle takes the money and calls revive. The flags left_ and revived_ shut
 * out both paths once either has been taken. Each path may destroy the overlay that owns this
 * node, so each holds a reference to itself before calling into the game scene. The purchase is
 * confirmed by counting potions before and after, and a count that did not rise leads to a refund.
 */
#include "gui/revive_panel.h"

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/sched/actions.h"
#include "engine/ui/widget.h"
#include "gui/base_panel.h"
#include "gui/input_layer.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/slot.h"
#include "unit/unit.h"
#include "util/cooldown.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "revive";
constexpr const char* kWhere = "RevivePanel (BattleFailPanel.ExportJson)";
constexpr float kPulse = 1.0f;
constexpr float kPulseSmall = 0.8f;
constexpr int kOutline = 2;
constexpr int kPotionBackType = 4;

// The potions of the id the player holds: in the magic bag and on the bar.
int potionsHeld(int id) {
    // Both places are counted because a bought potion may land on the bar; counting the bag alone
    // could miss it and refund a good purchase.
    BagMgr* bags = BagMgr::instance();
    int n = bags->getItemNum(id);
    for (MagicSlot* cell : bags->getMagicSlots())
        if (cell && cell->getItem() && cell->getItem()->getId() == id) n += cell->getNum();
    return n;
}

}  // namespace

bool RevivePanel::init() {
    if (!eng::Node::init()) return false;
    setName(kName);
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        ENG_LOGW(kTag, "%s cannot be built: the offer shows nothing", LAYOUT);
        // Still a success, so create() returns a node, only an empty one with no buttons to press.
        return true;
    }
    addChild(root_);
    if (auto* back = layout::find<eng::ui::Widget>(root_, kWhere, "BtnBack"))
        back->addClickEventListener([this](eng::Ref*) { closeHandle(); });
    reviveButton_ = layout::find<eng::ui::Widget>(root_, kWhere, "BtnRevive");
    if (reviveButton_) reviveButton_->addClickEventListener([this](eng::Ref*) { reviveHandle(); });
    if (auto* group = layout::find<eng::ui::Widget>(root_, kWhere, "GrpItem")) {
        if (SimpleSlotUI* icon = SimpleSlotUI::create(ITEM, 1, kPotionBackType, 0)) {
            icon->setAnchorPoint({0.5f, 0.5f});
            const eng::Size& size = group->contentSize();
            // The icon's anchor is its middle, so half the group's size centres it.
            icon->setPosition({size.width / 2, size.height / 2});
            group->addChild(icon);
        }
    }
    for (const char* name : {"Txt1", "TxtRevive"}) {
        if (eng::ui::findByName(root_, name))
            BasePanel::txOutline(root_, name, kOutline);
        else
            layout::missing(kWhere, name);
    }
    if (eng::ui::findByName(root_, "TxtAdsNum")) BasePanel::txOutline(root_, "TxtAdsNum", kOutline);
    btnAnimation();
    // The advert widgets are optional here: a layout without them is accepted with no log line.
    for (const char* name : {"BtnAds", "TxtAdsNum"})
        if (eng::Node* n = eng::ui::findByName(root_, name)) n->setVisible(false);
    return true;
}

void RevivePanel::btnAnimation() {
    if (!reviveButton_) return;
    // One cycle takes two seconds: one to reach full size, one to shrink to 0.8.
    reviveButton_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(1.0, kPulse), eng::ScaleTo::create(1.0, kPulseSmall))));
}

void RevivePanel::closeHandle() {
    if (left_ || revived_) return;
    // Set before battleFailed(), so a call that comes back here during the exit is ignored.
    left_ = true;
    // Leaving may take the overlay that holds this offer.
    eng::RefPtr<RevivePanel> hold(this);
    if (GameScene* world = GameContext::gameScene) world->battleFailed();
    Audio::playEffect("BtnClose");
    removeFromParent();
    if (GameContext::globalInfo &&
        GameContext::globalInfo->getProgressChapterId() <= DIE_GUIDE_CHAPTER)
        GameContext::isDieGuide = true;
}

bool RevivePanel::reviveHandle() {
    Audio::playEffect("BtnClick");
    // One revive per offer: a tap after the paid one (or after leaving)
    // charges nothing.
    if (revived_ || left_) return false;
    GlobalInfo* account = GameContext::globalInfo;
    // Nothing has been charged up to the addCash call below, so these early exits need no refund
    // and leave the offer open for another try.
    if (!account || !account->checkCashEnough(PRICE, true)) return false;
    BagMgr* bags = BagMgr::instance();
    if (!bags->canAddItem(ITEM, 1)) {
        ENG_LOGI(kTag, "no room for item %d: no revive", ITEM);
        return false;
    }
    if (!account->addCash(-PRICE, CASH_REASON, false)) return false;
    // Counted just before the potion is added, so the comparison below sees this purchase alone.
    const int before = potionsHeld(ITEM);
    // Strictly greater: a progress of 1003 keeps the potion off the bar, 1004 puts it there.
    const bool onBar = account->getLevelProgress() > BAR_PROGRESS;
    bags->addMagicItem(ITEM, 1, onBar, onBar, true);
    // With 2 held before, 3 now means the purchase worked, while 2 means nothing arrived and the
    // price is returned.
    if (potionsHeld(ITEM) <= before) {
        // The bag took nothing after all: the cash goes back.
        ENG_LOGW(kTag, "item %d could not be added: %d cash given back", ITEM, PRICE);
        account->refundCash(PRICE, false);
        return false;
    }
    // Set only once the potion has arrived, so a refunded attempt can be repeated.
    revived_ = true;
    if (reviveButton_) {
        reviveButton_->setEnabled(false);
        // The pulse repeats for ever and would go on over the disabled button.
        reviveButton_->stopAllActions();
    }
    ENG_LOGI(kTag, "revive bought for %d cash", PRICE);
    // The revival clears the overlay that holds this offer.
    eng::RefPtr<RevivePanel> hold(this);
    if (GameScene* world = GameContext::gameScene) world->setMagicItems(true, false);
    revive();
    return true;
}

void RevivePanel::revive() {
    GameScene* world = GameContext::gameScene;
    if (!world) return;
    world->battleResume();
    world->heroRevive();
    // Fetched after heroRevive(), so the cooldown resets act on the unit the scene holds once the
    // revival is done.
    Unit* hero = world->heroUnit();
    if (InputLayer* controls = world->getInputLayer()) controls->resetCooling(hero);
    if (hero && hero->getCooldowns()) hero->getCooldowns()->resetAll();
    const LevelDescData* desc =
        ResourceManager::instance().getLevelDescData(LevelManager::instance()->getCurrentLevelID());
    // Only a battle already at its limit gets more time, since otherwise it would resume with none
    // left. With a limit of 180, a levelArg1 of 60 and a battle time of 180, the limit becomes
    // 240; at 179 it stays 180.
    if (desc && desc->levelType == 1 && world->getTimeLimit() > 0.0f &&
        world->getBattleTime() >= world->getTimeLimit()) {
        world->incTimeLimit(static_cast<float>(desc->levelArg1));
        ENG_LOGI(kTag, "time limit + %d s", desc->levelArg1);
    }
}

}  // namespace zib
