#pragma once
// Panel 16: the mystery shop. Nine offers of the hero's records, each one
// item sold once for gold or, when it has no gold price, diamonds; drawn
// again on the first opening of a server day (or when the server time comes
// while the shop is open on a new day), and at once for 20 diamonds. Cell
// "GrpItem" n shows offer 10 - n. A purchase pays, marks the offer and gives
// the item together, or does none of it; a paid refresh is charged only
// when it can happen (the server time known). In the common frame. Main
// thread only.
#include <array>
#include <cstdint>
#include <string>

#include "gui/base_panel.h"

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class SimpleSlotUI;

class MysteryShop : public BasePanel {
public:
    static constexpr int kPanelId = 16;
    static constexpr const char* kName = "MysteryShop";
    static constexpr const char* LAYOUT = "MysteriousShop.ExportJson";
    static constexpr const char* TABLE = "MysteriousShopData";
    static constexpr const char* EFFECT = "baopen_fx";
    static constexpr int OFFERS = 9;
    static constexpr int REFRESH_PRICE = 20;
    static constexpr int TEXT_BOUGHT = 97;
    static constexpr int TEXT_NO_TIME = 541;

    static MysteryShop* create(const std::string& param);
    ~MysteryShop() override;

    bool init() override;
    // Refreshes the offers when due (or forced) and redraws them when they
    // changed or when asked.
    void updateItems(bool force, bool redraw);
    // Buys offer 1..9.
    void buyShopItem(eng::Ref* sender, int offer);
    // "Btn1": a paid refresh.
    void refresh();
    // Asks the server clock while no server time has come.
    void updateNetTime();

    // The cell showing offer 1..9 and its parts (null where the layout lacks
    // them).
    eng::ui::Widget* cell(int offer) const { return at(cells_, offer); }
    eng::ui::Widget* buyButton(int offer) const { return at(buys_, offer); }
    eng::ui::Text* boughtText(int offer) const { return at(bought_, offer); }
    eng::ui::Text* priceText(int offer) const { return at(prices_, offer); }
    eng::ui::Text* nameText(int offer) const { return at(names_, offer); }
    eng::ui::Widget* goldMark(int offer) const { return at(goldMarks_, offer); }
    eng::ui::Widget* diamondMark(int offer) const { return at(diamondMarks_, offer); }
    SimpleSlotUI* icon(int offer) const { return at(icons_, offer); }
    eng::ui::Widget* layoutRoot() const { return root_; }

private:
    friend class BasePanel;
    MysteryShop();

    template <class T>
    static T* at(const std::array<T*, OFFERS>& list, int offer) {
        return offer >= 1 && offer <= OFFERS ? list[static_cast<size_t>(offer - 1)] : nullptr;
    }

    eng::ui::Widget* root_ = nullptr;
    std::array<eng::ui::Widget*, OFFERS> cells_{};
    std::array<SimpleSlotUI*, OFFERS> icons_{};
    std::array<eng::ui::Text*, OFFERS> names_{};
    std::array<eng::ui::Text*, OFFERS> prices_{};
    std::array<eng::ui::Text*, OFFERS> bought_{};
    std::array<eng::ui::Widget*, OFFERS> buys_{};
    std::array<eng::ui::Widget*, OFFERS> goldMarks_{};
    std::array<eng::ui::Widget*, OFFERS> diamondMarks_{};
    bool listening_ = false;
    uint64_t netTicket_ = 0;
    // Offers refresh by server days and the refresh waits for the server
    // clock.
    const bool needNetTime_ = true;
};

}  // namespace zib
