#pragma once
// Panel 17: the equipment workshop. Three tabs over "MountSetLayer.ExportJson"
// (and "Gem.ExportJson" for the third):
//  - strengthen: the six worn positions; the selected one's level, its cost
//    and what its properties are now and after one more level;
//  - mount: every equipment, worn first; the selected one's five sockets
//    (locked past its own count) and the property sum with its gems; an
//    empty socket opens the list of fitting gems (DiamondSetPanel), a full
//    one the gem's tips (take it off, or swallow with it);
//  - swallow: every gem, socketed ones first; the selected gem eats the gems
//    put into its twelve feed places (picked through GemSwallowSelectPanel
//    or filled smallest first), 100 gold a point of experience.
// The rules (money, bags, saving) are EquipPropMgr's; the screen shows the
// state and asks. Each tab looks its widgets up on its first showing. Main
// thread only.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "gui/base_panel.h"
#include "gui/pop_panel.h"
#include "gui/slot_list_view.h"
#include "items/slot.h"

namespace eng::ui {
class Bar;
class Button;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class SlotUI;

// The screen's tabs.
enum EnumEquipPanelTabs {
    EQUIP_TAB_STRENGTHEN = 0,
    EQUIP_TAB_MOUNT = 1,
    EQUIP_TAB_SWALLOW = 2,
};

class EquipStrengthenPanel : public BasePanel {
public:
    static constexpr int kPanelId = 17;
    static constexpr const char* kName = "EquipStrengthenPanel";
    static constexpr const char* LAYOUT = "MountSetLayer.ExportJson";
    static constexpr const char* GEM_LAYOUT = "Gem.ExportJson";
    static constexpr int TABS = 3;
    static constexpr int WORN = 6;
    static constexpr int SOCKETS = 5;
    static constexpr int FEEDS = 12;
    // Gold a point of fed experience costs.
    static constexpr int GOLD_PER_EXP = 100;
    // Language texts of the screen.
    static constexpr int TEXT_NO_FEED = 35;
    static constexpr int TEXT_FEEDS_FULL = 36;
    static constexpr int TEXT_GEM_TOP = 39;
    static constexpr int TEXT_COST_CASH = 108;
    static constexpr int TEXT_COST_GOLD = 109;
    static constexpr int TEXT_GEM_SET = 124;
    static constexpr int TEXT_FEED_ENOUGH = 508;
    // The tag of the cell a holder shows.
    static constexpr int CELL_TAG = 1;

    // Autoreleased; the parameter "1".."3" opens on tab 1..3 (the tab plus
    // one); anything else opens on the strengthen tab.
    static EquipStrengthenPanel* create(const std::string& param) {
        return createPanel<EquipStrengthenPanel>(param);
    }
    ~EquipStrengthenPanel() override;

    bool init() override;
    void initSwitchTabs();
    void initEvent() {}
    // Switches to the tab (by code) selecting the slot there, if it shows it.
    void showTab(int tab, Slot* slot);
    // A tap on a tab button (sender set; the current tab does nothing) or a
    // switch by code (null: the tab is refreshed even when current).
    void switchTab(eng::Ref* sender, int tab);
    void updateTab(int tab, bool fresh);
    void showStartMovie();
    // Writes the bags, the worn equipment and the bar, then closes.
    void backToMain() override;

    // --- Strengthen ------------------------------------------------------
    void initStrength(eng::ui::Widget* layout);
    void updateStrength();
    void stSelectEquip(SlotUI* cell);
    void stUpdateEquip();
    void stStrengthEquip(eng::Ref* sender);

    // --- Mount -----------------------------------------------------------
    void initMountset(eng::ui::Widget* layout);
    void updateMountset();
    void mountSetUpdateEquipList(bool selectFirst);
    void mountSetEquip(SlotUI* cell);
    void mountSetUpdateEquip();
    void mountGemHandle(eng::Ref* sender, int index);
    void mountSetOpenGemPanel(DiamondSlot* socket);

    // --- Swallow ---------------------------------------------------------
    void initSwallow(eng::ui::Widget* layout);
    void updateSwallow(bool fresh);
    void swSelectGem(SlotUI* cell);
    void swUpdateGemInfo();
    // Redraws the feed cell of a place (all twelve for -1) and the totals;
    // clearAll empties every place first.
    void swUpdateSelectedSlots(int position, bool clearAll);
    // "BtnGem0": the pick pop-up; "BtnGem1": fills the free places with the
    // smallest fitting gems; a place's tap frees it; "BtnTunShi" swallows.
    void swPickGems();
    void swAutoFill();
    void swFreePosition(int position);
    void swSwallow();
    // Gems into the free places in place order (what the pick pop-up's
    // confirmed close does), then the redraw.
    void fillFeeds(const std::vector<Slot*>& gems);

    int currentTab() const { return tab_; }
    eng::ui::Widget* tabLayout(int tab) const;
    // The selected cells of the three tabs (null for none).
    SlotUI* strengthCell() const { return stCell_; }
    SlotUI* mountCell() const { return mountCell_; }
    SlotUI* gemCell() const { return swCell_; }
    DiamondItem* selectedGem() const { return swGem_; }
    SlotListView* equipList() const { return equipList_.get(); }
    SlotListView* gemList() const { return gemList_.get(); }
    // The gem in a feed place, or null.
    Slot* feed(int position) const;
    int freeFeeds() const;

