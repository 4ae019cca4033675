#pragma once
// Panel 2: the hero skill screen. Two sub-panels: the book list (books of
// "SkillBookData" in a grid of four per row, and a tab with a fixed page of
// the hero's moves) and a book's detail, where the player reads the skill,
// upgrades it for gold and diamonds, puts an active skill into one of three
// skill slots or takes it off, steps to the neighbouring books and watches
// the hero act the skill out. While open it is GameContext::heroSkillPanel.
// Main thread only.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/base/value.h"
#include "engine/ui/widget.h"
#include "gui/base_panel.h"

namespace eng::ui {
class Button;
class Image;
class ScrollPane;
class Text;
}  // namespace eng::ui

namespace zib {

class HeroSpriter;

// One book cell ("GrpBook.ExportJson"): the book's picture, its name and,
// with the show-number flag, "level/levelMax". A book not learned (level 0)
// is drawn grey.
class SkillBookItemUI : public eng::ui::Widget {
public:
    static constexpr const char* LAYOUT = "GrpBook.ExportJson";
    // The grey program of UI pictures.
    static constexpr int SHADER_GREY = 33;

    // Autoreleased. A null row gives a hidden cell without a book.
    static SkillBookItemUI* create(const eng::ValueMap* row, int level, bool showNum);
    // Null for a book without a row.
    static SkillBookItemUI* create(int bookId, int level, bool showNum);

    // A new row redraws the book, a new level its level; a null or empty
    // row hides the cell and forgets its book.
    void updateData(const eng::ValueMap* row, int level);
    void updateData(int bookId, int level);
    void updateView();
    void updateLv();
    void resetView();

    int bookId() const { return bookId_; }
    int skillId() const { return skillId_; }
    int level() const { return level_; }
    eng::ui::Image* picture() const { return imgBack_; }

    SkillBookItemUI() = default;

private:
    bool initCell(bool showNum);

    const eng::ValueMap* row_ = nullptr;
    int bookId_ = 0;
    int skillId_ = 0;
    int level_ = -1;
    bool showNum_ = false;
    eng::ui::Text* txtNum_ = nullptr;
    eng::ui::Text* txtName_ = nullptr;
    eng::ui::Image* imgBack_ = nullptr;
};

class HeroSkillPanel : public BasePanel {
public:
    static constexpr int kPanelId = 2;
    static constexpr const char* kName = "HeroSkillPanel";
    static constexpr const char* LAYOUT = "Skill.ExportJson";
    enum SubPanel { SUB_LIST = 0, SUB_DETAIL = 1 };
    enum ListTab { TAB_BOOKS = 0, TAB_MOVES = 1 };
    // Space between two columns of the book grid.
    static constexpr float CELL_GAP = 12;
    static constexpr int COLUMNS = 4;
    // The slide to a neighbouring book.
    static constexpr float SLIDE_TIME = 0.15f;
    static constexpr float SIDE_SCALE = 0.6f;
    static constexpr int SIDE_OPACITY = 100;
    // The slot chooser's veil.
    static constexpr int CHOOSER_ALPHA = 200;
    // Name of a skill slot's icon, and of the guide mark of slot k
    // ("lightc" + (k + 1)) beside the slots.
    static constexpr const char* ICON_NAME = "icon";
    static constexpr const char* MARK_NAME = "lightc";
    static constexpr const char* DEFAULT_ICON = "Input/skill_default.png";

    // The sorted ids of "SkillBookData", filled by the first list built and
    // kept for the life of the process.
    static std::vector<int> temlateBookIdList_;

    // Autoreleased; the parameter is not used.
    static HeroSkillPanel* create(const std::string& param) {
        return createPanel<HeroSkillPanel>(param);
    }
    ~HeroSkillPanel() override;

    bool init() override;

