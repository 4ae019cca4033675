/*
 * Runs a panel of three tabs: sign-in gifts, gift codes and spend awards. init finds the tabs and
 * pages, hides the tabs that are not open and passes the first open one to switchTab; from there
 * updateTab builds a tab on its first showing and refreshes it on each switch. The panel works out
 * the row states and pushes them into the rows, while a tapped row makes its own claim and then
 * marks itself taken. Sign-in gifts also wait for the server's time, whose arrival refreshes that
 * tab through a listener.
 */
#include "screens/meta/daily_panel.h"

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
#include "engine/ui/text_input.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "hero/achievement_manager.h"
#include "hero/award_rec_manager.h"
#include "hero/char_info.h"
#include "hero/char_records.h"
#include "items/item.h"
#include "meta/code_gift.h"
#include "platform/net_time.h"
#include "screens/meta/reward_rows.h"

namespace zib {

namespace {

constexpr const char* kTag = "daily";
constexpr const char* kGiftTable = "dailyGiftData";
constexpr const char* kSpendTable = "RewardData";
constexpr const char* kConsumeKey = "consume";
constexpr const char* kHudEvent = "REFRESH_BATTLEUI_LAYER";
// The upper bound on the ids tried; initConsumAward stops earlier at the first id without a row.
constexpr int kMaxSpendRows = 20;

const eng::ValueMap& rowOf(const char* table, int id) {
    return TemplateReader::getInstance()->getTemplateById(table, std::to_string(id));
}

// Null while no hero is loaded; the callers check for that before they read a record.
CharRecords* records() {
    return GameContext::charInfo ? GameContext::charInfo->getRecords() : nullptr;
}

// Asks the server clock for the time; a request already in flight is left
// to answer.
uint64_t askTime() {
    return GameContext::requestNetTime({}, languageText(reward::TEXT_NO_TIME));
}

void tellHud() {
    // Without a current engine there is no event hub, and the call does nothing.
    if (eng::Engine* e = eng::Engine::current()) e->eventHub().dispatchCustom(kHudEvent);
}

// The list view's row template, taken out of the list: moved to the origin
// and detached, kept alive by the returned pointer while clones are made.
eng::RefPtr<eng::ui::Widget> takeTemplate(eng::ui::Widget* page, eng::ui::ListPane** list) {
    *list = layout::find<eng::ui::ListPane>(page, DailyPanel::LAYOUT, "RewardList");
    auto* row = layout::find<eng::ui::Widget>(page, DailyPanel::LAYOUT, "Grp1");
    // The reference is taken before the row leaves its parent. Otherwise the removal could drop
    // the last one and free the template before a clone is made.
    eng::RefPtr<eng::ui::Widget> kept(row);
    if (row) {
        row->setPosition({0, 0});
        row->removeFromParent(false);
    }
    return kept;
}

void removeCells(std::vector<SimpleSlotUI*>& cells) {
    // The cells are children of the row's own nodes, so each is detached there before its pointer
    // is dropped. Emptying the vector also restarts the placing at the first slot, because
    // positions are counted from its size.
    for (SimpleSlotUI* cell : cells) cell->removeFromParent();
    cells.clear();
}

}  // namespace

// ---- The sign-in row ----------------------------------------------------------------

DailyGiftListItemUI* DailyGiftListItemUI::create(eng::ui::Widget* widget,
                                                 const eng::ValueMap* row) {
    return eng::createAuto<DailyGiftListItemUI>(widget, row);
}

bool DailyGiftListItemUI::initView() {
    return initClaimRow(DailyPanel::LAYOUT);
}

// Rebuilds the gift cells on each call, with the old ones removed first so that a second call does
// not double them.
void DailyGiftListItemUI::updateView() {
    CustomListItemUI::updateView();
    if (!row()) return;
    CellReader cells(kGiftTable);
    if (name_) name_->setString(cells.textOf(*row(), "name"));
    removeCells(cells_);
    // The cells are added beside the button, under its parent, so without either there is nowhere
    // to put them.
    if (!button_ || !button_->parent()) return;
    const eng::Vec2 base = button_->position() + eng::Vec2(-227, 5);
    for (int n = 1; n <= 4; ++n) {
        auto item =
            reward::parseItemText(cells.textOf(*row(), "reward" + std::to_string(n)), kGiftTable);
        if (!item) continue;
        // The offset counts the cells already placed, not n, so a reward that is empty or cannot
        // be parsed leaves no gap: with only reward1 and reward3 filled, their cells stand at 0
        // and 60 from the base.
        const eng::Vec2 at = base + eng::Vec2(60.0f * static_cast<float>(cells_.size()), 0);
        if (SimpleSlotUI* cell = reward::addCell(button_->parent(), item->first, item->second, at))
            cells_.push_back(cell);
    }
}

void DailyGiftListItemUI::rewardHandle(eng::Ref* sender) {
    (void)sender;
    Audio::playEffect("BtnClick");
    // Without the server's time the tap only asks for it and ends; nothing is claimed when the
    // answer comes, so the player has to tap again.
    if (GameContext::getNetTime(true) == 0) {
        ENG_LOGI(kTag, "sign-in day %d: waiting for the server time", rowId());
        askTime();
        return;
    }
    CharRecords* rec = records();
    // The result of getDailyGift decides the claim, not the state the row shows, and a refusal
    // leaves the row as it was.
    if (!rec || !rec->getDailyGift(rowId())) {
        ENG_LOGI(kTag, "sign-in day %d: not given", rowId());
        return;
    }
    ENG_LOGI(kTag, "sign-in day %d: taken", rowId());
    Audio::playEffect("ding");
    // Changes this row alone; the others keep their state until the next updateGift.
    updateState(reward::TAKEN);
    tellHud();
}

// ---- The spend row -------------------------------------------------------------------

ConsumeAwardListItemUI* ConsumeAwardListItemUI::create(eng::ui::Widget* widget,
                                                       const eng::ValueMap* row) {
    return eng::createAuto<ConsumeAwardListItemUI>(widget, row);
}

bool ConsumeAwardListItemUI::initView() {
    progress_ = BasePanel::getUIText(templateWidget(), "Txt3", false, 0);
    return initClaimRow(DailyPanel::LAYOUT);
}

// This level, not the row id, is the key under which the award is recorded as taken. A row without
// data answers 0.
int ConsumeAwardListItemUI::getLevel() const {
    return row() ? CellReader(kSpendTable).intOf(*row(), "level") : 0;
}

int ConsumeAwardListItemUI::getReqMoney() const {
    return row() ? CellReader(kSpendTable).intOf(*row(), "money") : 0;
}

void ConsumeAwardListItemUI::updateView() {
    CustomListItemUI::updateView();
    if (!row()) return;
    CellReader cells(kSpendTable);
    if (name_) name_->setString(cells.textOf(*row(), "name"));
    removeCells(cells_);
    if (!button_ || !button_->parent()) return;
    const eng::Vec2 base = button_->position() + eng::Vec2(-167, 5);
    for (int n = 1; n <= 3; ++n) {
        const int id = cells.intOf(*row(), "item" + std::to_string(n));
        const int count = cells.intOf(*row(), "num" + std::to_string(n));
        if (id <= 0) continue;
        // As in the sign-in row, the place follows the number of cells made: if item2 is 0, item3
        // takes the second slot, 60 from the base.
        const eng::Vec2 at = base + eng::Vec2(60.0f * static_cast<float>(cells_.size()), 0);
        if (SimpleSlotUI* cell = reward::addCell(button_->parent(), id, count, at))
            cells_.push_back(cell);
    }
}

// Shows the total against the row's price without capping it: a total of 350 for a price of 500
// reads 350/500, and a total of 800 reads 800/500.
void ConsumeAwardListItemUI::updateProcess(int64_t total) {
    if (!progress_) return;
    progress_->setString(
        languageText(DailyPanel::TEXT_SPEND,
                     {{"num", std::to_string(total) + "/" + std::to_string(getReqMoney())}}));
}

void ConsumeAwardListItemUI::rewardHandle(eng::Ref* sender) {
    (void)sender;
    Audio::playEffect("BtnClick");
    AwardRecManager& awards = AwardRecManager::instance();
    const std::string level = std::to_string(getLevel());
    // The stored record is what stops a second claim, whatever state the row shows at that moment.
    if (awards.checkAwardRec(kConsumeKey, level)) return;
    const eng::ValueMap& data = rowOf(kSpendTable, rowId());
    if (data.empty()) return;
    // The button is the only way here, but the rule is the award's own: the
    // total must reach the award's money.
    CellReader cells(kSpendTable);
    const int64_t total = ConsumeManager::instance()->getConsumeTotal();
    if (total < cells.intOf(data, "money")) {
        ENG_LOGW(kTag, "spend award %s refused: the total %lld is short", level.c_str(),
                 static_cast<long long>(total));
        return;
    }
    reward::ItemList gift;
    for (int n = 1; n <= 3; ++n) {
        const int id = cells.intOf(data, "item" + std::to_string(n));
        const int count = cells.intOf(data, "num" + std::to_string(n));
        // A pair needs both a positive id and a positive count, so an item with a count of 0 is
        // left out of the gift.
        if (id > 0 && count > 0) gift.emplace_back(id, count);
    }
    std::string list;
    // The award is recorded only after the whole gift was given. In the other order, a refused
    // gift would leave the award marked as taken with nothing received.
    if (!reward::giveWhole(gift, &list, "spend award")) return;
    awards.addAwardRec(kConsumeKey, level);
    updateState(reward::TAKEN);
    ActionCaster::instance()->castPromptTips(reward::giftPrompt(list));
    Audio::playEffect("ding");
    tellHud();
}

// ---- The panel --------------------------------------------------------------------------

DailyPanel* DailyPanel::create(const std::string& param) {
    return createPanel<DailyPanel>(param);
}

DailyPanel::DailyPanel() {
    panelId_ = kPanelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
}

// The listener's callback holds a plain pointer to this panel, so it must leave the event hub
// before the panel is gone. At shutdown there may be no engine left, and then no hub to remove it
// from. A ticket of 0 means there is no time request to stop.
DailyPanel::~DailyPanel() {
    if (eng::Engine* engine = eng::Engine::current()) {
        if (timeListener_) engine->eventHub().remove(timeListener_);
    }
    if (timeTicket_) GameContext::stopNetTime(timeTicket_);
}

// Null stands both for an index out of range and for a tab whose button the layout lacks.
eng::ui::Widget* DailyPanel::tabButton(int index) const {
    return index >= 0 && index < static_cast<int>(tabs_.size()) ? tabs_[index] : nullptr;
}

eng::ui::Widget* DailyPanel::page(int index) const {
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[index] : nullptr;
}

bool DailyPanel::init() {
    if (!BasePanel::init()) return false;
    setName("DailyPanel");
    root_ = zccs::getCCSUICfg(LAYOUT);
    // A layout that cannot be built does not fail the init: the panel opens empty. The same holds
    // below when the main group is missing.
    if (!root_) {
        ENG_LOGW(kTag, "%s cannot be built: the daily gift panel shows nothing", LAYOUT);
        return true;
    }
    addChild(root_);
    auto* group = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpGift");
    if (!group) return true;
    if (auto* close = layout::find<eng::ui::Widget>(group, LAYOUT, "BtnClose"))
        close->addClickEventListener([this](eng::Ref*) { this->close(); });
    for (int i = 0; i < 3; ++i) {
        auto* button = layout::find<eng::ui::Widget>(group, LAYOUT, "Btn" + std::to_string(i + 1));
        if (button)
            button->addClickEventListener([this, i](eng::Ref* sender) { switchTab(sender, i); });
        // A missing button is stored as null instead of being skipped, so that one index means the
        // same tab in tabs_, built_ and pages_.
        tabs_.push_back(button);
        built_.push_back(false);
    }
    for (const char* name : {"Grpqiandao", "Grpduihuan", "GrpReward"})
        pages_.push_back(layout::find<eng::ui::Widget>(group, LAYOUT, name));

    CharRecords* rec = records();
    // In tab order: sign-in shows until the hero has taken every day's gift, and not at all
    // without a hero; codes show without a hero or while the hero's records allow them; the award
    // records decide on the spend tab.
    const bool shown[3] = {
        rec && rec->getDailyGiftGotNum() < CharRecords::DAILY_GIFT_DAYS,
        !rec || rec->isCodeGiftOpen(),
        AwardRecManager::instance().isConsumeAwardOpen(),
    };
    std::vector<eng::ui::Widget*> visible;
    int first = -1;
    for (int i = 0; i < 3; ++i) {
        if (tabs_[i]) tabs_[i]->setVisible(shown[i]);
        if (!shown[i]) continue;
        // The first open tab is chosen even if its button is missing, since its page can still be
        // shown.
        if (first < 0) first = i;
        if (tabs_[i]) visible.push_back(tabs_[i]);
    }
    // One list of heights for each possible number of visible buttons, 0 to 3. With sign-in and
    // spend awards alone, the list for two puts them at 280 and 103, so the hidden tab leaves no
    // hole.
    static const std::vector<float> kRows[] = {{}, {188}, {280, 103}, {294, 188, 83}};
    const std::vector<float>& ys = kRows[visible.size()];
    for (size_t k = 0; k < visible.size(); ++k) visible[k]->setPositionY(ys[k]);
    if (first >= 0) switchTab(nullptr, first);
    return true;
}

void DailyPanel::switchTab(eng::Ref* sender, int index) {
    if (index < 0 || index > 2) return;
    // A null sender marks the opening call from init, which plays no click. For a real tap,
    // choosing the tab already shown ends here, so its page is not refreshed.
    if (sender) {
        if (index == curTab_) return;
        Audio::playEffect("BtnClick");
    }
    curTab_ = index;
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        if (tabs_[i])
            tabs_[i]->setColor(i == index ? eng::Color3B{255, 255, 255}
                                          : eng::Color3B{166, 166, 166});
        if (pages_[i]) pages_[i]->setVisible(i == index);
    }
    updateTab();
}

