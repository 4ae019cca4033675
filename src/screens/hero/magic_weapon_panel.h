#pragma once
// Panel 38: the magic-weapon screen ("Elves.ExportJson" in the common frame).
// Tab 0 shows every weapon of "MagicWeapenData" in a three-entry carousel
// with the middle weapon's details and its actions: unlock from its pieces
// (the missing ones bought with cash), level up with the account's
// magic-weapon score, a colour break paid with four pets, and buying score
// with cash. Tab 1 ("SanCaiZhen.ExportJson") is the formation, which
// MagicWeaponFormation runs. Opened in the home town it pauses the battle
// until it goes. The screen writes nothing itself: the managers save each
// change they accept. Main thread only.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "gui/base_panel.h"
#include "screens/hero/magic_weapon_formation.h"

namespace eng {
class Sprite;
}  // namespace eng

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class MagicWeapon;
class MagicWeaponItemUI;

class MagicWeaponPanel : public BasePanel, public MagicWeaponTabHost {
public:
    static constexpr int kPanelId = 38;
    static constexpr const char* kName = "MagicWeaponPanel";
    static constexpr const char* LAYOUT = "Elves.ExportJson";
    static constexpr const char* FORMATION_LAYOUT = "SanCaiZhen.ExportJson";
    static constexpr const char* TABLE = "MagicWeapenData";
    enum Tab { TAB_DETAIL = 0, TAB_FORMATION = 1 };
    // Button states of the detail: what the middle weapon can do next.
    enum BtnState { BTN_NONE = 0, BTN_LEVEL_UP = 1, BTN_COLOR_UP = 2 };
    // updateItem's modes.
    enum ItemMode { ITEM_PLAIN = 0, ITEM_LEVEL_UP = 1, ITEM_COLOR_UP = 3, ITEM_UNLOCK = 4 };
    static constexpr float SLIDE_TIME = 0.25f;
    static constexpr float FADE_TIME = 0.3f;
    static constexpr float SLIDE_DONE = 0.35f;
    static constexpr float SLIDE_OVERSHOOT = 150;
    static constexpr float SIDE_SCALE = 0.6f;
    static constexpr int SIDE_OPACITY = 100;
    static constexpr float PIECE_GAP = 50;
    static constexpr float PIECE_FLIGHT = 0.4f;
    // Buying score: points per cash, the amounts offered, the slider step.
    static constexpr int SCORE_RATE = 100;
    static constexpr int SCORE_MIN = 1000;
    static constexpr int SCORE_MAX = 20000;
    static constexpr int SCORE_STEP = 5;
    static constexpr int REASON_SCORE = 125;
    static constexpr int TEXT_SCORE_BOUGHT = 515;
    static constexpr const char* SCORE_ICON = "Icon/taichuhuajing.png";
    static constexpr int GUIDE_FIRST_WEAPON = 2001;

    // Every weapon id of the table, ascending: filled by the first init that
    // finds it empty and kept for the process.
    static std::vector<int> itemIdList_;

    // Autoreleased; the parameter is not used.
    static MagicWeaponPanel* create(const std::string& param) {
        return createPanel<MagicWeaponPanel>(param);
    }
    MagicWeaponPanel();
    ~MagicWeaponPanel() override;

    bool init() override;
    void backHandler(eng::Ref* sender, int type) override;

    // ---- Tabs -----------------------------------------------------------------
    void switchTab(eng::Ref* sender, int tab);
    void updateSubPanel(int tab);
    void stopSpines();

    // ---- The detail tab -------------------------------------------------------
    void initListPanel(eng::ui::Widget* subPanel);
    void updateListPanel();
    void updateItems();
    // direction -1: the left entry comes to the middle; +1 the right one.
    void selectItem(eng::Ref* sender, int direction);
    void updateItem(int mode);
    void updateBtnsState(int state);
    void updateItemNum();

    // ---- Actions --------------------------------------------------------------
    void magicWeaponLevelUp(eng::Ref* sender, int count);
    void magicWeaponColorUp(eng::Ref* sender, int mode);
    void showColorBreakPop(bool show);
    void exchangeItem(eng::Ref* sender);
    void unLockItem(eng::Ref* sender);
    void unLockItemReal();

    // The weapon's figure in the holder under the name "icon": the one there
    // is reused (its actions stopped, its skeleton running again, its trail
    // in the colour, facing right), or a new one is made. At the holder's
    // centre in both cases; null when the skeleton cannot be had.
    static ElvesSprite* getSprite(eng::ui::Widget* holder, const std::string& skeleton, int colour,
                                  float scale, bool& created);

    // ---- MagicWeaponTabHost -----------------------------------------------------
    bool isBusy() const override { return busy_; }
    void setBusy(bool busy) override { busy_ = busy; }
    void setChanged() override { changed_ = true; }
    const std::vector<int>& weaponIds() const override { return itemIdList_; }
    ElvesSprite* weaponFigure(eng::ui::Widget* holder, const std::string& skeleton, int colour,
                              float scale, bool& created) override {
        return getSprite(holder, skeleton, colour, scale, created);
    }

    // ---- For observers ----------------------------------------------------------
    int currentTab() const { return tab_; }
    int index() const { return index_; }
    bool isChanged() const { return changed_; }
    bool pausedBattle() const { return battlePaused_; }
    // The weapon id in the middle; 0 without weapons.
    int currentId() const;
    MagicWeapon* currentWeapon() const { return weapon_; }
    MagicWeaponItemUI* entry(int i) const;
    eng::ui::Widget* subPanel(int tab) const;
    eng::ui::Widget* colorBreakPop() const { return pop_; }
    const std::vector<eng::Sprite*>& pieceSprites() const { return pieces_; }
    eng::Vec2 pieceBase() const { return pieceBase_; }
    MagicWeaponFormation& formation() { return *formation_; }

private:
    eng::ui::Text* text(const std::string& name) const;
    // The button state of the middle weapon.
    int btnState() const;

    bool changed_ = false;
    int tab_ = TAB_DETAIL;
    std::array<bool, 2> built_{false, false};
    std::array<eng::ui::Widget*, 2> subPanels_{nullptr, nullptr};
    // The old and new texts of the pop-up's pairs 1..5, at [2(k-1)], [2(k-1)+1].
    std::vector<eng::ui::Text*> popTexts_;
    std::array<eng::ui::Widget*, 2> popHolders_{nullptr, nullptr};
    bool battlePaused_ = false;
    bool busy_ = false;
    int index_ = 0;
    MagicWeapon* weapon_ = nullptr;  // held by the manager
    std::map<int, std::array<eng::Vec2, 3>> slideTargets_;
    std::vector<MagicWeaponItemUI*> entries_;  // children of their holders
    // GrpLevelUp, GrpColorUp, GrpColorWait, GrpColorComplete, GrpProp,
    // GrpUnlock, BtnUnlock, ImgItemBase.
    std::array<eng::ui::Widget*, 8> groups_{};
    std::map<std::string, eng::ui::Text*> texts_;
    std::vector<eng::Sprite*> pieces_;  // children of "GrpUnlock"
    bool pieceBaseSet_ = false;
    eng::Vec2 pieceBase_;
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* pop_ = nullptr;
    eng::ui::Widget* entryTemplate_ = nullptr;
    std::unique_ptr<MagicWeaponFormation> formation_;
    // False once the screen is gone: answers that come later (a purchase
    // question, the exchange) then leave the screen alone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zib
