/*
 * Lists the reward steps of one chapter, lets the player claim those that are due, and marks the
 * chapter buttons that have something to claim. selectChapter() switches the buttons and calls
 * updateChapter(), which stores the chapter's best count in the static curChapterSNum_ and then
 * binds one row object to each step. The rows read that static in updateView(), so it must be set
 * before they are updated. A claim goes from the row to the character records, and then by
 * MARK_EVENT back to updateBtnsMark(). Which steps exist comes from the table alone: need()
 * returning 0 ends each walk.
 */
#include "screens/meta/chapter_reward_panel.h"

#include "app/audio.h"
#include "app/game_context.h"
#include "data/prop_data.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/list_pane.h"
#include "engine/ui/lookup.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"
#include "hero/char_info.h"
#include "hero/char_records.h"
#include "util/utils.h"

namespace zib {

// Shared by all rows, and valid only for the chapter updateChapter() last filled in.
int ChapterRewardPanel::curChapterSNum_ = 0;

namespace {

constexpr const char* kTag = "chapterreward";
constexpr const char* kWhere = "ChapterRewardPanel (ChapterReward.ExportJson)";
constexpr const char* kTabOn = "Common/41.png";
constexpr const char* kTabOff = "Common/40.png";
// A table row never holds more steps than this; the walk stops there.
constexpr int kMaxSteps = 50;
const eng::Vec2 kMarkPlace{110, 20};

// Null when no character is loaded; the helpers below then report a best count of 0 and nothing
// taken.
CharRecords* records() {
    return GameContext::charInfo ? GameContext::charInfo->getRecords() : nullptr;
}

const eng::ValueMap& chapterRow(int chapter) {
    return TemplateReader::getInstance()->getTemplateById(ChapterRewardPanel::TABLE,
                                                          std::to_string(chapter));
}

int bestCount(int chapter) {
    CharRecords* r = records();
    return r ? r->getChapterGradeBestNum(chapter) : 0;
}

bool taken(int chapter, int step) {
    CharRecords* r = records();
    return r && r->hasGotChapterReward(chapter, step);
}

}  // namespace

// ---- A step ---------------------------------------------------------------------------

ChapterRewardListItemUI* ChapterRewardListItemUI::create(eng::ui::Widget* widget,
                                                         const eng::ValueMap* row) {
    return eng::createAuto<ChapterRewardListItemUI>(widget, row);
}

bool ChapterRewardListItemUI::initView() {
    eng::ui::Widget* w = templateWidget();
    if (!w) return false;
    // The tag carries the step number and must be set on the widget before the row is created. The
    // step then stays fixed, while the table row, and so the chapter, can change under it.
    step_ = w->tag();
    // The row is cloned from a template that init() hides, so it has to be shown again here.
    w->setVisible(true);
    needText_ = BasePanel::getUIText(w, "Txt1_1", true, 2);
    countText_ = BasePanel::getUIText(w, "Txt1", false, 0);
    rewardText_ = BasePanel::getUIText(w, "Txt2", true, 2);
    stateText_ = BasePanel::getUIText(w, "Txt1_0", true, 2);
    button_ = layout::find<eng::ui::Widget>(w, kWhere, "Btn1");
    if (button_) button_->addClickEventListener([this](eng::Ref* s) { rewardHandle(s); });
    return CustomListItemUI::initView();
}

void ChapterRewardListItemUI::updateView() {
    CustomListItemUI::updateView();
    if (!row()) return;
    const int chapter = rowId();
    const int need = ChapterRewardPanel::need(chapter, step_);
    const bool got = taken(chapter, step_);
    const int count = ChapterRewardPanel::curChapterSNum_;
    // A step is in one of three states: due, taken or short. Only a due step shows the button; the
    // other two show the state text in its place.
    const bool due = !got && count >= need;
    if (button_) button_->setVisible(due);
    if (stateText_) {
        stateText_->setVisible(!due);
        stateText_->setString(
            languageText(got ? ChapterRewardPanel::TEXT_TAKEN : ChapterRewardPanel::TEXT_SHORT));
    }
    if (needText_)
        needText_->setString(
            languageText(ChapterRewardPanel::TEXT_NEED, {{"num", std::to_string(need)}}));
    // A due step caps the count at its need: with 12 needed and 15 reached it reads "12/12". Once
    // taken it reads "15/12", and with only 8 reached, "8/12".
    if (countText_)
        countText_->setString(std::to_string(due ? need : count) + "/" + std::to_string(need));
    if (rewardText_) {
        const std::string reward =
            CellReader(ChapterRewardPanel::TABLE).textOf(*row(), "reward" + std::to_string(step_));
        // The cell holds a property id and an amount: "3|50" becomes the name of property 3
        // followed by "+50". The amount is shown as written, without being converted.
        std::vector<std::string> parts;
        strsplit(reward, '|', parts);
        if (parts.size() >= 2) {
            rewardText_->setString(PropData::getPropName(to_int(parts[0])) + "+" + parts[1]);
        } else {
            ENG_LOGW(kTag, "chapter %d step %d: reward \"%s\" is not <property>|<amount>", chapter,
                     step_, reward.c_str());
            rewardText_->setString("");
        }
    }
}

void ChapterRewardListItemUI::rewardHandle(eng::Ref*) {
    Audio::playEffect("BtnClick");
    CharRecords* r = records();
    // A local copy, because its address travels with the event below. It lives only until this
    // method returns, so a listener must read it at once and not keep the pointer.
    int chapter = rowId();
    // The records check the step again: taken once, and only when due.
    if (!r || !r->getChapterReward(chapter, step_)) return;
    Audio::playEffect("ding");
    // The records now hold the step as taken, so this swaps the button for the state text before
    // the chapter's mark is worked out again.
    updateView();
    eng::Engine::get().eventHub().dispatchCustom(ChapterRewardPanel::MARK_EVENT, &chapter);
}

// ---- The panel --------------------------------------------------------------------------

int ChapterRewardPanel::need(int chapter, int step) {
    // 0 stands for "no such step", whether the chapter has no row, the column is null or the cell
    // itself holds 0. Callers stop at the first 0, so steps must be numbered without gaps.
    const eng::ValueMap& row = chapterRow(chapter);
    const std::string column = "good" + std::to_string(step);
    if (row.empty() || CellReader::isNull(row, column)) return 0;
    return CellReader(TABLE).intOf(row, column);
}

ChapterRewardPanel::~ChapterRewardPanel() {
    if (markListener_) {
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(markListener_);
    }
    // Balances the retain() in init().
    if (headerItem_) headerItem_->release();
}

bool ChapterRewardPanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    root_ = layout::attach(this, LAYOUT, kPanelId);
    auto* group =
        root_ ? layout::find<eng::ui::Widget>(root_, kWhere, "GrpChapterReward") : nullptr;
    if (group) {
        for (int n = 1; n <= CHAPTERS; ++n) {
            const eng::ValueMap& row = chapterRow(n);
            // The first chapter without a table row ends the loop, so chapters must be numbered
            // without gaps from 1.
            if (row.empty()) break;
            auto* button = layout::find<eng::ui::Button>(group, kWhere, "Btn" + std::to_string(n));
            // A button missing from the layout is stored as null, which keeps chapter n at index n
            // - 1; users of the vector check for null.
            chapterButtons_.push_back(button);
            if (!button) continue;
            button->addClickEventListener(
                [this, n](eng::Ref* sender) { selectChapter(sender, n); });
            button->setTitleText(CellReader(TABLE).textOf(row, "name"));
            if (eng::Label* title = button->titleLabel())
                title->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
        }
        if (auto* close = layout::find<eng::ui::Widget>(group, kWhere, "BtnClose"))
            close->addClickEventListener([this](eng::Ref*) { this->close(); });
        // This row serves only as a pattern: it stays hidden and untouchable, and updateChapter()
        // clones it for each new step.
        if (auto* row = layout::find<eng::ui::Widget>(group, kWhere, "Grp1")) {
            row->setVisible(false);
            row->setTouchEnabled(false);
            row->setPosition({0, 0});
            rowTemplate_ = row;
        }
        if (auto* header = layout::find<eng::ui::Widget>(group, kWhere, "Grp2")) {
            // The panel needs its own reference before the header leaves its parent, since that
            // removal could otherwise free it. The same reference keeps it alive each time the
            // list is emptied.
            header->retain();
            header->removeFromParent(false);
            header->setPosition({0, 0});
            headerItem_ = header;
        }
        rewardList_ = layout::find<eng::ui::ListPane>(group, kWhere, "RewardList");
        txOutline(group, "TxtTitle", 2);
    }
    // Needs the chapter buttons, so it comes after they are collected; 0 covers all of them.
    updateBtnsMark(0);
    // An opening parameter of "3" shows chapter 3 straight away; without one, no chapter is
    // selected here.
    if (!openParam().empty()) selectChapter(nullptr, to_int(openParam()));
    markListener_ = eng::CustomListener::create(MARK_EVENT, [this](eng::EventCustom* event) {
        // The event carries a pointer to the chapter number. Without it, the marks of all chapters
        // are worked out again.
        const int* chapter = event ? static_cast<const int*>(event->userData()) : nullptr;
        updateBtnsMark(chapter ? *chapter : 0);
    });
    if (!eng::Engine::get().eventHub().addWithFixedPriority(markListener_, 1, this))
        markListener_ = nullptr;
    return true;
}