// Each tab has an init that runs once and an update that runs on every call. The init comes first
// because the update works on the rows or the field it found.
void DailyPanel::updateTab() {
    if (curTab_ < 0 || curTab_ > 2) return;
    eng::ui::Widget* shownPage = pages_[curTab_];
    switch (curTab_) {
        case TAB_GIFT:
            if (!built_[0]) initGift(shownPage);
            updateGift();
            break;
        case TAB_CODE:
            if (!built_[1]) initCode(shownPage);
            updateCode();
            break;
        default:
            if (!built_[2]) initConsumAward(shownPage);
            updateConsumAward();
            break;
    }
    // Set even when the init gave up for want of a page, list or template, so a tab is tried only
    // once in the panel's life.
    built_[curTab_] = true;
}

// ---- Sign-in -----------------------------------------------------------------------------

void DailyPanel::initGift(eng::ui::Widget* page) {
    if (!page) return;
    eng::RefPtr<eng::ui::Widget> templ = takeTemplate(page, &giftList_);
    // The template serves only to be cloned and is not put back into the list; it is let go when
    // this function ends.
    if (!templ || !giftList_) return;
    for (int id = 1; id <= CharRecords::DAILY_GIFT_DAYS; ++id) {
        const eng::ValueMap& row = rowOf(kGiftTable, id);
        if (row.empty()) continue;
        DailyGiftListItemUI* item = DailyGiftListItemUI::create(templ->clone(), &row);
        if (!item) continue;
        giftList_->pushBackCustomItem(item);
        giftRows_.emplace_back(item);
    }
}

