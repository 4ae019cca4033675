/*
 * Builds the hero's skill screen from its layout and moves it between a grid of skill books and
 * one book's detail page. Each page is built when first shown and refreshed every time it is
 * shown, so a level raised on the detail reaches the grid on the way back. A tap on a book sets
 * selectedBook_, updateInfoPanel derives currentSkill_ from it, and the equip button, the upgrade
 * button and the slot chooser then act on currentSkill_. Hero state is read from
 * GameContext::charInfo, and the cells keep pointers to the book rows. updateSkills has to follow
 * a change of equipped skills, because it writes the slot tags that changeSkill and
 * showChangeSkill read.
 */
#include "screens/hero/hero_skill_panel.h"

#include <algorithm>

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/lookup.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "hero/char_info.h"
#include "meta/guide_manager.h"
#include "screens/hero/hero_spriter.h"
#include "skeleton/skeleton_node.h"
#include "unit/skill.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "heroSkill";
constexpr const char* kBookTable = "SkillBookData";
constexpr const char* kCostTable = "SkillLevelUpCostData";
constexpr int OUTLINE = 2;
// "BtnBase" and "BtnWeiXue" answer touches only on these parts of them.
const eng::Rect kTabHitRect{10, 140, 45, 100};
const eng::Rect kEquipHitRect{60, 20, 80, 60};
// Where the tab buttons' titles sit, as parts of the button's size.
constexpr float TAB_TEXT_X = 0.4f;
constexpr float TAB_TEXT_Y = 0.8f;
// The stage above the chooser's veil, or below it while choosing.
constexpr int Z_STAGE = 4;
constexpr int Z_STAGE_CHOOSING = 1;
constexpr int Z_SHOWN = 2;
constexpr int Z_MARK = 10;
// The hero figure on its stage.
constexpr float HERO_Y = 60;

const char* const kEquipPicture = "fightingSkill/xiedai.png";
const char* const kUnequipPicture = "fightingSkill/xiexia.png";
const char* const kUnlearnedPicture = "fightingSkill/weixue.png";

// Hands out a reference to the reader's row, not a copy. An empty map stands for an id without a
// row, so callers test empty() before they read columns.
const eng::ValueMap& bookRow(int bookId) {
    return TemplateReader::getInstance()->getSkillBookDataById(bookId);
}

// Looks a widget up by name and logs a miss, then returns null; callers carry on with the null and
// test it at each use. A null root returns null without a log line, so a page that was not found
// does not add a warning for each of its children.
template <typename T>
T* child(eng::Node* root, const std::string& name) {
    if (!root) return nullptr;
    T* found = eng::ui::findByName<T>(root, name);
    if (!found) ENG_LOGW(kTag, "%s has no %s", HeroSkillPanel::LAYOUT, name.c_str());
    return found;
}

// Gives 0 without a hero as well. Level 0 means "not learned" all over this screen: a grey book,
// "-" for the prices and no upgrade button.
int heroSkillLevel(int skillId) {
    const CharInfo* hero = GameContext::charInfo;
    return hero ? hero->getSkillLv(skillId) : 0;
}

}  // namespace

// ---- Book cell -----------------------------------------------------------------

