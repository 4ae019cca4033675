/*
 * Lists the achievements of one group, claimable ones first, and lets the player take their
 * rewards. Choosing a group sorts its records and binds them to row widgets that are kept and
 * reused between groups. A successful claim redraws its row and sends MARK_EVENT with the group
 * number; the panel answers by sorting the list again, refreshing the totals and updating the
 * marks on the group buttons. Records come from AchievementManager and texts and rewards from its
 * template table, joined by the achievement id.
 */
#include "screens/meta/achievement_panel.h"

#include <algorithm>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/list_pane.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"
#include "items/item.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "achievement";

// One reader shared by the rows, built on first use.
CellReader& cells() {
    static CellReader reader(AchievementManager::TABLE);
    return reader;
}

// Must stay a reference: updateChapter hands the address of the result to the row widgets, which
// go on using it after the call.
const eng::ValueMap& rowOf(int id) {
    return TemplateReader::getInstance()->getTemplateById(AchievementManager::TABLE,
                                                          std::to_string(id));
}

// 0 claimable, 1 in progress, 2 taken.
int rank(const AchieveData& d) {
    // Tested first, because a taken achievement has normally reached its target too and would
    // otherwise rank as claimable.
    if (d.reward == 1) return 2;
    return d.value >= d.target ? 0 : 1;
}

}  // namespace

// ---- A row -------------------------------------------------------------------------------

AchievementListItemUI* AchievementListItemUI::create(eng::ui::Widget* widget,
                                                     const AchieveData* record,
                                                     const eng::ValueMap* row) {
    return eng::createAuto<AchievementListItemUI>(widget, record, row);
}

// Needs a widget, which becomes this row's child and gives it its size. A null record is allowed
// and leaves record_ at its defaults. The texts and the button are looked up before updateData at
// the end, so that they are in place for the first fill.
bool AchievementListItemUI::init(eng::ui::Widget* widget, const AchieveData* record,
                                 const eng::ValueMap* row) {
    if (!widget || !eng::ui::Widget::init()) return false;
    widget->setVisible(true);
    row_ = row;
    template_ = widget;
    addChild(widget);
    setContentSize(widget->contentSize());
    if (record) record_ = *record;
    name_ = BasePanel::getUIText(widget, "TxtName", true, 2);
    point_ = BasePanel::getUIText(widget, "TxtPoint", true, 2);
    reward_ = BasePanel::getUIText(widget, "TxtReward", true, 2);
    state_ = BasePanel::getUIText(widget, "Txt2", true, 2);
    des_ = BasePanel::getUIText(widget, "TxtDes", false, 0);
    button_ = layout::find<eng::ui::Widget>(widget, AchievementPanel::LAYOUT, "Btn1");
    if (button_) button_->addClickEventListener([this](eng::Ref* s) { rewardHandle(s); });
    setTouchEnabled(true);
    updateData(row);
    return true;
}

// Puts the target into the "{num}" of the text and adds the progress, cut off at the target. With
// a target of 10, a value of 4 adds "(4/10)" and a value of 13 adds "(10/10)". Types in MODE_EXACT
// get no progress part.
std::string AchievementListItemUI::description(const eng::ValueMap& row,
                                               const AchieveData& record) {
    std::string text = cells().textOf(row, "dec");
    strreplace(text, "{num}", std::to_string(record.target));
    const int mode = AchievementManager::modeOfType(cells().intOf(row, "smallType"));
    if (mode != Achievement::MODE_EXACT) {
        const bool reached = record.value >= record.target;
        text += "(" + std::to_string(reached ? record.target : record.value) + "/" +
                std::to_string(record.target) + ")";
    }
    return text;
}

void AchievementListItemUI::updateView() {
    CustomListItemUI::updateView();
    if (!row()) return;
    // The record as it stands now (a claim or a rebinding changes it).
    if (const AchieveData* fresh = AchievementManager::instance().getAchieveData(rowId()))
        record_ = *fresh;
    const eng::ValueMap& data = *row();
    const bool reached = record_.value >= record_.target;
    const bool taken = record_.reward == 1;
    // The button and the state text exclude each other. With a target of 10, value 10 and reward 0
    // show the button; reward 1 shows the taken text, and value 4 the waiting text.
    if (button_) button_->setVisible(reached && !taken);
    if (state_) {
        state_->setVisible(!(reached && !taken));
        state_->setString(
            languageText(taken ? AchievementPanel::TEXT_TAKEN : AchievementPanel::TEXT_WAITING));
    }
    if (name_) name_->setString(cells().textOf(data, "name"));
    if (des_) des_->setString(description(data, record_));
    if (point_)
        point_->setString(languageText(AchievementPanel::TEXT_POINTS) +
                          std::to_string(cells().intOf(data, "point")));
    if (reward_) {
        const int item = cells().intOf(data, "item");
        const int gold = cells().intOf(data, "gold");
        const int diamond = cells().intOf(data, "diamond");
        // Shows one reward only, the first that is at least 1 in the order item, gold, diamond. A
        // row with 500 gold and 5 diamonds shows the gold alone. The exp text is the fallback,
        // even when its number is 0.
        if (item >= 1)
            reward_->setString(Item::getName(item));
        else if (gold >= 1)
            reward_->setString(languageText(AchievementPanel::TEXT_GOLD) + std::to_string(gold));
        else if (diamond >= 1)
            reward_->setString(languageText(AchievementPanel::TEXT_DIAMOND) +
                               std::to_string(diamond));
        else
            reward_->setString(languageText(AchievementPanel::TEXT_EXP) +
                               std::to_string(cells().intOf(data, "exp")));
    }
}