void DailyPanel::updateGift() {
    const bool known = GameContext::getNetTime(true) != 0;
    CharRecords* rec = records();
    const int taken = rec ? rec->getDailyGiftGotNum() : 0;
    // The index of the one row that may be claimed, or -1, which matches no row, when the time is
    // unknown, there is no hero or the records refuse. With 3 gifts taken, rows 0 to 2 are taken,
    // row 3 can be claimed and the rest are locked.
    const int claim = known && rec && rec->canGetDailyGift() ? taken : -1;
    for (size_t i = 0; i < giftRows_.size(); ++i) {
        const int at = static_cast<int>(i);
        giftRows_[i]->updateState(at < taken    ? reward::TAKEN
                                  : at == claim ? reward::CLAIMABLE
                                                : reward::LOCKED);
    }
    if (known) return;
    // Made once and kept until the panel is destroyed. If the hub refuses it, the pointer is
    // cleared so that the next update tries again.
    if (!timeListener_) {
        timeListener_ =
            eng::CustomListener::create(NetTime::kUpdateEvent, [this](eng::EventCustom*) {
                // The time may arrive while another tab is shown. Nothing is done then, because
                // switching back to sign-in runs updateGift anyway. Checking the time first also
                // keeps this call from sending another request.
                if (GameContext::getNetTime(true) != 0 && curTab_ == TAB_GIFT) updateGift();
            });
        if (!eng::Engine::get().eventHub().addWithFixedPriority(timeListener_, 1, this))
            timeListener_ = nullptr;
    }
    // A ticket of 0 does not replace the one held, so the destructor can still stop the earlier
    // request.
    if (const uint64_t ticket = askTime()) timeTicket_ = ticket;
}

