/*
 * Lists the growth fund's milestones and pays out the ones the hero has earned. initGrowAward
 * clones the layout's sample row for each data row, then refreshView reads the purchase record and
 * updateGrowAward gives each row its state. A claim runs through the row's rewardHandle, which
 * tests everything again, gives the item and writes an award record. Those two records decide
 * everything: bought_ and the row states are only copies, renewed at init and on each refresh
 * event.
 */
#include "screens/meta/grow_reward_panel.h"

#include "account/consume_manager.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/ui/list_pane.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "hero/award_rec_manager.h"
#include "hero/char_info.h"
#include "platform/platform_interface.h"
#include "screens/meta/reward_rows.h"

namespace zib {

namespace {

constexpr const char* kTag = "growfund";
constexpr const char* kTable = "GrowingRewardData";
constexpr const char* kGrowKey = "grow";
// Highest id tried, not a promised number of rows: initGrowAward stops sooner at the first id
// without data.
constexpr int kMaxRows = 20;

const eng::ValueMap& rowOf(int id) {
    return TemplateReader::getInstance()->getTemplateById(kTable, std::to_string(id));
}

// Without a hero the level counts as 0, so a milestone that needs level 1 or more stays locked.
int heroLevel() {
    return GameContext::charInfo ? GameContext::charInfo->getLevel() : 0;
}

}  // namespace

// ---- A milestone --------------------------------------------------------------------

GrowRewardListItemUI* GrowRewardListItemUI::create(eng::ui::Widget* widget,
                                                   const eng::ValueMap* row) {
    return eng::createAuto<GrowRewardListItemUI>(widget, row);
}

bool GrowRewardListItemUI::initView() {
    item_ = BasePanel::getUIText(templateWidget(), "TxtItem", true, 2);
    // The shift is relative to the layout's place, so running this a second time on the same
    // widget would move the text another 23 to the left.
    if (item_) item_->setPositionX(item_->positionX() - 23);
    return initClaimRow(GrowRewardPanel::LAYOUT);
}

int GrowRewardListItemUI::getLevel() const {
    return row() ? CellReader(kTable).intOf(*row(), "level") : 0;
}

void GrowRewardListItemUI::updateView() {
    CustomListItemUI::updateView();
    if (!row()) return;
    CellReader cells(kTable);
    if (name_)
        name_->setString(
            languageText(GrowRewardPanel::TEXT_MILESTONE, {{"num", std::to_string(getLevel())}}));
    if (item_) item_->setString(cells.textOf(*row(), "des"));
    // The old cell goes before a new one is made, otherwise each update would stack one more on
    // the button's parent. The pointer is cleared as well, because without a button no new cell
    // replaces it.
    if (cell_) cell_->removeFromParent();
    cell_ = nullptr;
    // The cell shows one: "des" tells the amount.
    if (button_ && button_->parent())
        cell_ = reward::addCell(button_->parent(), cells.intOf(*row(), "item1"), 1,
                                button_->position() + eng::Vec2(-202, 5));
}

void GrowRewardListItemUI::rewardHandle(eng::Ref* sender) {
    (void)sender;
    AwardRecManager& awards = AwardRecManager::instance();
    // The record's key is the milestone's level, not its row id. updateGrowAward builds the same
    // string, and the two must stay alike or a taken milestone would show as claimable again.
    const std::string level = std::to_string(getLevel());
    if (awards.checkAwardRec(kGrowKey, level)) return;
    const eng::ValueMap& data = rowOf(rowId());
    if (data.empty()) return;
    // The button is the only way here, but the milestone keeps its own
    // rule: the fund bought and the level reached.
    if (!GrowRewardPanel::isBought() || heroLevel() < getLevel()) {
        ENG_LOGW(kTag, "milestone %s refused: fund %s, hero level %d", level.c_str(),
                 GrowRewardPanel::isBought() ? "bought" : "not bought", heroLevel());
        return;
    }
    CellReader cells(kTable);
    reward::ItemList gift;
    const int id = cells.intOf(data, "item1");
    const int count = cells.intOf(data, "num1");
    if (id > 0 && count > 0) gift.emplace_back(id, count);
    std::string list;
    // The gift comes before the record. When giveWhole reports failure nothing is recorded and the
    // row keeps its state, so the player can claim again later.
    if (!reward::giveWhole(gift, &list, "growth milestone")) return;
    awards.addAwardRec(kGrowKey, level);
    updateState(reward::TAKEN);
    ActionCaster::instance()->castPromptTips(reward::giftPrompt(list));
    Audio::playEffect("ding");
}

// ---- The panel ---------------------------------------------------------------------------

GrowRewardPanel* GrowRewardPanel::create(const std::string& param) {
    return createPanel<GrowRewardPanel>(param);
}

GrowRewardPanel::GrowRewardPanel() {
    panelId_ = kPanelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
}

GrowRewardPanel::~GrowRewardPanel() {
    if (refreshListener_) {
        // The listener's callback captures this panel, so it has to leave the hub before the panel
        // is gone. With no current engine there is no hub to take it from.
        if (eng::Engine* engine = eng::Engine::current())
            engine->eventHub().remove(refreshListener_);
    }
}

bool GrowRewardPanel::isBought() {
    return ConsumeManager::instance()->checkIAPRecorder(FUND_STORE_ID);
}

// A missing layout does not fail init: the panel opens empty, and refreshView copes because it
// tests each widget and finds no rows.
bool GrowRewardPanel::init() {
    if (!BasePanel::init()) return false;
    setName("GrowRewardPanel");
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (root_) {
        addChild(root_);
        txOutline(root_, "TxtTitle", 2);
        if (auto* close = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnClose"))
            close->addClickEventListener([this](eng::Ref*) { this->close(); });
        price_ = getUIText(root_, "TxtPrice", true, 2);
        buy_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnBuy");
        if (buy_) {
            // This listener hears every phase of a touch; buyClickHandle lets only the end of one
            // through.
            buy_->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
                buyClickHandle(sender, static_cast<int>(kind));
            });
        }
        initGrowAward();
    } else {
        ENG_LOGW(kTag, "%s cannot be built: the growth fund shows nothing", LAYOUT);
    }
    // Runs after the rows are built, since it is what gives them their first state.
    refreshView();
    refreshListener_ = eng::CustomListener::create("REFRESH_GROW_REWARD_PANEL",
                                                   [this](eng::EventCustom*) { refreshView(); });
    // If the hub refuses the listener the pointer is dropped, so the destructor does not try to
    // remove something that was never added.
    if (!eng::Engine::get().eventHub().addWithFixedPriority(refreshListener_, 1, this))
        refreshListener_ = nullptr;
    return true;
}