SkillBookItemUI* SkillBookItemUI::create(const eng::ValueMap* row, int level, bool showNum) {
    auto* cell = new (std::nothrow) SkillBookItemUI();
    if (!cell) return nullptr;
    // Until autorelease() is called nothing else owns the cell, so a failed set-up has to delete
    // it here.
    if (!cell->initCell(showNum)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    // The data comes after initCell, which finds the texts and the picture that updateData writes
    // to.
    cell->updateData(row, level);
    return cell;
}

SkillBookItemUI* SkillBookItemUI::create(int bookId, int level, bool showNum) {
    const eng::ValueMap& row = bookRow(bookId);
    if (row.empty()) return nullptr;
    return create(&row, level, showNum);
}

bool SkillBookItemUI::initCell(bool showNum) {
    if (!Widget::init()) return false;
    // -1 stands for "no level drawn"; 0 cannot, since it is a real level that draws the book grey.
    level_ = -1;
    showNum_ = showNum;
    setTouchEnabled(true);
    setCascadeOpacityEnabled(true);
    eng::ui::Widget* layout = zccs::getCCSUICfg(LAYOUT);
    // Without its layout the cell is still created, just empty. The text and picture pointers stay
    // null, which is why the update methods test them.
    if (!layout) return true;
    // Opacity has to pass from the cell through the layout to the pictures, or the dimming and
    // fading of the side books would not show.
    layout->setCascadeOpacityEnabled(true);
    // The click listeners sit on the cell itself, so the layout on top of it must not take the
    // touches.
    layout->setTouchEnabled(false);
    addChild(layout);
    setContentSize(layout->contentSize());
    txtNum_ = eng::ui::findByName<eng::ui::Text>(layout, "TxtNum");
    txtName_ = eng::ui::findByName<eng::ui::Text>(layout, "TxtName");
    imgBack_ = eng::ui::findByName<eng::ui::Image>(layout, "ImgBack");
    if (txtNum_) {
        txtNum_->enableOutline(eng::Color4B(0, 0, 0, 255), OUTLINE);
        txtNum_->setVisible(showNum_);
    }
    return true;
}

void SkillBookItemUI::updateData(const eng::ValueMap* row, int level) {
    if (!row || row->empty()) {
        resetView();
        return;
    }
    // Rows are compared by address, not by content: the same row passed again skips the name and
    // picture.
    const bool newRow = row != row_;
    if (newRow) {
        // The address is kept, not a copy, so the row has to stay in place for as long as the cell
        // shows it.
        row_ = row;
        updateView();
    }
    // A new row may have another top level, so its count is redrawn too.
    if (newRow || level != level_) {
        // For example, the same row going from level 2 to 3 redraws just the count and the grey
        // state, while the same row at level 2 again redraws nothing.
        level_ = level;
        updateLv();
    }
    // Brings back a cell that resetView hid, as happens to a side cell when the selection moves
    // away from an end of the list.
    setVisible(true);
}

void SkillBookItemUI::updateData(int bookId, int level) {
    const eng::ValueMap& row = bookRow(bookId);
    updateData(row.empty() ? nullptr : &row, level);
}

void SkillBookItemUI::updateView() {
    if (!row_) return;
    // Both ids are cached here for the accessors; selectBook reads bookId() from the tapped cell
    // to learn which book to open.
    bookId_ = row_->at("id").asInt();
    skillId_ = row_->at("skill1").asInt();
    if (txtName_) txtName_->setString(row_->at("name").asString());
    // A skill the content lacks keeps the layout's picture.
    const SkillData* skill = ResourceManager::instance().getSkillData(skillId_);
    if (skill && imgBack_) {
        imgBack_->loadTexture(
            skill->type == 1 ? "fightingSkill/book1.png" : "fightingSkill/book.png",
            eng::ui::ResType::Frame);
    }
}

void SkillBookItemUI::updateLv() {
    // The program is set for every level, not just for 0, so that a grey cell reused for a learned
    // book loses its grey.
    if (imgBack_ && imgBack_->renderer()) {
        imgBack_->renderer()->setProgram(
            level_ == 0 ? ResourceManager::instance().getShader(SHADER_GREY) : nullptr);
    }
    // Level 3 of a book whose levelMax is 10 reads "3/10". The strip on the detail page creates
    // its cells without the number.
    if (showNum_ && txtNum_ && row_) {
        txtNum_->setString(std::to_string(level_) + "/" +
                           std::to_string(row_->at("levelMax").asInt()));
    }
}

void SkillBookItemUI::resetView() {
    // Forgetting the row makes the next updateData count as a new row, even for the same book, so
    // the cell is then redrawn in full.
    row_ = nullptr;
    bookId_ = 0;
    skillId_ = 0;
    level_ = -1;
    setVisible(false);
}

// ---- The screen ------------------------------------------------------------------

std::vector<int> HeroSkillPanel::temlateBookIdList_;

HeroSkillPanel::HeroSkillPanel() {
    panelId_ = kPanelId;
    delayClick_ = 1.0f;
}

HeroSkillPanel::~HeroSkillPanel() {
    // Another panel may have registered itself before this one is destroyed; the test keeps its
    // pointer from being cleared.
    if (GameContext::heroSkillPanel == this) GameContext::heroSkillPanel = nullptr;
}

bool HeroSkillPanel::init() {
    const bool ok = BasePanel::init();
    setName(kName);
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (root_) {
        addChild(root_);
        subPanels_[SUB_LIST] = child<eng::ui::Widget>(root_, "GrpSkill");
        subPanels_[SUB_DETAIL] = child<eng::ui::Widget>(root_, "GrpCenter");
    }
    built_ = {false, false};
    subPanel_ = SUB_LIST;
    // The null sender matters: subPanel_ already equals SUB_LIST, and a call with a sender would
    // return at that test without building the list. It also keeps the opening silent.
    switchSubPanel(nullptr, SUB_LIST);
    GameContext::heroSkillPanel = this;
    GuideManager::instance()->guideNext();
    return ok;
}

void HeroSkillPanel::switchSubPanel(eng::Ref* sender, int index) {
    if (index != SUB_LIST && index != SUB_DETAIL) {
        ENG_LOGW(kTag, "no sub-panel %d", index);
        return;
    }
    if (sender) {
        // Repeats are dropped just for taps. A call without a sender shows and refreshes the
        // current page again.
        if (index == subPanel_) return;
        Audio::playEffect("BtnClick");
    }
    for (int i = 0; i < 2; ++i) {
        eng::ui::Widget* panel = subPanels_[static_cast<size_t>(i)].get();
        if (!panel) continue;
        panel->setVisible(i == index);
        panel->setLocalZOrder(i == index ? Z_SHOWN : 0);
    }
    subPanel_ = index;
    // Runs on each switch, so the page coming into view reads the hero's present levels.
    updateSubPanel(index);
}

void HeroSkillPanel::updateSubPanel(int index) {
    const auto i = static_cast<size_t>(index);
    if (index == SUB_LIST) {
        if (!built_[i]) {
            // Building happens once per panel; later visits go straight to the update, or the grid
            // would get a second set of cells.
            built_[i] = true;
            initListPanel();
        }
        updateListPanel();
    } else if (index == SUB_DETAIL) {
        if (!built_[i]) {
            built_[i] = true;
            // Must come before updateInfoPanel, which writes to the widgets and the hero figure
            // that are set up here.
            initInfoPanel();
        }
        updateInfoPanel(true);
    }
}

// ---- The list ----------------------------------------------------------------------

void HeroSkillPanel::initListPanel() {
    // May be null when the layout lacks the page; child() then returns null for everything looked
    // up below.
    eng::ui::Widget* list = subPanels_[SUB_LIST].get();
    grpBook_ = child<eng::ui::ScrollPane>(list, "GrpBook");
    grpAct_ = child<eng::ui::Widget>(list, "GrpAct");
    if (auto* moves = child<eng::ui::Widget>(list, "GrpZhaoshi")) {
        for (eng::Node* n : moves->children())
            if (auto* text = dynamic_cast<eng::ui::Text*>(n))
                text->enableOutline(eng::Color4B(0, 0, 0, 255), OUTLINE);
    }

    if (temlateBookIdList_.empty())
        temlateBookIdList_ = TemplateReader::getInstance()->getSortedTemplateId(kBookTable);

    const CharInfo* hero = GameContext::charInfo;
    float cellHeight = 0;
    for (int id : temlateBookIdList_) {
        const eng::ValueMap& row = bookRow(id);
        if (row.empty()) {
            ENG_LOGW(kTag, "book %d has no row: left out", id);
            continue;
        }
        // A secret book shows once its skill is known.
        if (row.at("check").asInt() == 1 &&
            (!hero || !hero->getSkillInfo(row.at("skill1").asInt())))
            continue;
        // The cell starts hidden and without a book; updateListPanel, which runs right after this
        // method, gives it its row, level and place.
        SkillBookItemUI* cell = SkillBookItemUI::create(nullptr, 0, true);
        if (!cell) continue;
        // Holds just the books that got a cell, in sorted order. Grid places, the row count and
        // the neighbours on the detail page all come from this list, and it is settled once per
        // panel.
        bookIds_.push_back(id);
        cell->setName("Book" + std::to_string(id));
        // The id is captured by value, so a tap names its book whatever place the cell has in the
        // grid.
        cell->addClickEventListener([this, id](eng::Ref* sender) { clickBookHandle(sender, id); });
        if (grpBook_) grpBook_->addChild(cell);
        bookItems_[id] = cell;
        cellHeight = cell->contentSize().height;
    }
    if (grpBook_) {
        // Division rounded up, so a part-filled last row still gets its height: 9 books give (9 +
        // 3) / 4 = 3 rows, 8 give 2 and none gives 0.
        const int rows = (static_cast<int>(bookIds_.size()) + COLUMNS - 1) / COLUMNS;
        grpBook_->setInnerContainerSize(
            eng::Size(grpBook_->contentSize().width, cellHeight * static_cast<float>(rows)));
    }

    btnBase1_ = child<eng::ui::Button>(list, "BtnBase1");
    btnBase_ = child<eng::ui::Button>(list, "BtnBase");
    if (btnBase_) btnBase_->setHitRect(kTabHitRect);
    // The position in this array is the ListTab value passed on: "BtnBase1" gives 0, TAB_BOOKS,
    // and "BtnBase" gives 1, TAB_MOVES. Reordering the pairs would swap the pages.
    const std::array<std::pair<eng::ui::Button*, const char*>, 2> tabs = {
        std::make_pair(btnBase1_, "Txt1"), std::make_pair(btnBase_, "Txt2")};
    for (size_t t = 0; t < tabs.size(); ++t) {
        eng::ui::Button* button = tabs[t].first;
        if (!button) continue;
        const int tab = static_cast<int>(t);
        button->addClickEventListener([this, tab](eng::Ref* s) { switchListSubTab(s, tab); });
        button->setCascadeOpacityEnabled(true);
        if (eng::ui::Text* title = getUIText(button, tabs[t].second, true, OUTLINE)) {
            const eng::Size& size = button->contentSize();
            title->setPosition(size.width * TAB_TEXT_X, size.height * TAB_TEXT_Y);
        }
    }
    // Without a sender the first tab is set silently and the test for a repeated tab is passed
    // over.
    switchListSubTab(nullptr, TAB_BOOKS);
}

void HeroSkillPanel::updateListPanel() {
    // The figure exists once the detail page has been built, so this is skipped on the first
    // showing. Coming back from a book, it is given no skill in place of the book's.
    if (hero_) hero_->playHeroSkillAnimation(nullptr, physics::combat::playerScale);
    // Has to match the row count that sized the scroll area in initListPanel, or the grid would
    // sit too high or too low in it.
    const int rows = (static_cast<int>(bookIds_.size()) + COLUMNS - 1) / COLUMNS;
    int column = 0;
    // Counts from 1 because heights are measured up from the bottom. With 3 rows the first is
    // placed at (3 - 1) = 2 cell heights and the last at 0.
    int row = 1;
    for (int id : bookIds_) {
        const eng::ValueMap& data = bookRow(id);
        SkillBookItemUI* cell = bookItem(id);
        // A skipped book does not advance the column, so the next one takes its place and no hole
        // is left.
        if (data.empty() || !cell) continue;
        const eng::Size& size = cell->contentSize();
        // With cells 100 wide, the third column starts at 2 * (100 + 12) = 224.
        cell->setPosition(static_cast<float>(column) * (size.width + CELL_GAP),
                          static_cast<float>(rows - row) * size.height);
        cell->updateData(&data, heroSkillLevel(data.at("skill1").asInt()));
        if (++column >= COLUMNS) {
            column = 0;
            ++row;
        }
    }
}

void HeroSkillPanel::clickBookHandle(eng::Ref* sender, int bookId) {
    // Set before the switch, because showing the detail page reads selectedBook_ at once.
    selectedBook_ = bookId;
    switchSubPanel(sender, SUB_DETAIL);
}

void HeroSkillPanel::switchListSubTab(eng::Ref* sender, int tab) {
    if (sender) {
        if (tab == listTab_) return;
        Audio::playEffect("BtnChoose");
    }
    listTab_ = tab;
    showListSubPanel();
}

void HeroSkillPanel::showListSubPanel() {
    const bool books = listTab_ == TAB_BOOKS;
    // The current tab is opaque, lies on top and takes no touches; the other is dimmed and can be
    // tapped. Both are set on every call, so the two swap roles cleanly.
    auto look = [](eng::ui::Button* button, bool current) {
        if (!button) return;
        button->setTouchEnabled(!current);
        button->setOpacity(current ? 255 : 150);
        button->setLocalZOrder(current ? 1 : 0);
    };
    look(btnBase1_, books);
    look(btnBase_, !books);
    if (grpBook_) grpBook_->setVisible(books);
    if (grpAct_) grpAct_->setVisible(!books);
}

// The result is a place in the grid's order, not an id. -1 means the book has no cell there, which
// updateSkillBooks takes as having no neighbours.
int HeroSkillPanel::getBookIndex(int bookId) const {
    auto it = std::find(bookIds_.begin(), bookIds_.end(), bookId);
    return it == bookIds_.end() ? -1 : static_cast<int>(it - bookIds_.begin());
}

int HeroSkillPanel::getSkillIdByBookId(int bookId, int n) {
    const eng::ValueMap& row = bookRow(bookId);
    if (row.empty()) return 0;
    return row.at("skill" + std::to_string(n)).asInt();
}

// Redraws a single grid cell in place, without laying out the grid again. If the hero has no entry
// for the skill, the cell keeps what it shows.
void HeroSkillPanel::updateBookItemUI(int bookId) {
    const CharInfo* hero = GameContext::charInfo;
    const eng::ValueMap& row = bookRow(bookId);
    SkillBookItemUI* cell = bookItem(bookId);
    if (!hero || row.empty() || !cell) return;
    const CharInfo::SkillInfo* info = hero->getSkillInfo(row.at("skill1").asInt());
    if (info) cell->updateData(&row, info->lv);
}

SkillBookItemUI* HeroSkillPanel::bookItem(int bookId) const {
    auto it = bookItems_.find(bookId);
    return it == bookItems_.end() ? nullptr : it->second;
}

// ---- The detail ----------------------------------------------------------------------

void HeroSkillPanel::initInfoPanel() {
    eng::ui::Widget* detail = subPanels_[SUB_DETAIL].get();
    // Kept until after the loop, where the distance between two holders is measured.
    std::array<eng::ui::Widget*, 3> holders{};
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        descTexts_[k] = getUIText(detail, "Txt" + std::to_string(i), false, 0);
        // One loop sets up two groups of three: "Slot3" to "Slot5" hold the book strip, with
        // "Slot4" in the middle, and "Slot0" to "Slot2" are the skill slots.
        eng::ui::Widget* holder = child<eng::ui::Widget>(detail, "Slot" + std::to_string(i + 3));
        holders[k] = holder;
        if (holder) {
            holder->setTouchEnabled(false);
            SkillBookItemUI* cell = SkillBookItemUI::create(nullptr, 0, false);
            if (cell) {
                // Centred, so that scaling to SIDE_SCALE and back shrinks and grows the book about
                // its middle.
                cell->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                // The middle cell shows the book already selected, so a tap on it has nothing to
                // do.
                if (i == 1)
                    cell->setTouchEnabled(false);
                else
                    cell->addClickEventListener([this, i](eng::Ref* s) { selectBook(s, i); });
                // Each cell lives in its own holder, so (0, 0) is the resting place of all three.
                holder->addChild(cell);
                neighbours_[k] = cell;
            }
        }
        eng::ui::Widget* slot = child<eng::ui::Widget>(detail, "Slot" + std::to_string(i));
        skillSlots_[k] = slot;
        if (slot) {
            slot->setTouchEnabled(true);
            slot->addClickEventListener([this, i](eng::Ref* s) { changeSkill(s, i); });
        }
    }
    // The step from the middle holder to the right one is the length of a slide: holders at 200
    // and 350 give 150. selectBook uses it for both directions, so the left holder is expected to
    // be equally far away.
    if (holders[1] && holders[2])
        bookStep_ = static_cast<int>(holders[2]->positionX() - holders[1]->positionX());

    txtName_ = getUIText(detail, "Txt5", true, OUTLINE);
    txtLevel_ = getUIText(detail, "Txt7", true, OUTLINE);
    txtTop_ = getUIText(detail, "Txt7_1", true, OUTLINE);
    txtGold_ = getUIText(detail, "TxtMoney0", true, OUTLINE);
    txtDiamond_ = getUIText(detail, "TxtMoney1", true, OUTLINE);
    txtSp_ = getUIText(detail, "Txt9", false, 0);
    txtDesc_ = getUIText(detail, "Txt10", false, 0);
    txOutline(detail, "Txt7_0", OUTLINE);

    btnEquip_ = child<eng::ui::Button>(detail, "BtnWeiXue");
    if (btnEquip_) {
        btnEquip_->setHitRect(kEquipHitRect);
        btnEquip_->addClickEventListener([this](eng::Ref*) {
            Audio::playEffect("BtnClick");
            CharInfo* hero = GameContext::charInfo;
            if (!hero) return;
            // Asked at the time of the tap, so the one button serves both cases: a slot number of
            // 0 or more means the skill is equipped and is taken off, a negative one opens the
            // chooser.
            const int slot = hero->getSkillEquipIdx(currentSkill_);
            if (slot >= 0) {
                // Skill id 0 empties the slot.
                if (hero->equipSkill(slot, 0)) {
                    ENG_LOGI(kTag, "skill %d out of slot %d", currentSkill_, slot);
                    // Both refreshes are needed: this one changes the button's picture, and
                    // updateSkills hides the emptied slot.
                    updateInfoPanel(true);
                    updateSkills();
                }
            } else {
                // Nothing is equipped yet; changeSkill does that when the player taps a slot.
                showChangeSkill(true);
            }
        });
    }
    btnUpgrade_ = child<eng::ui::Button>(detail, "BtnShengJi");
    if (btnUpgrade_) {
        btnUpgrade_->addClickEventListener([this](eng::Ref*) {
            Audio::playEffect("BtnClick");
            CharInfo* hero = GameContext::charInfo;
            // A refused upgrade ends here, with the click sound but no level sound and no redraw.
            if (!hero || !hero->upgradeSkill(currentSkill_, true, false)) return;
            Audio::playEffect("qianghua");
            ENG_LOGI(kTag, "skill %d rises to level %d", currentSkill_,
                     hero->getSkillLv(currentSkill_));
            // The level, the prices and the strip change but the skill does not, so the figure is
            // not asked to act again.
            updateInfoPanel(false);
        });
    }

    grpStage_ = child<eng::ui::Widget>(detail, "GrpStage");
    const CharInfo* info = GameContext::charInfo;
    // Without a stage or a hero there is no figure; hero_ stays null and the preview calls do
    // nothing.
    if (grpStage_ && info) {
        auto data = ResourceManager::instance().getSkeletonData(info->getAvatarName(), -1, 0);
        if (HeroSpriter* figure =
                HeroSpriter::createWithData(std::move(data), physics::combat::playerScale)) {
            figure->setName("HeroSpriter");
            figure->setPosition(grpStage_->contentSize().width / 2, HERO_Y);
            grpStage_->addChild(figure);
            hero_ = figure;
        }
    }
    if (grpStage_) grpStage_->setLocalZOrder(Z_STAGE);
    // updateInfoPanel does not touch the skill slots, so their first icons and tags are set here.
    updateSkills();
}