void AchievementListItemUI::rewardHandle(eng::Ref* sender) {
    (void)sender;
    Audio::playEffect("BtnClick");
    // A refused claim ends here: the row stays as it is and no event goes out.
    if (!AchievementManager::instance().getAchieveReward(rowId())) return;
    Audio::playEffect("ding");
    updateView();
    // The event carries the address of this local, so a listener may read it only during the
    // dispatch. A missing row gives 0, which updateBtnsMark takes as all groups.
    int type = row() ? cells().intOf(*row(), "type") : 0;
    // The dispatch re-sorts the panel's rows; this row stays alive through it.
    eng::RefPtr<AchievementListItemUI> keep(this);
    eng::Engine::get().eventHub().dispatchCustom(AchievementPanel::MARK_EVENT, &type);
}

// ---- The panel ---------------------------------------------------------------------------

AchievementPanel* AchievementPanel::create(const std::string& param) {
    return createPanel<AchievementPanel>(param);
}

AchievementPanel::AchievementPanel() {
    panelId_ = kPanelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
    // No group is shown yet; switchPage also treats -1 as no page.
    group_ = -1;
}

AchievementPanel::~AchievementPanel() {
    if (markListener_) {
        // The engine may already be gone when the panel dies, hence current() with a null test.
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(markListener_);
    }
}

// Null both for an unknown group and for one whose button the layout lacks, since init stores such
// buttons as null.
eng::ui::Button* AchievementPanel::groupButton(int group) const {
    auto it = buttons_.find(group);
    return it == buttons_.end() ? nullptr : it->second;
}

std::vector<AchievementListItemUI*> AchievementPanel::shownRows() const {
    std::vector<AchievementListItemUI*> shown;
    if (!list_) return shown;
    for (eng::Node* item : list_->items())
        if (auto* row = dynamic_cast<AchievementListItemUI*>(item)) shown.push_back(row);
    return shown;
}

// A missing layout does not fail the panel: the map of buttons stays empty, the widget pointers
// stay null, and the later steps test for that. The buttons, the row pattern and the list must be
// found before the first selectChapter, which uses all three.
bool AchievementPanel::init() {
    if (!BasePanel::init()) return false;
    setName("AchievementPanel");
    AchievementManager& manager = AchievementManager::instance();
    root_ = zccs::getCCSUICfg(LAYOUT);
    auto* group =
        root_ ? layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpChapterReward") : nullptr;
    if (root_) addChild(root_);
    if (!root_) ENG_LOGW(kTag, "%s cannot be built: the achievements show nothing", LAYOUT);
    if (group) {
        for (int b = 1; b <= manager.getBigTypeCount(); ++b) {
            auto* button = eng::ui::findByName<eng::ui::Button>(group, "Btn" + std::to_string(b));
            buttons_[b] = button;
            if (!button) continue;
            button->addClickEventListener(
                [this, b](eng::Ref* sender) { selectChapter(sender, b); });
            if (eng::Label* title = button->titleLabel())
                title->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
        }
        if (auto* close = layout::find<eng::ui::Widget>(group, LAYOUT, "BtnClose"))
            close->addClickEventListener([this](eng::Ref*) { this->close(); });
        // "Grp1" is the pattern that updateChapter clones for new rows. It is hidden and taken out
        // of the layout, so it never shows itself; each clone is made visible again in the row's
        // init. Position 0, 0 puts a clone at its row's origin.
        if (auto* row = layout::find<eng::ui::Widget>(group, LAYOUT, "Grp1")) {
            row->setTouchEnabled(false);
            row->setPosition({0, 0});
            row->setVisible(false);
            template_ = row;
            row->removeFromParent(false);
        }
        if (auto* totals = layout::find<eng::ui::Widget>(group, LAYOUT, "Grp2")) {
            completed_ = getUIText(totals, "Txt3", false, 0);
            percent_ = getUIText(totals, "Txt5", false, 0);
            points_ = getUIText(totals, "Txt7", false, 0);
            txOutline(totals, "Txt1", 2);
        }
        list_ = layout::find<eng::ui::ListPane>(group, LAYOUT, "RewardList");
        txOutline(group, "TxtTitle", 2);
    }
    updateBtnsMark(0);
    // The open parameter is the number of the group to show first; without one it is group 1.
    const int first = openParam().empty() ? 1 : to_int(openParam());
    selectChapter(nullptr, first);
    markListener_ = eng::CustomListener::create(MARK_EVENT, [this](eng::EventCustom* event) {
        updateChapter();
        const int* type = event ? static_cast<const int*>(event->userData()) : nullptr;
        updateBtnsMark(type ? *type : 0);
    });
    if (!eng::Engine::get().eventHub().addWithFixedPriority(markListener_, 1, this))
        markListener_ = nullptr;
    return true;
}

