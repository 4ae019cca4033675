#pragma once
// Panel 30: fish selling. The fish of the item bag as a grid of item cells,
// the item tips of a tapped fish, and selling every fish at once for gold
// after a question. A tap that no widget takes closes it, at once (not
// through the base panel's fade). Main thread only.
#include <string>

#include "gui/base_panel.h"

namespace eng::ui {
class Widget;
}

namespace zib {

class Slot;
class SlotListView;
class SlotUI;

class SellFishPanel : public BasePanel {
public:
    static constexpr int kPanelId = 30;
    static constexpr const char* kName = "SellFishPanel";
    static constexpr const char* LAYOUT = "SellFish.ExportJson";
    static constexpr int TEXT_CONFIRM = 555;
    static constexpr int TEXT_SOLD = 210;

    static SellFishPanel* create(const std::string& param) {
        return createPanel<SellFishPanel>(param);
    }
    SellFishPanel() { panelId_ = kPanelId; }
    ~SellFishPanel() override;
    bool init() override;

    void initSlots();
    void updateSlots();
    void selectSlotUI(SlotUI* cell);
    void closeTips(Slot* slot);
    // Asks first; the sale itself is sellAllNow.
    void sellAll();
    // Sells every fish stack whole; the gold the sales brought, which the
    // prompt shows.
    int sellAllNow();
    void close();

    eng::ui::Widget* root() const { return root_; }
    SlotListView* list() const { return list_; }

private:
    eng::ui::Widget* root_ = nullptr;
    SlotListView* list_ = nullptr;  // retained
};

}  // namespace zib
