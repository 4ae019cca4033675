/*
 * Shows a list of quests and, for the selected one, its text, three steps with their rewards and
 * the battle button. updateList builds the rows and selects the first through updateQuest, which
 * moves the selection and redraws the details. rewardHandle and doQuestHandle act on that
 * selection and do nothing without one. Progress is read from JusticeManager at each redraw: a
 * record id of 0 means no progress yet, level is the highest step reached, and rewards holds 1 for
 * a step whose reward was taken.
 */
#include "screens/meta/justice_panel.h"

#include <vector>

#include "app/audio.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/ui/image.h"
#include "engine/ui/list_pane.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"
#include "gui/markup_text.h"
#include "hero/char_info.h"
#include "items/item.h"
#include "meta/justice_manager.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "justice";
constexpr const char* kRowWhere = "JusticeListItemUI (XiaYiList.ExportJson)";
constexpr const char* kWhere = "JusticePanel (XiaYi.ExportJson)";
constexpr const char* kSelOn = "Common/39.png";
constexpr const char* kSelOff = "Common/33.png";
// Red in the markup's 0xRRGGBBAA form.
constexpr const char* kRedOpen = "<color=0xFF000000>";

int heroLevel() {
    return GameContext::charInfo ? GameContext::charInfo->getLevel() : 0;
}

