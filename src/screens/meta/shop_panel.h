#pragma once
// Panel 21: the main shop. Gold (tab 1) and diamonds (tab 2) for real money,
// one tab's products as a row of five cards with the centre one enlarged,
// scrolled by the arrows, by tapping a side card or by a swipe. A card's buy
// button hands its product to the store payment (GameContext::payConfirm);
// the shop credits nothing. When the payment road has credited a product
// ("Update_Store"), the card showing it loses its first-purchase note.
// Keeps the common frame. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "gui/base_panel.h"

namespace eng {
class CustomListener;
class EventCustom;
class Sprite;
}  // namespace eng

namespace eng::ui {
class Button;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class ShopPanel : public BasePanel {
public:
    static constexpr int kPanelId = 21;
    static constexpr const char* LAYOUT = "MainShop.ExportJson";
    static constexpr int CARD_COUNT = 5;
    static constexpr int CENTRE_SLOT = 2;
    // Seconds a scroll slides.
    static constexpr float SLIDE_TIME = 0.15f;
    // Points a swipe travels for one step.
    static constexpr int SWIPE_STEP = 50;
    enum SHOP_TYPE { GOLD = 1, DIAMOND = 2 };

    // The store ids each tab lists ("ShopData" rows with "isShow" set, by
    // "type", ascending): read from the table by the first init of the
    // process and shared by every shop.
    static std::map<int, std::vector<int>> tabItemIds_;

    // Autoreleased; null when init fails.
    static ShopPanel* create(const std::string& param);
    ~ShopPanel() override;

    // The layout, the cards and the swipe layer; starts on the tab the
    // parameter names (1 when it is empty).
    bool init() override;
    // Another tab than the current one, without a sound; -1 stays.
    void switchPage(int page) override;
    // A tab button's tap (sender set) plays "BtnChoose" unless the tab is
    // current; then shows that tab's products from the first.
    void switchTab(eng::Ref* sender, int tab);
    void updateTab();
    // Binds the five cards to the products from the first index on.
    void updateItems();
    // Scrolls the row by step products, only so far that the centre card
    // still shows one; ignored while the cards slide.
    void nextItem(eng::Ref* sender, int step);
    // The product of the card in slot 0..4 to the store payment.
    void buyItem(eng::Ref* sender, int slot);
    void buyItemCallBack(eng::EventCustom* event);

    int currentTab() const { return currentTab_; }
    int firstIndex() const { return firstIndex_; }
    bool isAnimating() const { return animating_; }
    int spacing() const { return spacing_; }
    // The store id a slot shows; 0 for an empty card.
    int shownId(int slot) const;
    eng::ui::Widget* card(int slot) const;
    eng::ui::Widget* swipeLayer() const { return swipeLayer_; }
    eng::ui::Widget* layoutRoot() const { return root_; }

private:
    friend class BasePanel;
    ShopPanel();

    void initGrpShop();
    void initIdList();
    void onSwipe(int kind);
    const std::vector<int>& currentList() const;

    int currentTab_ = 0;
    eng::ui::Button* tabButtons_[2] = {nullptr, nullptr};
    int swipeX_ = 0;
    bool animating_ = false;
    int spacing_ = 0;
    int firstIndex_ = 0;
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* swipeLayer_ = nullptr;
    eng::CustomListener* storeListener_ = nullptr;
    std::vector<eng::ui::Widget*> cards_;
    std::vector<eng::ui::Text*> names_;
    std::vector<eng::ui::Text*> prices_;
    std::vector<eng::ui::Text*> firstBuys_;
    std::vector<eng::Sprite*> icons_;
    std::vector<int> shownIds_;
};

}  // namespace zib