// ---- Gift codes ---------------------------------------------------------------------------

void DailyPanel::initCode(eng::ui::Widget* page) {
    if (!page) return;
    auto* group = layout::find<eng::ui::Widget>(page, LAYOUT, "Grp1");
    if (group) {
        if (auto* redeem = layout::find<eng::ui::Widget>(group, LAYOUT, "Btn1"))
            redeem->addClickEventListener([this](eng::Ref* s) { getGift(s); });
        codeField_ = layout::find<eng::ui::TextInput>(group, LAYOUT, "TxtName");
    }
    auto* hint = eng::ui::findByName<eng::ui::Widget>(page, "Txt3");
    auto* special = eng::ui::findByName<eng::ui::Widget>(page, "Txt3_special");
    auto* tap = eng::ui::findByName<eng::ui::Widget>(page, "Txt3_tap");
    // The hints are changed only when all three exist. Txt3 is then hidden and exactly one of the
    // other two is shown, depending on the channel.
    if (hint && special && tap) {
        const std::string& channel = GameContext::channelDes;
        bool tapSet = false;
        for (const char* c : {"lorlor", "jextu", "zorrb", "mesk"}) tapSet = tapSet || channel == c;
        hint->setVisible(false);
        special->setVisible(!tapSet);
        tap->setVisible(tapSet);
    }
    // Comes after the choice above and hides its texts by separate lookups, so it works even when
    // one of the three hints is missing.
    if (GameContext::channelDes == "brindo") {
        for (const char* name : {"Txt3", "Txt3_0", "Txt3_1_2"})
            if (auto* w = eng::ui::findByName<eng::ui::Widget>(page, name)) w->setVisible(false);
    }
}