// A null image is passed over, so callers need not test for parts the layout lacks.
void show(eng::ui::Image* image, const char* picture) {
    if (image) image->loadTexture(picture, eng::ui::ResType::Frame);
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty search text is found at every place, and the loop below would not end.
    if (what.empty()) return;
    // The search goes on behind the inserted text. Replacing "arg1" by "arg1x" therefore ends
    // after one pass instead of finding its own result again.
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

// ---- A quest row ------------------------------------------------------------------------

JusticeListItemUI* JusticeListItemUI::create(const eng::ValueMap* row) {
    return eng::createAuto<JusticeListItemUI>(row);
}

bool JusticeListItemUI::initView() {
    eng::ui::Widget* root = layout::attach(this, LAYOUT, JusticePanel::kPanelId);
    if (root) {
        setContentSize(root->contentSize());
        root->setTouchEnabled(false);
        title_ = BasePanel::getUIText(root, "TxtXiaYi", true, 2);
        status_ = BasePanel::getUIText(root, "TxtTitle0", true, 2);
        if (!title_) layout::missing(kRowWhere, "TxtXiaYi");
        if (!status_) layout::missing(kRowWhere, "TxtTitle0");
        selMark_ = layout::find<eng::ui::Image>(root, kRowWhere, "Img0");
        for (int i = 0; i < 3; ++i)
            stars_[static_cast<size_t>(i)] =
                layout::find<eng::ui::Image>(root, kRowWhere, "Image" + std::to_string(i + 1));
    }
    return CustomListItemUI::initView();
}

void JusticeListItemUI::updateData(const eng::ValueMap* row) {
    // Set before the base takes the row, because updateView looks up the record by this id. No row
    // gives 0, which the panel's handlers treat as no quest.
    questId_ = row ? item_row::intOf(*row, "id") : 0;
    CustomListItemUI::updateData(row);
}

const eng::ValueMap& JusticeListItemUI::getData() const {
    // Gives an empty map instead of null, so callers can read cells without a test.
    return row() ? *row() : ResourceManager::emptyTemplate();
}

eng::ui::Image* JusticeListItemUI::star(int step) const {
    // Steps count from 1 and the array from 0; a step outside 1 to 3 gives null instead of reading
    // past the array.
    if (step < 1 || step > 3) return nullptr;
    return stars_[static_cast<size_t>(step - 1)];
}

// A row ends in one of three forms: the level it needs, its three stars, or the notice that a
// reward waits. Text and stars are cleared first, so nothing of an earlier form stays behind.
void JusticeListItemUI::updateView() {
    CustomListItemUI::updateView();
    const eng::ValueMap& row = getData();
    if (title_) title_->setString(item_row::textOf(row, "name"));
    if (status_) status_->setString("");
    for (eng::ui::Image* s : stars_)
        if (s) s->setVisible(false);
    const JusticeRecordData& rec = JusticeManager::getInstance()->getJusticeDataById(questId_);
    const int need = item_row::intOf(row, "level");
    // The level only bars a quest without a record; one already begun shows its progress whatever
    // the hero's level.
    if (rec.id == 0 && heroLevel() < need) {
        if (status_)
            status_->setString(
                languageText(JusticePanel::TEXT_LEVEL, {{"lv", std::to_string(need)}}));
        return;
    }
    bool allTaken = true;
    // A reached step that is absent from rewards counts as not taken. At level 2 with only step 1
    // taken, allTaken turns false and the notice shows; with both taken the row shows two lit
    // stars and a dark one.
    for (int step = 1; step <= rec.level; ++step) {
        auto it = rec.rewards.find(step);
        if (it == rec.rewards.end() || it->second != 1) allTaken = false;
    }
    if (rec.id == 0 || rec.level == 0 || allTaken) {
        for (int i = 1; i <= 3; ++i) {
            eng::ui::Image* s = star(i);
            if (!s) continue;
            s->setVisible(true);
            show(s, i <= rec.level ? JusticePanel::STEP_ON : JusticePanel::STEP_OFF);
        }
        return;
    }
    if (status_) status_->setString(languageText(JusticePanel::TEXT_REWARD));
}

void JusticeListItemUI::updateMark() {
    show(selMark_, isSelected() ? kSelOn : kSelOff);
}

// ---- The panel --------------------------------------------------------------------------

eng::ui::Image* JusticePanel::rewardButton(int step) const {
    return step >= 1 && step <= 3 ? rewards_[static_cast<size_t>(step - 1)] : nullptr;
}
eng::ui::Image* JusticePanel::stepMark(int step) const {
    return step >= 1 && step <= 3 ? marks_[static_cast<size_t>(step - 1)] : nullptr;
}
eng::ui::Image* JusticePanel::cover(int step) const {
    return step >= 1 && step <= 3 ? covers_[static_cast<size_t>(step - 1)] : nullptr;
}

bool JusticePanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    eng::ui::Widget* root = layout::attach(this, LAYOUT, kPanelId);
    // A missing layout still leaves a valid but empty panel; the list is not filled then.
    if (!root) return true;
    setContentSize(root->contentSize());
    if (auto* close = layout::find<eng::ui::Widget>(root, kWhere, "BtnClose"))
        close->addClickEventListener([this](eng::Ref*) { this->close(); });
    desc_ = layout::find<eng::ui::Text>(root, kWhere, "Txt0Num");
    if (desc_) desc_->setTextColor(eng::Color4B(0, 0, 0, 255));
    if (auto* unused = layout::find<eng::ui::Widget>(root, kWhere, "Txt2Num"))
        unused->removeFromParent(true);
    if (auto* place = layout::find<eng::ui::Text>(root, kWhere, "Txt2")) {
        place->setAnchorPoint({0, 0});
        const eng::Size box = place->contentSize();
        // The layout's text lends its font, size and place to the markup text and is then removed,
        // so all of them must be read before that. The box is made three times as wide: 200 by 30
        // becomes 600 by 30.
        objective_ = MarkupText::create("", place->fontName(), place->fontSize(),
                                        eng::Size(box.width * 3, box.height));
        if (objective_ && place->parent()) {
            // With the corner as anchor, the copied position marks the lower left end of the text.
            objective_->setAnchorPoint({0, 0});
            objective_->setPosition(place->position());
            place->parent()->addChild(objective_);
        }
        place->removeFromParent(true);
    }
    for (int h = 1; h <= 3; ++h) {
        const size_t i = static_cast<size_t>(h - 1);
        rewards_[i] = layout::find<eng::ui::Image>(root, kWhere, "ImgBack" + std::to_string(h));
        // The step marks follow the reward buttons under the same name, four numbers on: step 1
        // has button ImgBack1 and mark ImgBack5.
        marks_[i] = layout::find<eng::ui::Image>(root, kWhere, "ImgBack" + std::to_string(h + 4));
        eng::ui::Image* button = rewards_[i];
        if (!button || !button->parent()) continue;
        covers_[i] = eng::ui::Image::create();
        if (covers_[i]) {
            covers_[i]->setPosition(button->position());
            // Order 10 keeps the cover above its button, whose own order updateQuest switches
            // between 1 and -1.
            button->parent()->addChild(covers_[i], 10);
        }
        // The step is captured by value, so each button keeps its own number after the loop has
        // moved on.
        button->addClickEventListener([this, h](eng::Ref* sender) { rewardHandle(sender, h); });
    }
    battle_ = layout::find<eng::ui::Widget>(root, kWhere, "BtnDo");
    list_ = layout::find<eng::ui::ListPane>(root, kWhere, "JusticeList");
    if (battle_) battle_->addClickEventListener([this](eng::Ref* s) { doQuestHandle(s); });
    // Comes last, because selecting the first quest already draws into the widgets found above.
    updateList();
    return true;
}

void JusticePanel::updateList() {
    // Cleared before the old rows go, so that updateQuest does not try to deselect a row that was
    // removed.
    selected_ = nullptr;
    if (!list_) return;
    list_->removeAllItems();
    TemplateReader* reader = TemplateReader::getInstance();
    for (int id : reader->getSortedTemplateId(TABLE)) {
        const eng::ValueMap& row = reader->getJusticeDataById(id);
        if (row.empty()) continue;
        JusticeListItemUI* item = JusticeListItemUI::create(&row);
        if (!item) continue;
        item->setName("Quest" + std::to_string(id));
        item->addClickEventListener([this](eng::Ref* sender) { updateQuest(sender); });
        list_->pushBackCustomItem(item);
    }
    // Takes the same road as a click, so the choosing sound also plays when the list is filled.
    updateQuest(list_->getItem(0));
}

