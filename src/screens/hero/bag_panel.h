#pragma once
// Panel 15: the bag screen ("Bag.ExportJson"). Five tabs (equipment, bagua
// pieces, gems, magic items, other items) list their bag as a grid of cells;
// the selected cell's tips open embedded beside the grid, where the item is
// used or sold. The screen changes nothing itself: it refills its tab when
// the tips report a change. The open parameter is the tab (1-5; anything
// else opens tab 1). Main thread only.
#include <array>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "gui/base_panel.h"

namespace eng {
class Label;
}

namespace eng::ui {
class Button;
class Widget;
}  // namespace eng::ui

namespace zib {

class BaseTipsUI;
class Slot;
class SlotListView;
class SlotUI;

enum EnumBagPanelTab {
    BAG_TAB_EQUIP = 1,
    BAG_TAB_BAGUA = 2,
    BAG_TAB_DIAMOND = 3,
    BAG_TAB_ITEM = 4,
    BAG_TAB_OTHER = 5,
};

class BagPanel : public BasePanel {
public:
    static constexpr int kPanelId = 15;
    static constexpr const char* kName = "BagPanel";
    static constexpr const char* LAYOUT = "Bag.ExportJson";
    static constexpr int TABS = 5;
    static constexpr int TEXT_EMPTY_CELL = 385;

    // Autoreleased; null when init fails.
    static BagPanel* create(const std::string& param) { return createPanel<BagPanel>(param); }
    bool init() override;
    ~BagPanel() override;

    // A tap on a tab button (sender) or a switch without a click (null).
    void switchTab(eng::Ref* sender, int tab);
    void switchPage(int page) override;
    // Refills the list of the tab; select scrolls to the top and selects the
    // first cell afresh.
    void updateTab(bool select);
    void selectSlotUI(SlotUI* cell, bool force);

    int currentTab() const { return tab_; }
    SlotUI* selectedCell() const { return selected_; }
    BaseTipsUI* tips() const { return tips_; }
    SlotListView* itemList() const { return list_.get(); }
    eng::Label* emptyNote() const { return note_; }
    const eng::Vec2& tipsPosition() const { return tipsPos_; }

private:
    friend class BasePanel;
    BagPanel() { panelId_ = kPanelId; }

    void tipsReport(Slot* slot);
    // The tips go; their release waits for the frame's end, as a report
    // arrives from inside their own button.
    void dropTips();

    int tab_ = BAG_TAB_EQUIP;
    SlotUI* selected_ = nullptr;  // a cell of the list
    eng::RefPtr<SlotListView> list_;
    BaseTipsUI* tips_ = nullptr;  // a child while open
    eng::Vec2 tipsPos_;
    std::array<eng::ui::Button*, TABS> buttons_{};
    eng::ui::Widget* root_ = nullptr;
    eng::Label* note_ = nullptr;
};

}  // namespace zib