// Skips a text the layout lacks, which spares the callers a test for each one.
void HeroSkillPanel::setText(eng::ui::Text* text, const std::string& value) {
    if (text) text->setString(value);
}

void HeroSkillPanel::showPrices(const eng::ValueMap& book, int level, bool top) {
    // A book not learned and a book at its top level have no next step to buy.
    if (top || level == 0) {
        setText(txtGold_, "-");
        setText(txtDiamond_, "-");
        return;
    }
    const int costId = book.at("levelUpCost").asInt();
    // A free book says so; it must not keep the prices of the book shown
    // before it.
    if (costId == 0) {
        setText(txtGold_, "0");
        setText(txtDiamond_, "0");
        return;
    }
    const eng::ValueMap& cost =
        TemplateReader::getInstance()->getTemplateById(kCostTable, std::to_string(costId));
    if (cost.empty()) {
        ENG_LOGW(kTag, "book %d: no price row %d", book.at("id").asInt(), costId);
        setText(txtGold_, "-");
        setText(txtDiamond_, "-");
        return;
    }
    // The columns are named after the present level: at level 3 the prices come from "gold3" and
    // "diamond3", the cost of going to level 4.
    const std::string lv = std::to_string(level);
    setText(txtGold_, std::to_string(cost.at("gold" + lv).asInt64()));
    setText(txtDiamond_, std::to_string(cost.at("diamond" + lv).asInt64()));
}

