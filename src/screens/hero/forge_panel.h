#pragma once
// Panel 7: the forge ("ForgePanel.ExportJson" in the common frame). It makes
// items from the recipes of "ForgeData": a result, up to three materials of
// the item bag with their counts, a gold cost and a pet ability, the sum of
// one talent of the pets standing in its four pet slots. The parameter fixes
// the mode:
//  - "1" gem engraving: categories 1-5, gems of "DiamondData", the ability
//    "petSpecialSkill1" of talent kind 2;
//  - "2" magic-item forging: categories 6 and 7, items of "MagicItemData",
//    the ability "petSpecialSkill2" of talent kind 1; each recipe is first
//    learned by spending its book ("skillLearn"), kept in "G_ForgeSkill".
// The list "ForgeList" holds the categories, one of them expanded with its
// recipes; the chooser "GrpPetChoose" slides in over the forge to put pets
// into the slots. Nothing of the pets is saved. Main thread only.
#include <array>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "gui/base_panel.h"
#include "gui/touch_swallower.h"

namespace eng {
class ColorLayer;
class Touch;
namespace ui {
class Button;
class ListPane;
class ScrollPane;
class Text;
class Widget;
}  // namespace ui
}  // namespace eng

namespace zib {

struct PetSlot;

// A text carried as a node's user object: a list item's key, a pet
// figure's pet id.
class ForgeKey : public eng::Ref {
public:
    static ForgeKey* create(const std::string& text);
    bool init(const std::string& text) {
        text_ = text;
        return true;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

class ForgePanel : public BasePanel {
public:
    static constexpr int kPanelId = 7;
    static constexpr const char* kName = "ForgePanel";
    static constexpr const char* LAYOUT = "ForgePanel.ExportJson";
    static constexpr const char* ROW_LAYOUT = "ForgePetChoosePanel.ExportJson";
    static constexpr const char* RECIPES = "ForgeData.plist";
    static constexpr const char* FONT = "STXINGKA.TTF";
    static constexpr int MODE_GEM = 1;
    static constexpr int MODE_MAGIC = 2;
    static constexpr int PET_SLOTS = 4;
    // The pet slots and their buttons among the children of "GrpForgeRight",
    // by fill position.
    static constexpr int SLOT_TAGS[PET_SLOTS] = {77109, 77112, 77110, 77111};
    static constexpr int BUTTON_TAGS[PET_SLOTS] = {81980, 81982, 81984, 81986};
    // A slot's pet figure and the figure's touch area.
    static constexpr int FIGURE_TAG = 100;
    static constexpr int FIGURE_TOUCH_TAG = 101;
    static constexpr float ROW_PITCH = 77;
    // Money reason of a forge's gold, and the achievements it feeds.
    static constexpr int GOLD_REASON = 1117;
    static constexpr int ACHIEVE_ENGRAVE = 14;
    static constexpr int ACHIEVE_FORGE = 15;
    // Language texts.
    static constexpr int TEXT_NO_MATERIAL = 71;
    static constexpr int TEXT_GEM_ABILITY = 72;
    static constexpr int TEXT_MAGIC_ABILITY = 73;
    static constexpr int TEXT_UNLEARNED = 74;
    static constexpr int TEXT_GEM_TALENT = 76;
    static constexpr int TEXT_MAGIC_TALENT = 77;
    static constexpr int TEXT_FORGED = 47;
    static constexpr int TEXT_LEARNED = 79;
    static constexpr int TEXT_NO_BOOK = 80;
    static constexpr int TEXT_BAG_FULL = 533;

    // Autoreleased; null (logged) for a parameter other than "1" or "2".
    static ForgePanel* create(const std::string& param) { return createPanel<ForgePanel>(param); }
    ForgePanel();
    ~ForgePanel() override;

    bool init() override;
    // Ignored while a forge is being completed.
    void backToMain() override;

    // ---- The recipe list --------------------------------------------------
    void initList();
    // Expands the category of that tag with its recipes.
    void addSubItem(eng::ui::ListPane* list, int tag);
    // Collapses the category of that tag; false when it is no category or
    // shows nothing under it.
    bool deleteSubItem(eng::ui::ListPane* list, int tag);
    // A tap on a list item (event 1, the end of a selection).
    void selectedItemEvent(eng::ui::ListPane* list, int event);
    // Shows the recipe of a list key ("2|id|learned").
    void updateView(const std::string& key);
    // The forge button.
    void onTouchBtn(eng::Ref* sender, int type);
    // Takes the materials and the gold, then gives the result or learns the
    // recipe (code 4 only).
    void effHandle(int track, int code);
    bool checkSkill(const std::string& id) const;
    // Adds the book id to "skillList" unless it is listed already.
    void addSkillToDB(const std::string& id);

    // ---- The assisting pets -----------------------------------------------
    void onTouchPetSlot(eng::Ref* sender, int type);
    void initPetList();
    void selectPet(eng::Ref* sender, int type, PetSlot* pet);
    // The figure of the pet in a slot, or null.
    eng::Node* isPetOn(const PetSlot* pet) const;
    bool setPetOn(PetSlot* pet);
    bool setPetOff(PetSlot* pet);
    void onTouchPetSprite(eng::Ref* sender, int type, PetSlot* pet);
    void refreshPetList(const PetSlot* pet);
    void refreshPetTalent();
    void closePetChoosePanel(eng::Ref* sender, int type);

    // ---- Read-outs for callers and tests ------------------------------------
    int mode() const { return mode_; }
    bool busy() const { return busy_; }
    int openCategoryTag() const { return openTag_; }
    int selectedRecipeTag() const { return selectedTag_; }
    const std::string& recipeKey() const { return recipeKey_; }
    int ability() const { return ability_; }
    int requiredAbility() const { return needAbility_; }
    int goldCost() const { return gold_; }
    bool learned() const { return learned_; }
    eng::ui::ListPane* list() const { return list_; }
    eng::ui::Widget* chooser() const { return chooser_; }
    eng::ui::ScrollPane* chooserList() const { return chooserList_; }
    eng::ColorLayer* mask() const { return mask_; }
    eng::ui::Button* forgeButton() const { return forgeButton_; }
    // The slot and the button of a fill position (0-3), by their tags.
    eng::ui::Widget* petSlot(int position) const;
    eng::ui::Widget* petButton(int position) const;
    // The list key of a list item, "" without one.
    static std::string keyOf(const eng::Node* item);
    // The pets listed in the chooser, in row order.
    const std::vector<int>& listedPets() const { return listed_; }

private:
    struct Recipe {
        int id = 0;
        bool inDB = false;
        int color = 0;
    };
    void setKey(eng::Node* item, const std::string& key);
    // The text of an indexed widget of the panel, looked up by name.
    eng::ui::Text* text(eng::Node* root, const std::string& name) const;
    void showAbility();
    eng::ui::Widget* childByTag(int tag) const;
    int fillPosition(const eng::Node* slot) const;
    void stretchTitle(eng::ui::Button* button);

    int mode_ = 0;
    int openTag_ = 0;
    int prevOpenTag_ = 0;
    int selectedTag_ = 0;
    int prevSelectedTag_ = 0;
    std::string recipeKey_;
    std::string recipeId_;
    int resultId_ = 0;
    std::array<int, 3> material_{};
    std::array<int, 3> need_{};
    std::array<int, 3> own_{};
    int needAbility_ = 0;
    int ability_ = 0;
    int gold_ = 0;
    bool learned_ = false;
    bool busy_ = false;
    std::vector<int> listed_;

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* center_ = nullptr;
    eng::ui::Widget* right_ = nullptr;
    eng::ui::Widget* diamondDes_ = nullptr;
    eng::ui::Widget* itemDes_ = nullptr;
    eng::ui::Widget* material_grp_ = nullptr;
    eng::ui::Widget* learn_ = nullptr;
    eng::ui::Widget* left_ = nullptr;
    eng::ui::Widget* chooser_ = nullptr;
    eng::ui::ScrollPane* chooserList_ = nullptr;
    eng::ui::ListPane* list_ = nullptr;
    eng::ui::Widget* resultHolder_ = nullptr;
    eng::ui::Text* itemName_ = nullptr;
    std::array<eng::ui::Text*, 2> propName_{};
    std::array<eng::ui::Text*, 2> propNum_{};
    eng::ui::Text* abilityLabel_ = nullptr;
    eng::ui::Text* abilityText_ = nullptr;
    std::array<eng::ui::Text*, 3> materialName_{};
    std::array<eng::ui::Text*, 3> materialNum_{};
    eng::ui::Button* forgeButton_ = nullptr;
    eng::ui::Text* goldText_ = nullptr;
    eng::ColorLayer* mask_ = nullptr;
    TouchSwallower maskSwallower_;
};

}  // namespace zib