// Page numbers are group numbers here. Page -1 and the group already shown leave the list alone.
void AchievementPanel::switchPage(int page) {
    BasePanel::switchPage(page);
    if (page == -1 || page == group_) return;
    selectChapter(nullptr, page);
}

void AchievementPanel::selectChapter(eng::Ref* sender, int group) {
    // A null sender means a call from code: it plays no sound and rebuilds the list even for the
    // current group. A click on the current group does nothing.
    if (sender) {
        if (group == group_) return;
        Audio::playEffect("BtnChoose");
    }
    group_ = group;
    for (auto& [b, button] : buttons_) {
        if (!button) continue;
        // The chosen group's button takes no touches until another group is selected.
        button->setTouchEnabled(b != group);
        button->loadTextureNormal(b == group ? GROUP_ON : GROUP_OFF, eng::ui::ResType::Frame);
    }
    updateChapter();
}

std::vector<int> AchievementPanel::sortedIds(int group) {
    AchievementManager& manager = AchievementManager::instance();
    std::vector<AchieveData> records;
    for (int id : manager.idsOfBigType(group))
        if (const AchieveData* data = manager.getAchieveData(id)) records.push_back(*data);
    // The id breaks ties, so the order is the same on each rebuild. If 3 is in progress, 5
    // claimable and 1 and 2 taken, the result is 5, 3, 1, 2.
    std::sort(records.begin(), records.end(), [](const AchieveData& a, const AchieveData& b) {
        const int ra = rank(a);
        const int rb = rank(b);
        return ra != rb ? ra < rb : a.id < b.id;
    });
    std::vector<int> ids;
    for (const AchieveData& d : records) ids.push_back(d.id);
    return ids;
}

void AchievementPanel::updateChapter() {
    // The rows leave the list without a cleanup: they come back in a moment.
    if (list_) {
        // Works on a copy, because removeChild changes the list's own items during the loop.
        const std::vector<eng::Node*> shown = list_->items();
        for (eng::Node* row : shown) list_->removeChild(row, false);
    }
    // Comes before the test below, so the totals are refreshed even when there is no list or row
    // pattern.
    updateBaseInfo();
    if (!list_ || !template_) return;
    AchievementManager& manager = AchievementManager::instance();
    size_t i = 0;
    for (int id : sortedIds(group_)) {
        const eng::ValueMap& row = rowOf(id);
        if (row.empty()) continue;
        const AchieveData* record = manager.getAchieveData(id);
        // rows_ grows to the longest group shown so far and keeps its rows for reuse. After a
        // group of 8, a group of 5 rebinds the first five, and the other three wait outside the
        // list. The counter i moves on only for rows really placed, so an achievement without a
        // table row leaves no gap.
        if (i >= rows_.size()) {
            AchievementListItemUI* item =
                AchievementListItemUI::create(template_->clone(), record, &row);
            if (!item) break;
            rows_.emplace_back(item);
        } else {
            // Only the table row is handed over; updateView fetches the matching record by its id.
            rows_[i]->updateData(&row);
        }
        list_->pushBackCustomItem(rows_[i].get());
        ++i;
    }
}

void AchievementPanel::updateBaseInfo() {
    AchievementManager& manager = AchievementManager::instance();
    const int done = manager.getReachedCount();
    const int total = manager.getTotalCount();
    if (completed_) completed_->setString(std::to_string(done));
    if (percent_) percent_->setString(percentText(done, total));
    if (points_) {
        const int points = GameContext::globalInfo ? GameContext::globalInfo->getAchievePoint() : 0;
        points_->setString(std::to_string(points));
    }
}

std::string AchievementPanel::percentText(int done, int total) {
    // Cuts off instead of rounding: 2 of 3 gives 66%, and 199 of 200 gives 99%, so 100% appears
    // only when everything is reached. A total of 0 gives 0% and avoids the division.
    const int percent = total > 0 ? static_cast<int>(done * 100.0 / total) : 0;
    return std::to_string(percent) + "%";
}

// Group 0 updates the buttons of all groups, any other number just its own.
void AchievementPanel::updateBtnsMark(int group) {
    AchievementManager& manager = AchievementManager::instance();
    for (auto& [b, button] : buttons_) {
        if (!button || (group != 0 && group != b)) continue;
        eng::Node* mark = button->getChildByName(MARK_NAME);
        if (manager.canGetRewardByBigType(b)) {
            // The mark is found by its name, so repeated updates never stack a second one on the
            // button.
            if (mark) continue;
            if (eng::Sprite* dot = eng::Sprite::createWithSpriteFrameName(MARK_PICTURE)) {
                dot->setPosition({110, 20});
                button->addChild(dot, 1, MARK_NAME);
            }
        } else if (mark) {
            // The last reward of this group has been claimed, so its mark goes.
            button->removeChildByName(MARK_NAME, true);
        }
    }
}

}  // namespace zib