// Redraws the whole detail page from selectedBook_ and the hero's state. With preview set the
// figure is also given the skill to act out.
void HeroSkillPanel::updateInfoPanel(bool preview) {
    const CharInfo* hero = GameContext::charInfo;
    const eng::ValueMap& book = bookRow(selectedBook_);
    // Derived first, because the lines below and the later taps on the buttons and slots all work
    // on currentSkill_.
    currentSkill_ = book.at("skill1").asInt();
    const int level = heroSkillLevel(currentSkill_);
    const SkillData* skill = ResourceManager::instance().getSkillData(currentSkill_);

    setText(txtName_, book.at("name").asString());
    // A missing skill and a cost below 1 both read "-".
    setText(txtSp_, skill && skill->conSp >= 1 ? std::to_string(skill->conSp) : "-");
    std::vector<std::string> lines;
    strsplit(book.at("dec").asString(), '|', lines);
    // Every text is written, also those without a piece: two pieces fill the first two and clear
    // the third, so no line of the previous book stays behind.
    for (size_t i = 0; i < descTexts_.size(); ++i)
        setText(descTexts_[i], i < lines.size() ? lines[i] : "");

    // Type 1 is the kind that can be put into a slot; any other gets neither the equip button nor
    // the top-level mark.
    const bool active = skill && skill->type == 1;
    if (!skill) {
        setText(txtDesc_, "");
    } else if (active) {
        // A skill not learned yet reads what learning it gives (level 1).
        const int shown = std::max(level, 1);
        // The values are computed for the shown level and put into the description by name. The
        // percentage is a factor times 100, so 1.5 reads as 150.
        const std::map<std::string, std::string> values = {
            {"attack", std::to_string(Skill::getAttack(*skill, shown))},
            {"attackPct", to_string(Skill::getAttackPct(*skill, shown) * 100.0f) + "%"}};
        setText(txtDesc_, replace(skill->desc, values));
    } else {
        setText(txtDesc_, skill->desc);
    }

    // Tested with >=, so a level above levelMax also counts as the top and offers no upgrade.
    const bool top = level >= book.at("levelMax").asInt();
    if (txtTop_) txtTop_->setVisible(active && top);
    showPrices(book, level, top);

    const bool learned = level > 0;
    if (btnUpgrade_) btnUpgrade_->setVisible(learned && !top);
    if (btnEquip_) btnEquip_->setVisible(active);
    if (learned) {
        setText(txtLevel_, std::to_string(level));
        if (btnEquip_ && active) {
            const bool equipped = hero && hero->getSkillEquipIdx(currentSkill_) >= 0;
            btnEquip_->loadTextureNormal(equipped ? kUnequipPicture : kEquipPicture,
                                         eng::ui::ResType::Frame);
            // Undoes the touch lock that an unlearned book shown earlier has put on this same
            // button.
            btnEquip_->setTouchEnabled(true);
        }
    } else {
        setText(txtLevel_, "-");
        if (btnEquip_ && active) {
            btnEquip_->loadTextureNormal(kUnlearnedPicture, eng::ui::ResType::Frame);
            // For a book not learned the button is just a label, so it takes no touches.
            btnEquip_->setTouchEnabled(false);
        }
    }
    // Needed after an upgrade too, although the books stay the same: the cells redraw with the new
    // level.
    updateSkillBooks();
    if (preview) showPlayerSkill();
}