eng::ui::Button* ChapterRewardPanel::chapterButton(int chapter) const {
    // Chapters count from 1, so 0 and numbers past the last button give null, as does a button the
    // layout lacks.
    if (chapter < 1 || chapter > static_cast<int>(chapterButtons_.size())) return nullptr;
    return chapterButtons_[static_cast<size_t>(chapter - 1)];
}

std::vector<ChapterRewardListItemUI*> ChapterRewardPanel::shownRows() const {
    std::vector<ChapterRewardListItemUI*> shown;
    if (!rewardList_) return shown;
    // The list also holds the header, which the cast filters out.
    for (eng::Node* item : rewardList_->items())
        if (auto* row = dynamic_cast<ChapterRewardListItemUI*>(item)) shown.push_back(row);
    return shown;
}

void ChapterRewardPanel::switchPage(int page) {
    BasePanel::switchPage(page);
    // The repeat check is needed here because the null sender passed below skips the one in
    // selectChapter().
    if (page == -1 || page == shownChapter_) return;
    selectChapter(nullptr, page);
}

void ChapterRewardPanel::selectChapter(eng::Ref* sender, int chapter) {
    // Only a tap on the chapter already shown is ignored; a call from code, with a null sender,
    // always goes through and rebuilds the list.
    if (sender && chapter == shownChapter_) return;
    Audio::playEffect("BtnChoose");
    shownChapter_ = chapter;
    for (size_t i = 0; i < chapterButtons_.size(); ++i) {
        eng::ui::Button* button = chapterButtons_[i];
        if (!button) continue;
        const bool selected = static_cast<int>(i) + 1 == chapter;
        // The selected button takes no touches until another chapter is chosen.
        button->setTouchEnabled(!selected);
        button->loadTextureNormal(selected ? kTabOn : kTabOff, eng::ui::ResType::Frame);
    }
    updateChapter();
}

