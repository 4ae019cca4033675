#pragma once
// The offer card of one store product, the content of the sales overlay: a
// picture (an advertisement picture for some products), a buy button that
// hands the product to the store payment, a close button (not for every
// product) and, when the product's typed shop record carries a price, a
// price line. The card itself buys nothing: buy and close go to the game
// context's payment road, which also takes the overlay away. Main thread
// only.
#include <cstdint>
#include <string>

#include "engine/core/node.h"
#include "gui/button.h"

namespace eng {
class Event;
class Label;
class Sprite;
class Touch;
}  // namespace eng

namespace zib {

class SalesPanel : public eng::Node {
public:
    // The sprite sheet of the card's pictures.
    static constexpr const char* PACKAGE = "Sales";
    static constexpr int TEXT_PRICE = 6;
    static constexpr int TEXT_BUY = 29;
    static constexpr int TEXT_PRICE_NOTE = 112;
    // How far tunePos raises a card with an advertisement picture.
    static constexpr float AD_RAISE = 35.0f;

    // Autoreleased; null when the store id has no view.
    static SalesPanel* create(int storeId);
    // Builds the card; false for a store id without a view.
    bool init(int storeId);

    // The products shown with an advertisement picture ("Ad/<id>.jpg").
    bool isNeedAd() const;
    // Moves the card up when it shows an advertisement picture.
    void tunePos();

    // Starts the store payment of the product, then stops the event.
    void buyConfirmHandler(eng::Touch* touch, eng::Event* event, Button::Key key);
    // Closes the overlay, then stops the event.
    void closeHandler(eng::Touch* touch, eng::Event* event, Button::Key key);

    // Language text 6 with "|0|" replaced by the cost in whole units and
    // hundredths ("19.99" for 1999).
    static std::string priceText(int64_t cost);

    int storeId() const { return storeId_; }
    eng::Node* background() const { return background_; }
    eng::Sprite* buttonBack() const { return btnBack_; }
    Button* buyButton() const { return buyBtn_; }
    // Null for the products that cannot be turned down (ids 0 and 103).
    Button* closeButton() const { return closeBtn_; }
    // Null when no price line is shown.
    eng::Label* priceLabel() const { return priceLabel_; }
    eng::Label* priceLabel2() const { return priceLabel2_; }
    // The view's title and large text; null when the view has none.
    eng::Label* titleLabel() const { return titleLabel_; }
    eng::Label* nameLabel() const { return nameLabel_; }

private:
    using eng::Node::init;

    void updateWeaponView();
    void updateMeterialView();
    void updateLabelView();
    void updateDescView();
    // Moves the button back and the buy button together.
    void moveButtons(float dx, float dy);

    int storeId_ = -1;
    eng::Node* background_ = nullptr;   // a child
    eng::Sprite* btnBack_ = nullptr;    // a child
    Button* buyBtn_ = nullptr;          // a child
    Button* closeBtn_ = nullptr;        // a child
    eng::Label* priceLabel_ = nullptr;  // a child
    eng::Label* priceLabel2_ = nullptr;
    eng::Label* titleLabel_ = nullptr;
    eng::Label* nameLabel_ = nullptr;
};

}  // namespace zib
