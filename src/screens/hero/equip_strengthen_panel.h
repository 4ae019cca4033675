#pragma once
// Panel 17: the equipment strengthening screen.
#include "engine/base/log.h"
#include "gui/empty_panel.h"

namespace zib {

class Slot;

// The screen's tabs.
enum EnumEquipPanelTabs {
    EQUIP_TAB_STRENGTHEN = 0,
    EQUIP_TAB_MOUNT = 1,
    EQUIP_TAB_SWALLOW = 2,
};

// not built yet: the equipment strengthening screen; opens as an empty panel.
class EquipStrengthenPanel : public EmptyPanel<EquipStrengthenPanel, 17> {
public:
    static constexpr const char* kName = "EquipStrengthenPanel";

    // Remembers the equipment slot and switches to the tab (the item tips'
    // strengthen action). not built yet: the tabs; meanwhile kept and logged.
    void showTab(int tab, Slot* slot) {
        tab_ = tab;
        slot_ = slot;
        ENG_LOGI("panel", "EquipStrengthenPanel showTab %d", tab);
    }
    int currentTab() const { return tab_; }
    Slot* tabSlot() const { return slot_; }

private:
    int tab_ = 0;
    Slot* slot_ = nullptr;  // borrowed from the bag
};

}  // namespace zib
