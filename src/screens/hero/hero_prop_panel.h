#pragma once
// Panel 1: the hero screen. The hero's figure and the six worn cells on the
// left; on the right the attributes with the four points to hand out, the
// equipment bag with a quick decompose, or the magic items, whose tab turns
// the left cells into the four magic-bar cells that reorder by dragging.
// Tapping a cell opens its item tips. While open it is
// GameContext::heroPropPanel. Main thread only.
#include <array>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "gui/base_panel.h"

namespace eng {
class Touch;
}  // namespace eng

namespace eng::ui {
class Bar;
class Button;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class HeroSpriter;
class Slot;
class SlotListView;
class SlotUI;

class HeroPropPanel : public BasePanel {
public:
    static constexpr int kPanelId = 1;
    static constexpr const char* kName = "HeroPropPanel";
    static constexpr const char* LAYOUT = "HeroPropUILayer.ExportJson";

    enum EnumPropPanelTabs { TAB_PROP = 0, TAB_EQUIP = 1, TAB_ITEM = 2 };
    // The magic-item tab opens once this level is passed.
    static constexpr int ITEM_TAB_LEVEL = 1003;
    // The hold-repeat of the point buttons.
    static constexpr const char* REPEAT_KEY = "clickAddPoint";
    static constexpr float REPEAT_DELAY = 0.5f;
    static constexpr float REPEAT_INTERVAL = 0.07f;
    // The attribute keys in display order.
    static const std::array<const char*, 4> PROP_KEYS;
    // Name of a left cell's item cell in its group.
    static constexpr const char* CELL_NAME = "slotUI";

    // Autoreleased; the parameter is the tab to open on ("" the equipment).
    static HeroPropPanel* create(const std::string& param) {
        return createPanel<HeroPropPanel>(param);
    }
    ~HeroPropPanel() override;

    bool init() override;
    void initPropInfoGrp();
    void initEquipSlotGrp();
    void initSwitchTabs();
    void initMagicDrag();

    // A tap on a tab button (sender set) or a switch by code (null).
    void switchTab(eng::Ref* sender, int tab);
    void switchPage(int page) override;
    void updateTab(int tab, bool fresh);
    void updateData(bool refreshTab);
    void updatePropInfoGrp();
    void updateTabProp();
    void updateTabEquip(bool toTop);
    void updateTabMagicItem(bool toTop);
    void updateEquipSlotGrp();
    void showEquip();
    void showMagicItem();

    // A point button's touch: one step on began, then a step every 0.07 s
    // from 0.5 s until the finger lifts or leaves the button.
    void clickAddPoint(eng::ui::Widget* sender, int type, int key, int delta);
    // One step of a key: refused past the points left or below none added.
    void setAddPoint(int key, int delta);

    // The tips of a cell's slot; the first passes the slot's worn flag as
    // the tips' own-item flag, the second its negation.
    void openEquipTipsUI(SlotUI* cell);
    void openEquipTipsUI1(SlotUI* cell);
    void closeEquipTipsUI(Slot* slot);

    // The quick decompose (equipment tab) or sale (magic-item tab).
    void quickDecompose();

    // Slides out, writes the bags and closes.
    void backToMain() override;

    // A guide step's equipment first: the first bag equipment of the id
    // moves to the front of the list, which scrolls to the top and stays.
    void guideSort(int itemId);
    // The bag cell holding the id, in the battle scene's space; (-1, -1).
    eng::Vec2 getGuideRectByItemId(int itemId);
    void playHeroAnimation();
    void updateSwardView();

    int currentTab() const { return tab_; }
    SlotListView* bagList() const { return bagList_.get(); }
    HeroSpriter* heroSpriter() const { return hero_; }
    eng::Node* dragIcon() const { return dragIcon_; }
    eng::ui::Widget* cellGroup(int i) const { return cellGroups_[static_cast<size_t>(i)]; }
    // The magic-bar index under a point (groups 0, 1, 2, 5 on the item
    // tab), or -1.
    int hitMagicCell(eng::Vec2 world) const;

    HeroPropPanel();

private:
    void showStartMovie();
    void addHeroAnimation();
    void bindPointButton(eng::ui::Widget* button, int key, int delta);
    bool onDragBegan(eng::Touch* touch);
    void onDragMoved(eng::Touch* touch);
    void onDragEnded(eng::Touch* touch);

    int tab_ = TAB_EQUIP;
    bool closing_ = false;
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* grpCenter_ = nullptr;
    eng::ui::Widget* grpLeft_ = nullptr;
    eng::ui::Widget* grpRightProp_ = nullptr;
    eng::ui::Widget* grpRightEquip_ = nullptr;
    std::array<eng::ui::Widget*, 6> cellGroups_{};
    eng::ui::Text* powerText_ = nullptr;
    eng::ui::Text* levelText_ = nullptr;
    eng::ui::Text* pointsText_ = nullptr;
    eng::ui::Bar* expBar_ = nullptr;
    std::array<eng::ui::Text*, 4> baseTexts_{};
    std::array<eng::ui::Text*, 4> addTexts_{};
    eng::ui::Text* hpText_ = nullptr;
    eng::ui::Text* critText_ = nullptr;
    eng::ui::Text* attText_ = nullptr;
    eng::ui::Text* defText_ = nullptr;
    eng::ui::Text* listTitle_ = nullptr;
    eng::RefPtr<SlotListView> bagList_;
    std::array<eng::ui::Button*, 3> tabButtons_{};
    eng::ui::Widget* decomposeButton_ = nullptr;
    HeroSpriter* hero_ = nullptr;    // a child of the left group
    eng::Node* dragIcon_ = nullptr;  // a child of the panel while dragged
};

}  // namespace zib
