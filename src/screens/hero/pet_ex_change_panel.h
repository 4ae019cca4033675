#pragma once
// Panel 29: the pet shop ("PetBuyPanel.ExportJson" in the common frame). The
// goods of "PetBuyData" are listed by their "type" under the tabs "Btn1" to
// "Btn4", four cards (PetExChangeItem, clones of "PetBuySlot.ExportJson") to
// a row; a card shows its price and either its progress condition or its buy
// button. The purchase itself is PetMgr::exchange. "Btn5" opens the
// pet-soul purchase pop-up; "TxtNum" counts the souls in the item bag. Main
// thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/ui/widget.h"
#include "gui/base_panel.h"

namespace eng {
class CustomListener;
namespace ui {
class ScrollPane;
class Text;
}  // namespace ui
}  // namespace eng

namespace zib {

// One goods card.
class PetExChangeItem : public eng::ui::Widget {
public:
    static constexpr const char* LAYOUT = "PetBuySlot.ExportJson";
    static constexpr const char* EXCHANGE_EVENT = "Pet_Exchange_Update";

    // Adopts the cloned card. Autoreleased; null without a card.
    static PetExChangeItem* create(eng::ui::Widget* card);
    bool init(eng::ui::Widget* card);
    // Shows the goods of that "PetBuyData" id.
    void setData(int goodsId);
    // "BtnBuy": one unit through the pet manager.
    void buy();

    int goodsId() const { return goodsId_; }
    eng::ui::Widget* card() const { return card_; }

private:
    eng::ui::Widget* card_ = nullptr;
    int goodsId_ = 0;
};

class PetExChangePanel : public BasePanel {
public:
    static constexpr int kPanelId = 29;
    static constexpr const char* kName = "PetExChangePanel";
    static constexpr const char* LAYOUT = "PetBuyPanel.ExportJson";
    static constexpr const char* TABLE = "PetBuyData";
    static constexpr int TABS = 4;
    static constexpr int PER_ROW = 4;
    static constexpr float CARD_WIDTH = 140;
    static constexpr float CARD_HEIGHT = 200;
    static constexpr float LIST_WIDTH = 580;

    // Autoreleased; null when init fails.
    static PetExChangePanel* create(const std::string& param) {
        return createPanel<PetExChangePanel>(param);
    }
    bool init() override;
    ~PetExChangePanel() override;

    // The goods ids by tab, and the cards for the fullest tab.
    void initExChangeList();
    int getTabMaxNum() const;
    // Lists the tab's goods; nothing when it is already shown.
    void switchTab(int tab);
    void updateSoulNum();

    int currentTab() const { return tab_; }
    const std::vector<int>& goodsOf(int tab) const;
    eng::ui::ScrollPane* goodsList() const { return list_; }
    const std::vector<PetExChangeItem*>& cards() const { return cards_; }

    PetExChangePanel() { panelId_ = kPanelId; }

private:
    eng::ui::Widget* root_ = nullptr;
    std::map<int, std::vector<int>> goods_;
    eng::ui::ScrollPane* list_ = nullptr;
    eng::ui::Widget* cardTemplate_ = nullptr;
    eng::ui::Text* soulText_ = nullptr;
    int tab_ = -1;
    // Built once, held for every tab.
    std::vector<PetExChangeItem*> cards_;
    eng::CustomListener* exchangeListener_ = nullptr;
};

}  // namespace zib