void HeroSkillPanel::updateSkills() {
    const CharInfo* hero = GameContext::charInfo;
    for (size_t index = 0; index < skillSlots_.size(); ++index) {
        eng::ui::Widget* slot = skillSlots_[index];
        if (!slot) continue;
        auto* icon = dynamic_cast<eng::Sprite*>(slot->getChildByName(ICON_NAME));
        // The icon is made on the first pass and found by name afterwards, so repeated calls do
        // not stack sprites.
        if (!icon) {
            icon = eng::Sprite::create();
            if (!icon) continue;
            icon->setPosition(slot->contentSize().width / 2, slot->contentSize().height / 2);
            slot->addChild(icon, 1, ICON_NAME);
            // No shown id is negative, so -1 makes the test below fail to match and the first pass
            // set a picture, even for an empty slot.
            icon->setTag(-1);
        }
        const int id = hero ? hero->getEquipSkillId(static_cast<int>(index)) : 0;
        const int shown = std::max(id, 0);
        // The icon's tag remembers the skill it was drawn for, so the frame is set again just when
        // the skill changes.
        if (icon->tag() != shown) {
            const SkillData* skill =
                id > 0 ? ResourceManager::instance().getSkillData(id) : nullptr;
            icon->setSpriteFrame(skill && !skill->icon.empty() ? skill->icon : DEFAULT_ICON);
            icon->setTag(shown);
        }
        // The slot's own tag carries the equipped skill id: changeSkill reads it to open the book,
        // and showChangeSkill to tell occupied slots from empty ones.
        slot->setTag(id);
        // Empty slots stay hidden until the chooser shows them as targets.
        slot->setVisible(id > 0);
    }
}