    EquipStrengthenPanel();

private:
    // Whether the feed may grow: a gem selected, not at its top, a place free
    // (prompts 39 and 36).
    bool canAddFeed() const;
    int64_t fedExp() const;

    int tab_ = EQUIP_TAB_STRENGTHEN;
    bool closing_ = false;
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* grpCenter_ = nullptr;
    std::array<eng::RefPtr<eng::ui::Widget>, TABS> tabLayouts_{};
    std::array<bool, TABS> tabInited_{};
    std::array<eng::ui::Widget*, TABS> slideIn_{};
    std::array<eng::ui::Button*, TABS> tabButtons_{};
    // The slot the next tab refresh selects; cleared after each switch.
    eng::RefPtr<Slot> requested_;

    // Strengthen.
    std::array<eng::ui::Widget*, WORN + 1> stHolders_{};
    eng::ui::Text* stName_ = nullptr;
    eng::ui::Text* stType_ = nullptr;
    eng::ui::Text* stLevel_ = nullptr;
    eng::ui::Text* stNext_ = nullptr;
    eng::ui::Text* stCostLabel_ = nullptr;
    eng::ui::Text* stCost_ = nullptr;
    std::array<std::array<eng::ui::Text*, 3>, 2> stRows_{};
    SlotUI* stCell_ = nullptr;  // a child of a worn holder

    // Mount.
    std::array<eng::ui::Text*, 4> mtNames_{};
    std::array<eng::ui::Text*, 4> mtValues_{};
    std::array<eng::ui::Widget*, SOCKETS> mtLocks_{};
    std::array<eng::ui::Widget*, SOCKETS> mtSockets_{};
    eng::ui::Widget* mtEquipHolder_ = nullptr;
    eng::RefPtr<SlotListView> equipList_;
    SlotUI* mountCell_ = nullptr;  // a cell of the equipment list

    // Swallow.
    std::array<eng::RefPtr<Slot>, FEEDS> feeds_{};
    std::array<SlotUI*, FEEDS> feedCells_{};
    eng::RefPtr<SlotListView> gemList_;
    SlotUI* swCell_ = nullptr;      // a cell of the gem list
    DiamondItem* swGem_ = nullptr;  // the selected cell's gem
    int levelCap_ = 0;
    eng::ui::Text* swName_ = nullptr;
    eng::ui::Text* swExp_ = nullptr;
    eng::ui::Text* swMoney_ = nullptr;
    eng::ui::Bar* swBar_ = nullptr;
    eng::ui::Widget* swGemHolder_ = nullptr;
    std::array<eng::ui::Widget*, 2> swHeaders_{};
    eng::ui::Text* swNow_ = nullptr;
    eng::ui::Text* swNext_ = nullptr;
};

// The gems of the gem bag that fit an empty socket, best first; "BtnSell"
// sets the chosen one. Closes confirmed after a mount, cancelled on a tap
// beside it.
class DiamondSetPanel : public PopPanel {
public:
    static constexpr const char* LAYOUT = "BesetLayer.ExportJson";

    static DiamondSetPanel* create() { return createPop<DiamondSetPanel>(); }
    ~DiamondSetPanel() override;

    void initUI() override;
    void setSocket(DiamondSlot* socket);
    void updatePanel() override;
    void updateDiamondList();
    void selectDiamond(SlotUI* cell);
    void updateBtns();
    void diamondHandle(eng::Ref* sender);

    SlotListView* list() const { return list_.get(); }
    SlotUI* selected() const { return selected_; }
    eng::ui::Widget* mountButton() const { return mountButton_; }

private:
    eng::RefPtr<DiamondSlot> socket_;
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* mountButton_ = nullptr;
    eng::RefPtr<SlotListView> list_;
    SlotUI* selected_ = nullptr;
};

// The bag gems of the swallower's type, largest first, to pick for its feed
// places; "BtnSell" confirms the picks (closing confirmed), a tap beside it
// drops them.
class GemSwallowSelectPanel : public PopPanel {
public:
    static constexpr const char* LAYOUT = "BesetLayer.ExportJson";

    static GemSwallowSelectPanel* create() { return createPop<GemSwallowSelectPanel>(); }
    ~GemSwallowSelectPanel() override;

    void initUI() override;
    // The swallower: room = the experience it can still take.
    void setSwallower(Slot* slot);
    // The feed places as they stand: taken ones count their experience and
    // are not listed, empty ones are the picks allowed.
    void setFilterList(const std::vector<Slot*>& feeds);
    void updatePanel() override;
    void updateDiamondList();
    void selectDiamond(SlotUI* cell);
    void confirm();
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    const std::vector<Slot*>& picked() const { return picked_.raw(); }
    int64_t expSum() const { return expSum_; }
    SlotListView* list() const { return list_.get(); }

private:
    int freeCount_ = 0;
    eng::RefPtr<Slot> swallower_;
    eng::RefPtr<SlotListView> list_;
    std::set<Slot*> chosen_;
    eng::RefVector<Slot> picked_;
    int64_t expSum_ = 0;
    int64_t room_ = 0;
};

}  // namespace zib