    // Shows sub-panel index (0 list, 1 detail) and hides the other; a tap
    // (sender set) on the shown one does nothing. Other indexes are refused.
    void switchSubPanel(eng::Ref* sender, int index);
    void updateSubPanel(int index);
    void initListPanel();
    void updateListPanel();
    void initInfoPanel();
    void updateInfoPanel(bool preview);
    void clickBookHandle(eng::Ref* sender, int bookId);
    void switchListSubTab(eng::Ref* sender, int tab);
    void showListSubPanel();
    int getBookIndex(int bookId) const;
    // Column "skill" + n of the book's row; 0 for a book without a row.
    static int getSkillIdByBookId(int bookId, int n);
    void updateBookItemUI(int bookId);
    void updateSkills();
    void updateSkillBooks();
    // A tap on a side book (index 0 or 2) slides the strip and selects it.
    void selectBook(eng::Ref* sender, int index);
    void showChangeSkill(bool show);
    // A skill slot's tap: equips into it while the chooser is shown, else
    // opens the book of the other skill it holds.
    void changeSkill(eng::Ref* sender, int slot);
    void showPlayerSkill();
    // On the list it closes; on the detail it hides the chooser, or goes
    // back to the list.
    void backHandler(eng::Ref* sender, int type) override;

    int currentSubPanel() const { return subPanel_; }
    int listTab() const { return listTab_; }
    int selectedBook() const { return selectedBook_; }
    int currentSkill() const { return currentSkill_; }
    const std::vector<int>& bookIds() const { return bookIds_; }
    SkillBookItemUI* bookItem(int bookId) const;
    SkillBookItemUI* neighbour(int j) const { return neighbours_[static_cast<size_t>(j)]; }
    eng::ui::Widget* skillSlot(int i) const { return skillSlots_[static_cast<size_t>(i)]; }
    eng::ui::Widget* chooser() const { return chooser_; }
    bool isChoosing() const;
    int bookStep() const { return bookStep_; }
    HeroSpriter* heroSpriter() const { return hero_; }
    eng::ui::Widget* subPanel(int i) const { return subPanels_[static_cast<size_t>(i)].get(); }

    HeroSkillPanel();

private:
    void setText(eng::ui::Text* text, const std::string& value);
    void showPrices(const eng::ValueMap& book, int level, bool top);

    eng::ui::Widget* root_ = nullptr;
    std::array<eng::RefPtr<eng::ui::Widget>, 2> subPanels_;
    std::array<bool, 2> built_{};
    int subPanel_ = SUB_LIST;
    int listTab_ = -1;
    int selectedBook_ = 0;
    int currentSkill_ = 0;
    bool sliding_ = false;
    std::vector<int> bookIds_;
    std::map<int, SkillBookItemUI*> bookItems_;
    eng::ui::ScrollPane* grpBook_ = nullptr;
    eng::ui::Widget* grpAct_ = nullptr;
    eng::ui::Button* btnBase1_ = nullptr;
    eng::ui::Button* btnBase_ = nullptr;
    std::array<eng::ui::Text*, 3> descTexts_{};
    std::array<SkillBookItemUI*, 3> neighbours_{};
    int bookStep_ = 0;
    std::array<eng::ui::Widget*, 3> skillSlots_{};
    eng::ui::Widget* chooser_ = nullptr;
    eng::ui::Widget* grpStage_ = nullptr;
    eng::ui::Text* txtName_ = nullptr;
    eng::ui::Text* txtLevel_ = nullptr;
    eng::ui::Text* txtTop_ = nullptr;
    eng::ui::Text* txtSp_ = nullptr;
    eng::ui::Text* txtGold_ = nullptr;
    eng::ui::Text* txtDiamond_ = nullptr;
    eng::ui::Text* txtDesc_ = nullptr;
    eng::ui::Button* btnEquip_ = nullptr;
    eng::ui::Button* btnUpgrade_ = nullptr;
    HeroSpriter* hero_ = nullptr;  // a child of "GrpStage"
};

}  // namespace zib