void HeroSkillPanel::updateSkillBooks() {
    const int k = getBookIndex(selectedBook_);
    const int count = static_cast<int>(bookIds_.size());
    for (int j = 0; j < 3; ++j) {
        SkillBookItemUI* cell = neighbours_[static_cast<size_t>(j)];
        if (!cell) continue;
        // A slide still running would go on moving and fading the cell after it is put back below.
        cell->stopAllActions();
        int book = 0;
        if (j == 1) {
            book = selectedBook_;
        } else if (k >= 0) {
            // A book opened from a slot but not in the list has no
            // neighbours.
            const int at = k + j - 1;
            // The places are k - 1, k and k + 1. With 5 books, k = 0 gives -1 on the left and k =
            // 4 gives 5 on the right; both are out of range and leave that side empty.
            if (at >= 0 && at < count) book = bookIds_[static_cast<size_t>(at)];
        }
        const eng::ValueMap& row = bookRow(book);
        if (book == 0 || row.empty()) {
            cell->resetView();
            continue;
        }
        // Place, scale and opacity are all restored, since a slide leaves the cells shifted and
        // the untapped ones faded out.
        cell->setPosition(0, 0);
        cell->updateData(&row, heroSkillLevel(row.at("skill1").asInt()));
        cell->setScale(j == 1 ? 1.0f : SIDE_SCALE);
        cell->setOpacity(j == 1 ? 255 : SIDE_OPACITY);
    }
}

