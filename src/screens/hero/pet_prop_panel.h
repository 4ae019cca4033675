#pragma once
// Panel 3: the pet list screen ("PetList.ExportJson" in the common frame).
// Every owned pet is a row (PetPropItem, a clone of "PetGuiShen.ExportJson",
// 82 apart), strongest first; the selected pet's detail shows its figure,
// level, properties, growth, talents and the price of its next level. From
// here a pet is levelled up ("Btnupgrade"), taken apart into pet soul (the
// selected row's "BtnDecompose"), its talent kinds explained (PetTalentTips)
// and pet soul bought ("BtnGhost"). The rules are PetMgr's; the screen shows
// what it answers. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/widget.h"
#include "gui/base_panel.h"

namespace eng {
class CustomListener;
class Sprite;
namespace ui {
class Image;
class ScrollPane;
class Text;
}  // namespace ui
}  // namespace eng

namespace zib {

struct PetSlot;
class BaseSprite;

// One pet's row: its name in its colour, its combat power, its icon and its
// state mark; the decompose button shows on the selected row only.
class PetPropItem : public eng::ui::Widget {
public:
    using SelectCallback = std::function<void(int petId)>;
    static constexpr const char* LAYOUT = "PetGuiShen.ExportJson";
    static constexpr const char* LEVEL_UP_EVENT = "Pet_Level_Up_Update";
    static constexpr const char* LIST_EVENT = "Pet_List_Update";
    // Language texts of the decomposition: the question ({num} souls), then
    // the refusals: on an expedition, in the formation, the only pet, a pet
    // that may never be taken apart.
    static constexpr int TEXT_DECOMPOSE = 518;
    static constexpr int TEXT_ON_EXPEDITION = 519;
    static constexpr int TEXT_IN_FORMATION = 520;
    static constexpr int TEXT_ONLY_PET = 522;
    static constexpr int TEXT_KEPT_PET = 607;

    // Adopts the cloned row. Autoreleased; null without a row.
    static PetPropItem* create(eng::ui::Widget* row);
    bool init(eng::ui::Widget* row);
    ~PetPropItem() override;

    // Binds the row to a pet; a row without a callback does not select.
    void setPet(PetSlot* pet, SelectCallback callback);
    // The texts, the state mark and the icon of the bound pet.
    void updateData();
    void setSelected(bool selected);
    // The selected row's "BtnDecompose": the refusals in their order, then
    // the question; a yes takes the pet apart and the list is rebuilt.
    void decompose();

    int petId() const { return petId_; }
    eng::ui::Widget* row() const { return row_; }

private:
    PetSlot* pet() const;

    // The pet is found again by id: a row may outlive the pet it showed.
    int petId_ = 0;
    bool bound_ = false;
    eng::ui::Widget* row_ = nullptr;
    eng::ui::Text* capNum_ = nullptr;
    eng::Sprite* selectMark_ = nullptr;
    eng::CustomListener* levelUpListener_ = nullptr;
    eng::ui::Image* stateMark_ = nullptr;
    eng::ui::Widget* decomposeButton_ = nullptr;
    eng::Sprite* icon_ = nullptr;
};

// What a talent kind does ("PetAbilityTips.ExportJson" over the whole
// screen); any touch hides it.
class PetTalentTips : public eng::ui::Widget {
public:
    static constexpr const char* LAYOUT = "PetAbilityTips.ExportJson";
    // Language texts: kind k's name is 81 + k, its description 85 + k.
    static constexpr int TEXT_NAME = 81;
    static constexpr int TEXT_DES = 85;

    static PetTalentTips* create();
    bool init() override;
    ~PetTalentTips() override;
    void setData(int kind);

private:
    eng::ui::Widget* root_ = nullptr;
};

class PetPropPanel : public BasePanel {
public:
    static constexpr int kPanelId = 3;
    static constexpr const char* kName = "PetPropPanel";
    static constexpr const char* LAYOUT = "PetList.ExportJson";
    static constexpr float ROW_PITCH = 82;
    static constexpr int TALENT_KINDS = 4;
    // Language texts: the level at the cap, the warning of a nearly full
    // pet house (shown from 40 pets on).
    static constexpr int TEXT_TOP_LEVEL = 200;
    static constexpr int TEXT_MANY_PETS = 521;
    static constexpr int MANY_PETS = 40;

    // Autoreleased; null when init fails.
    static PetPropPanel* create(const std::string& param) {
        return createPanel<PetPropPanel>(param);
    }
    bool init() override;
    ~PetPropPanel() override;

    // Rebuilds the rows, strongest first, and selects the first.
    void updatePetList(bool jumpToTop);
    // Shows the pet's detail and marks its row.
    void setCurPet(int petId);
    void selectPetCallBack(int petId) { setCurPet(petId); }
    // After a pet-soul purchase: the cost line again.
    void updateSoulCB() { setCurPet(curPetId_); }
    void changeVisibleTips(int kind);
    void updatePetNum();
    // "Btnupgrade".
    void levelUp();
    // "BtnGhost".
    void openSoulShop();

    int curPetId() const { return curPetId_; }
    const std::vector<PetPropItem*>& rows() const { return rows_; }
    PetTalentTips* talentTips() const { return tips_; }

    PetPropPanel() { panelId_ = kPanelId; }

private:
    eng::ui::Widget* root_ = nullptr;
    eng::ui::ScrollPane* list_ = nullptr;
    eng::ui::Widget* rowTemplate_ = nullptr;
    eng::ui::Widget* grpPet_ = nullptr;
    eng::ui::Text* levelText_ = nullptr;
    eng::ui::Text* nameText_ = nullptr;
    eng::ui::Text* numText_ = nullptr;
    PetTalentTips* tips_ = nullptr;
    BaseSprite* figure_ = nullptr;
    eng::CustomListener* listListener_ = nullptr;
    int curPetId_ = 0;
    // The rows on the list, each held while it is listed.
    std::vector<PetPropItem*> rows_;
};

}  // namespace zib