void JusticePanel::updateQuest(eng::Ref* sender) {
    // The cast gives null for a null sender as well as for one of another type, and the selection
    // then stays as it was.
    auto* row = dynamic_cast<JusticeListItemUI*>(sender);
    if (!row) return;
    Audio::playEffect("BtnChoose");
    // Tapping the selected row again does not deselect it, it only redraws the details.
    if (selected_ && selected_ != row) selected_->setSelected(false);
    selected_ = row;
    row->setSelected(true);

    const eng::ValueMap& data = row->getData();
    const JusticeRecordData& rec =
        JusticeManager::getInstance()->getJusticeDataById(row->questId());
    if (desc_) desc_->setString(item_row::textOf(data, "dec"));
    // The exact opposite of the test that makes a row show its needed level, so a quest marked as
    // too high offers no battle. The two conditions must change together.
    if (battle_) battle_->setVisible(rec.id != 0 || heroLevel() >= item_row::intOf(data, "level"));

    // The text holds the marks arg1 to arg3, filled from the values between the bars. With
    // "arg1/arg2/arg3", values "10|20|30" and level 1, it reads 10/20/30 with only the 10 in red.
    std::string text = item_row::textOf(data, "targetDes");
    std::vector<std::string> values;
    strsplit(item_row::textOf(data, "targetArg"), '|', values);
    if (values.size() < 3)
        ENG_LOGW(kTag, "quest %d: \"targetArg\" holds %zu of its three values", row->questId(),
                 values.size());
    for (int d = 1; d <= 3; ++d) {
        const size_t i = static_cast<size_t>(d - 1);
        const bool reached = rec.level >= d;
        auto it = rec.rewards.find(d);
        const bool taken = it != rec.rewards.end() && it->second == 1;
        // A value that is absent becomes empty text, so its mark does not remain visible to the
        // player.
        std::string value = i < values.size() ? values[i] : std::string();
        if (reached) value = kRedOpen + value + "</color>";
        replaceAll(text, "arg" + std::to_string(d), value);

        show(marks_[i], reached ? STEP_ON : STEP_OFF);
        if (eng::ui::Image* c = covers_[i]) {
            // Only a reward that is reached and not yet taken lies open. Of the two covers the
            // taken one goes first, the locked one is for steps not reached.
            c->setVisible(taken || !reached);
            if (taken || !reached) show(c, taken ? COVER_TAKEN : COVER_LOCKED);
        }
        if (eng::ui::Image* b = rewards_[i]) {
            // A reached button rises above siblings of order 0 and the others sink below them.
            // Touch is on only while there is something to claim.
            b->setLocalZOrder(reached ? 1 : -1);
            b->setTouchEnabled(reached && !taken);
            b->renderer()->setState(taken ? eng::NineSlice::State::Grey
                                          : eng::NineSlice::State::Normal);
        }
    }
    if (objective_) objective_->setString("<outline=1>" + text + "</outline>");
}

void JusticePanel::rewardHandle(eng::Ref*, int step) {
    if (!selected_ || selected_->questId() == 0) return;
    Audio::playEffect("BtnClick");
    // When the manager refuses the award nothing on the panel changes. The step comes from the
    // buttons made in init and lies within 1 to 3, so it can index the arrays below.
    if (!JusticeManager::getInstance()->getAwardById(selected_->questId(), step, true)) return;
    const size_t i = static_cast<size_t>(step - 1);
    // The cover and the grey button are set here directly; going through updateQuest would play
    // the choosing sound as well.
    if (eng::ui::Image* c = covers_[i]) {
        c->setVisible(true);
        show(c, COVER_TAKEN);
    }
    if (rewards_[i]) rewards_[i]->renderer()->setState(eng::NineSlice::State::Grey);
    // The row gets its own data once more because its form depends on the rewards taken: after the
    // last open one, the notice gives way to the stars.
    selected_->updateData(selected_->row());
}

void JusticePanel::doQuestHandle(eng::Ref*) {
    if (!selected_ || selected_->questId() == 0) return;
    Audio::playEffect("BtnBattle");
    const int questId = selected_->questId();
    const int level = item_row::intOf(selected_->getData(), "levelId");
    // The quest is kept and the panel goes only once the switch was
    // accepted: a level that is not open only prompts, and the player stays
    // on the quest list with the quest entered before still current.
    JusticeManager* manager = JusticeManager::getInstance();
    // Kept for a refused switch: with quest 3 current and quest 5 chosen, a refusal puts 3 back.
    const int before = manager->curJusticeId();
    manager->setCurJusticeId(questId);
    // Keeps the panel alive to the end of this method, even if the scene switch or
    // removeFromParent drops the last other reference to it.
    eng::RefPtr<JusticePanel> keep(this);
    if (!GameContext::switchToBattleScene(level, true, false, 0, false)) {
        manager->setCurJusticeId(before);
        return;
    }
    removeFromParent(true);
}

}  // namespace zib