void HeroSkillPanel::selectBook(eng::Ref* sender, int index) {
    auto* tapped = dynamic_cast<SkillBookItemUI*>(sender);
    if (!tapped || !tapped->isVisible() || tapped->bookId() == 0 ||
        tapped->bookId() == selectedBook_)
        return;
    // One slide at a time: the strip is moving.
    if (sliding_) return;
    sliding_ = true;
    Audio::playEffect("BtnClick");
    // The strip moves against the tapped side. With a step of 150 a tap on the right book (index
    // 2) moves all by -150 and one on the left (index 0) by +150, so the tapped book lands in the
    // middle.
    const eng::Vec2 target(static_cast<float>((1 - index) * bookStep_), 0);
    for (SkillBookItemUI* cell : neighbours_) {
        if (!cell) continue;
        // The tapped book grows to full size on its way to the middle, while the other two shrink
        // and fade.
        const bool mine = cell == tapped;
        cell->runAction(
            eng::Spawn::create(eng::MoveTo::create(SLIDE_TIME, target),
                               eng::ScaleTo::create(SLIDE_TIME, mine ? 1.0f : SIDE_SCALE)));
        if (!mine) cell->runAction(eng::FadeOut::create(SLIDE_TIME));
    }
    const int book = tapped->bookId();
    // Runs on the panel and not on a cell: updateSkillBooks stops the cells' actions, and losing
    // the callback would leave sliding_ set and block later taps.
    runAction(eng::Sequence::create(eng::DelayTime::create(SLIDE_TIME),
                                    eng::CallFunc::create([this, book] {
                                        sliding_ = false;
                                        selectedBook_ = book;
                                        // Puts the cells back at rest with the new selection. The
                                        // middle cell then shows the book that has just slid
                                        // there, so the strip appears to stay where it stopped.
                                        updateInfoPanel(true);
                                    })));
}

bool HeroSkillPanel::isChoosing() const {
    return chooser_ && chooser_->isVisible();
}

