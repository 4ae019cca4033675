/*
 * Shows a fixed gift and hands it out on a tap once something has been bought. onClick passes its
 * gates in order: purchase total, award record, room in the bag. Only then does it add the items,
 * write the record, refresh the battle HUD and close. The cells shown and the items given come
 * from the same list, so they cannot differ.
 */
#include "screens/meta/first_reward_panel.h"

#include "account/consume_manager.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/battle_ui_layer.h"
#include "gui/layout_widget.h"
#include "hero/award_rec_manager.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/slot_list.h"
#include "screens/meta/reward_cells.h"
#include "world/battle_scene.h"

namespace zib {

// Read three times in onClick: for the room check, the adding and the message. A change here
// changes the gift and its display together.
const std::vector<std::pair<int, int>> firstRewardVec = {
    {200203, 1}, {200311, 1}, {200123, 1}, {200007, 12888}};

namespace {

constexpr const char* kTag = "panel";
constexpr int kShopPanel = 21;
constexpr int TEXT_GIFT = 125;
constexpr int TEXT_BUY_FIRST = 590;
constexpr int TEXT_BAG_FULL = 533;

}  // namespace

FirstRewardPanel* FirstRewardPanel::create(const std::string& param) {
    return createPanel<FirstRewardPanel>(param);
}

FirstRewardPanel::FirstRewardPanel() {
    panelId_ = kPanelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
}

bool FirstRewardPanel::init() {
    if (!BasePanel::init()) return false;
    setName("FirstRewardPanel");
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        // A missing layout is not a failure: the panel opens empty, with no button to claim from.
        ENG_LOGW(kTag, "%s cannot be built: the first top-up reward shows nothing", LAYOUT);
        return true;
    }
    addChild(root_);
    if (auto* close = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnClose"))
        close->addClickEventListener([this](eng::Ref*) { this->close(); });
    auto* take = layout::find<eng::ui::Widget>(root_, LAYOUT, "Btn1");
    if (take) {
        take->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
            onClick(sender, static_cast<int>(kind));
        });
    }
    addRewardCells(root_, take, firstRewardVec);
    return true;
}

void FirstRewardPanel::onClick(eng::Ref* sender, int type) {
    (void)sender;
    if (!GameContext::isTouchEventEnd(type)) return;
    Audio::playEffect("BtnClick");
    ActionCaster* caster = ActionCaster::instance();
    // Tested before the record, so a player with no purchase is sent to the shop whatever the
    // records say.
    if (ConsumeManager::instance()->getConsumeTotal() <= 0) {
        caster->castPromptTips(languageText(TEXT_BUY_FIRST));
        GameContext::openPanel(kShopPanel, "2", -1, nullptr, true);
        return;
    }
    AwardRecManager& records = AwardRecManager::instance();
    // Already claimed: the tap gives its click sound and nothing more.
    if (records.checkAwardRec(AWARD_KEY, AWARD_ID)) return;

    // The gift is given whole or not at all: a bag that cannot take every
    // part of it keeps the gift for later, unrecorded.
    BagMgr* bags = BagMgr::instance();
    std::vector<ItemCfg> wanted;
    for (const auto& item : firstRewardVec) wanted.push_back({item.first, item.second});
    // Asks about the whole list at once. Asking item by item could pass each one alone and still
    // run out of room halfway.
    if (!bags->canAddItems(wanted)) {
        ENG_LOGW(kTag, "first top-up reward kept: the bag cannot take it");
        caster->castPromptTips(languageText(TEXT_BAG_FULL));
        return;
    }
    std::string list;
    for (const auto& item : firstRewardVec) {
        if (bags->addItem(item.first, item.second, -1, true) == 0)
            ENG_LOGW(kTag, "first top-up reward: item %d was not added", item.first);
        if (!list.empty()) list += ",";
        // Builds the text for the closing prompt, each part as name*count with commas between; the
        // last part ends in "*12888".
        list += Item::getName(item.first) + "*" + std::to_string(item.second);
    }
    // Recording the award stores the archive's records, the items with them.
    records.addAwardRec(AWARD_KEY, AWARD_ID);
    if (GameContext::battleScene) {
        if (BattleUILayer* hud = GameContext::battleScene->getBattleUILayer())
            hud->updateRewardButtonShowState();
    }
    caster->castPromptTips(languageText(TEXT_GIFT) + ": " + list);
    // Comes last, since closing removes the panel.
    close();
}

}  // namespace zib