void DailyPanel::updateCode() {
    // Runs each time the tab is shown, so text typed before a switch to another tab is gone on
    // return.
    if (codeField_) codeField_->setString("");
}

void DailyPanel::getGift(eng::Ref* sender) {
    (void)sender;
    Audio::playEffect("BtnClick");
    // A layout without the input field reads as an empty code and ends in the same prompt.
    const std::string code = codeField_ ? codeField_->string() : std::string();
    if (code.empty()) {
        ActionCaster::instance()->castPromptTips(languageText(TEXT_EMPTY_CODE));
        return;
    }
    // The two codes answered here feed achievement 23 by exact value.
    const std::string& first = GameContext::localGiftCode1;
    const std::string& second = GameContext::localGiftCode2;
    // A match ends the call, so these codes do not go on to CodeGift. If both hold the same text,
    // the first one wins and reports 1.
    if (!first.empty() && code == first) {
        AchievementManager::instance().update(CODE_ACHIEVEMENT, 1);
        return;
    }
    if (!second.empty() && code == second) {
        AchievementManager::instance().update(CODE_ACHIEVEMENT, 2);
        return;
    }
    CodeGift::getGift(code);
}

// ---- Spend awards ----------------------------------------------------------------------------

void DailyPanel::initConsumAward(eng::ui::Widget* page) {
    if (!page) return;
    eng::RefPtr<eng::ui::Widget> templ = takeTemplate(page, &consumeList_);
    if (!templ || !consumeList_) return;
    for (int id = 1; id <= kMaxSpendRows; ++id) {
        const eng::ValueMap& row = rowOf(kSpendTable, id);
        // The ids must follow each other without a gap: with rows 1, 2 and 4 in the table, the
        // list shows only the first two.
        if (row.empty()) break;
        ConsumeAwardListItemUI* item = ConsumeAwardListItemUI::create(templ->clone(), &row);
        if (!item) break;
        consumeList_->pushBackCustomItem(item);
        consumeRows_.emplace_back(item);
    }
}

void DailyPanel::updateConsumAward() {
    const int64_t total = ConsumeManager::instance()->getConsumeTotal();
    AwardRecManager& awards = AwardRecManager::instance();
    for (auto& row : consumeRows_) {
        const bool taken = awards.checkAwardRec(kConsumeKey, std::to_string(row->getLevel()));
        row->updateProcess(total);
        // Taken is tested before the total, since a claimed award's total has reached its price
        // too and the row would offer the claim again. With a total of 600 and nothing taken, a
        // price of 500 can be claimed and one of 1000 is locked; a total equal to the price is
        // enough.
        row->updateState(taken                         ? reward::TAKEN
                         : total >= row->getReqMoney() ? reward::CLAIMABLE
                                                       : reward::LOCKED);
    }
}

}  // namespace zib