void HeroSkillPanel::showChangeSkill(bool show) {
    eng::ui::Widget* first = skillSlots_[0];
    eng::Node* parent = first ? first->parent() : nullptr;
    if (!parent) return;
    // Built on the first showing and merely hidden afterwards, so isChoosing tests both existence
    // and visibility.
    if (!chooser_ && show) {
        const eng::Size& size = VisibleRect::getLayerSize();
        auto* layout = eng::ui::Panel::create();
        if (layout) {
            layout->setName("SkillChooser");
            layout->setContentSize(size);
            if (auto* veil = eng::ColorLayer::create(eng::Color4B(0, 0, 0, CHOOSER_ALPHA),
                                                     size.width, size.height))
                layout->addChild(veil);
            layout->setTouchEnabled(true);
            layout->addClickEventListener([this](eng::Ref*) { showChangeSkill(false); });
            // One below the first slot, so that the slot stays above the veil and can still be
            // tapped.
            parent->addChild(layout, first->localZOrder() - 1);
            // The origin is converted into the parent's coordinates, so the veil covers the layer
            // wherever the parent stands.
            layout->setPosition(parent->convertToNodeSpace(VisibleRect::getLayerOrigin()));
            chooser_ = layout;
        }
    }
    if (chooser_) chooser_->setVisible(show);
    if (grpStage_) grpStage_->setLocalZOrder(show ? Z_STAGE_CHOOSING : Z_STAGE);

    // During a guide only the first slot (and the occupied ones) shows, and
    // no slot is marked.
    bool flag = show;
    const bool guiding = GuideManager::instance()->isRunning();
    for (size_t k = 0; k < skillSlots_.size(); ++k) {
        eng::ui::Widget* slot = skillSlots_[k];
        if (!slot) continue;
        // Outside a guide flag stays true and all three slots show with marks. In a guide it is
        // true for the first slot's visibility and turns false before its mark is handled. When
        // hiding, it is false from the start and just the occupied slots remain.
        slot->setVisible(flag || slot->tag() != 0);
        if (flag) flag = !guiding;
        eng::Node* slotParent = slot->parent();
        if (!slotParent) continue;
        const std::string name = MARK_NAME + std::to_string(k + 1);
        eng::Node* mark = slotParent->getChildByName(name);
        if (flag) {
            if (!mark) {
                skel::SkeletonNode* hand =
                    ResourceManager::instance().makeSkeletonAnimation("guide_hand", 0);
                if (!hand) continue;
                hand->setAnimation(0, "idle_2", true);
                const eng::Size& size = slot->contentSize();
                // The mark is a sibling of the slot, not its child, so the slot's position is
                // added to half its size.
                hand->setPosition(slot->position() + eng::Vec2(size.width / 2, size.height / 2));
                slotParent->addChild(hand, Z_MARK, name);
            } else {
                mark->setVisible(true);
                mark->resume();
            }
        } else if (mark) {
            mark->setVisible(false);
            // A hidden mark is paused as well, so its looping animation does not run unseen;
            // showing it again resumes it.
            mark->pause();
        }
    }
}

void HeroSkillPanel::changeSkill(eng::Ref* /*sender*/, int slot) {
    CharInfo* hero = GameContext::charInfo;
    if (isChoosing()) {
        Audio::playEffect("BtnClick");
        if (hero && hero->equipSkill(slot, currentSkill_)) {
            ENG_LOGI(kTag, "skill %d into slot %d", currentSkill_, slot);
            updateInfoPanel(true);
            // Has to run before the chooser closes: showChangeSkill(false) goes by the slot tags,
            // and a newly filled slot with its old tag of 0 would be hidden.
            updateSkills();
        }
        // Closes the chooser whether or not the skill went in; after a refusal nothing else is
        // redrawn.
        showChangeSkill(false);
        return;
    }
    eng::ui::Widget* holder = skillSlots_[static_cast<size_t>(slot)];
    const int id = holder ? holder->tag() : 0;
    // An empty slot, or one holding the skill already shown, has no other book to open.
    if (id <= 0 || id == currentSkill_) return;
    const int book = ResourceManager::instance().getBookIdBySkillId(id);
    if (book == 0) return;
    selectedBook_ = book;
    updateInfoPanel(true);
}

void HeroSkillPanel::showPlayerSkill() {
    if (!hero_) return;
    const SkillData* skill = ResourceManager::instance().getSkillData(currentSkill_);
    const SkillData* playing = hero_->skill();
    // Going from one skill of a type above 1 to another leaves the figure as it is instead of
    // starting it again. A type 1 skill is passed on each time.
    if (skill && skill->type > 1 && playing && playing->type > 1) return;
    hero_->playHeroSkillAnimation(skill, physics::combat::playerScale);
}

void HeroSkillPanel::backHandler(eng::Ref* sender, int type) {
    if (!GameContext::isTouchEventEnd(type)) return;
    if (subPanel_ == SUB_LIST) {
        Audio::playEffect("BtnClose");
        backToMain();
    } else if (isChoosing()) {
        showChangeSkill(false);
    } else {
        switchSubPanel(sender, SUB_LIST);
    }
}

}  // namespace zib