void GrowRewardPanel::initGrowAward() {
    list_ = layout::find<eng::ui::ListPane>(root_, LAYOUT, "RewardList");
    auto* row = layout::find<eng::ui::Widget>(root_, LAYOUT, "Grp1");
    if (!list_ || !row) return;
    // Holds the sample row once removeFromParent has dropped the list's or group's hold on it; it
    // is let go at the end of this method, after the last clone.
    eng::RefPtr<eng::ui::Widget> templ(row);
    row->setPosition({0, 0});
    row->removeFromParent(false);
    // Ids must run from 1 without a gap. With rows 1 to 5 and 7, the loop ends at 6 and row 7 is
    // not shown.
    for (int id = 1; id <= kMaxRows; ++id) {
        const eng::ValueMap& data = rowOf(id);
        if (data.empty()) break;
        GrowRewardListItemUI* item = GrowRewardListItemUI::create(templ->clone(), &data);
        if (!item) break;
        list_->pushBackCustomItem(item);
        rows_.emplace_back(item);
    }
}

void GrowRewardPanel::refreshView() {
    // Set before updateGrowAward, which reads bought_ for each row. The price and button are only
    // ever hidden here, not shown again.
    bought_ = isBought();
    if (bought_) {
        if (price_) price_->setVisible(false);
        if (buy_) buy_->setVisible(false);
    }
    updateGrowAward();
}

void GrowRewardPanel::updateGrowAward() {
    AwardRecManager& awards = AwardRecManager::instance();
    const int level = heroLevel();
    // The award record is tested first, so a taken milestone stays taken whatever the fund or
    // level says. With the fund bought and a hero of level 30, an untaken milestone for level 20
    // is claimable and one for level 40 is locked; without the fund both are locked.
    for (auto& row : rows_) {
        const int need = row->getLevel();
        if (awards.checkAwardRec(kGrowKey, std::to_string(need)))
            row->updateState(reward::TAKEN);
        else
            row->updateState(bought_ && level >= need ? reward::CLAIMABLE : reward::LOCKED);
    }
}

void GrowRewardPanel::buyClickHandle(eng::Ref* sender, int type) {
    (void)sender;
    if (!GameContext::isTouchEventEnd(type)) return;
    Audio::playEffect("BtnClick");
    // Asks the record itself, not bought_, which may be older than the last purchase.
    if (isBought()) return;
    // Only starts the payment. The view changes later, when the refresh event arrives.
    PlatformInterface::startPay(FUND_STORE_ID);
}

}  // namespace zib