void ChapterRewardPanel::updateChapter() {
    const eng::ValueMap& row = chapterRow(shownChapter_);
    if (row.empty() || !rewardList_) return;
    // Has to precede the loop, as each row compares its need with this value while it updates.
    curChapterSNum_ = bestCount(shownChapter_);
    rewardList_->removeAllItems();
    if (headerItem_) rewardList_->pushBackCustomItem(headerItem_);
    // Step s uses rows_[s - 1], and rows are created only when a chapter has more steps than any
    // shown before. Going from five steps to three rebinds the first three rows and leaves the
    // other two out of the list, ready for reuse.
    for (int step = 1; step <= kMaxSteps && need(shownChapter_, step) != 0; ++step) {
        const size_t at = static_cast<size_t>(step - 1);
        ChapterRewardListItemUI* item = nullptr;
        if (at < rows_.size()) {
            item = rows_[at].get();
            item->updateData(&row);
        } else {
            if (!rowTemplate_) break;
            auto* widget = static_cast<eng::ui::Widget*>(rowTemplate_->clone());
            if (!widget) break;
            // Must come before create(), which takes the step number from the tag.
            widget->setTag(step);
            item = ChapterRewardListItemUI::create(widget, &row);
            if (!item) break;
            rows_.emplace_back(item);
        }
        rewardList_->pushBackCustomItem(item);
    }
}

void ChapterRewardPanel::updateBtnsMark(int chapter) {
    for (int n = 1; n <= static_cast<int>(chapterButtons_.size()); ++n) {
        if (chapter != 0 && chapter != n) continue;
        eng::ui::Button* button = chapterButtons_[static_cast<size_t>(n - 1)];
        if (!button) continue;
        const int best = bestCount(n);
        // Looks for the first step that is reached but not taken. With needs of 5, 10 and 15, a
        // best of 12 and step 1 taken, step 2 earns the mark. Once step 2 is taken as well, step 3
        // is out of reach, step 4 needs 0, and the mark is removed.
        for (int step = 1; step <= kMaxSteps; ++step) {
            const int needed = need(n, step);
            if (needed == 0) {
                button->removeChildByName(MARK_NAME, true);
                break;
            }
            if (taken(n, step) || best < needed) continue;
            // An existing mark is kept, so repeated updates do not stack sprites on the button.
            if (!button->getChildByName(MARK_NAME)) {
                if (eng::Sprite* dot = eng::Sprite::createWithSpriteFrameName(MARK_PICTURE)) {
                    dot->setPosition(kMarkPlace);
                    button->addChild(dot, 1, MARK_NAME);
                }
            }
            // One claimable step is enough for a mark; going on would reach the closing 0 and take
            // the mark off again.
            break;
        }
    }
}

}  // namespace zib
