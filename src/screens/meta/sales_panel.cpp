/*
 * Builds the card of one store product and passes its buy and close taps to the game context. init
 * first maps the store id to a view and refuses an id without one, then adds picture, buttons and
 * price line at common places, then the parts of that view. updateDescView comes last and shifts
 * what is already there to suit the kind of picture. Most parts may be null, because a missing
 * frame, price or label is left out rather than failing the card, so later steps test each
 * pointer.
 */
#include "screens/meta/sales_panel.h"

#include <cinttypes>
#include <cstdio>

#include "app/consts.h"
#include "app/game_context.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "data/shop_data.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/input/event.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "pay";

// The parts of a card, by store id.
enum class View { None, Material, Weapon, Label, Desc };

// A new product needs a case here before a card can be made for it. The view does not settle the
// picture: ids 3 and 9 are both Label, but isNeedAd gives only 3 an advertisement.
View viewOf(int storeId) {
    switch (storeId) {
        case 0:
        case 1:
        case 8:
        case 15:
        case 103:
            return View::Material;
        case 2:
        case 101:
            return View::Weapon;
        case 3:
        case 5:
        case 6:
        case 7:
        case 9:
        case 14:
        case 16:
        case 102:
            return View::Label;
        case 4:
        case 10:
        case 11:
        case 12:
            return View::Desc;
        default:
            return View::None;
    }
}

// The store id whose price line has its own colours and place.
constexpr int kGoldenOffer = 10;

constexpr eng::Color4B kPriceColour{254, 198, 44, 255};
constexpr eng::Color4B kPriceOutline{255, 65, 50, 255};
constexpr eng::Color4B kGoldenPriceColour{255, 223, 51, 255};
constexpr eng::Color4B kBlack{0, 0, 0, 255};
constexpr eng::Color4B kWhite{255, 255, 255, 255};

eng::Label* makeLabel(const std::string& text, float size) {
    eng::TtfConfig config = ResourceManager::instance().getFontConfig();
    config.fontSize = size;
    eng::Label* label = eng::Label::createWithTTF(config, text, eng::TextHAlignment::Center);
    if (label) label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

// A title of the card's views: gold with a black outline.
eng::Label* makeTitle(const std::string& text, float size) {
    eng::Label* label = makeLabel(text, size);
    if (!label) return nullptr;
    label->setTextColor(Consts::TUHAO_GOLD);
    label->enableOutline(kBlack, 1);
    return label;
}

// A sprite frame of the card's sheet; null, logged, when the sheet lacks it.
eng::Sprite* frameSprite(const char* name) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name);
    if (!sprite) ENG_LOGW(kTag, "offer card: no sprite frame %s", name);
    return sprite;
}

}  // namespace

SalesPanel* SalesPanel::create(int storeId) {
    return eng::createAuto<SalesPanel>(storeId);
}

// Reads storeId_, so the answer counts only once init has stored the id; the initial -1 gives
// false. The list cuts across the views: of the Desc ids 10, 11 and 12 are here, but 4 is not.
bool SalesPanel::isNeedAd() const {
    switch (storeId_) {
        case 2:
        case 3:
        case 5:
        case 6:
        case 7:
        case 10:
        case 11:
        case 12:
            return true;
        default:
            return false;
    }
}

// The sign is split off and the amount handled unsigned, so even the smallest int64_t can be
// negated without overflow. 1905 gives 19 and 5, printed as "19.05"; -5 gives "-0.05". The longest
// result, a sign, 17 digits, the point and two decimals, fits the buffer.
std::string SalesPanel::priceText(int64_t cost) {
    // Two decimals: the whole units alone would show less than is charged.
    const uint64_t magnitude =
        cost < 0 ? uint64_t{0} - static_cast<uint64_t>(cost) : static_cast<uint64_t>(cost);
    char amount[32];
    std::snprintf(amount, sizeof amount, "%s%" PRIu64 ".%02u", cost < 0 ? "-" : "", magnitude / 100,
                  static_cast<unsigned>(magnitude % 100));
    std::string text = languageText(TEXT_PRICE);
    return strreplace(text, "|0|", amount);
}

bool SalesPanel::init(int storeId) {
    // Checked before anything is built, so an id without a view leaves no half-made node.
    const View view = viewOf(storeId);
    if (view == View::None) {
        ENG_LOGI(kTag, "offer card: store id %d has no view", storeId);
        return false;
    }
    if (!eng::Node::init()) return false;
    setName("SalesPanel");
    // Must be set before isNeedAd and the update methods below, which read the member and not the
    // parameter.
    storeId_ = storeId;
    // Asked for before the first frameSprite call, since those look their frames up by name among
    // the loaded ones.
    if (PackageLoader* loader = PackageLoader::instance()) loader->genUIPackage(PACKAGE);

    // 1. The picture behind everything; a missing one is left out.
    if (isNeedAd()) {
        const std::string file = "Ad/" + std::to_string(storeId) + ".jpg";
        background_ = eng::Sprite::create(file);
        if (!background_) ENG_LOGW(kTag, "offer card: no picture %s", file.c_str());
    } else {
        background_ = frameSprite("Menu/Sales/mainBack.png");
    }
    if (background_) {
        background_->setName("Back");
        addChild(background_, -1);
    }

    // 2-3. The buy button over its back.
    btnBack_ = frameSprite("Menu/Level/btnBack.png");
    if (btnBack_) {
        btnBack_->setName("BtnBack");
        btnBack_->setPositionY(-80.0f);
        addChild(btnBack_, 0);
    }
    buyBtn_ = Button::create("Menu/Level/btnLevelUp.png", Button::MODE_PRESS_IMAGE, -90.0f, -45.0f,
                             -90.0f, -45.0f, true);
    if (buyBtn_) {
        buyBtn_->setName("BtnBuy");
        eng::TtfConfig config = ResourceManager::instance().getFontConfig();
        config.fontSize = 24;
        buyBtn_->setLabel(languageText(TEXT_BUY), config);
        buyBtn_->setPositionY(-80.0f);
        buyBtn_->setScale(1.5f);
        buyBtn_->setTouchEndListener([this](eng::Touch* touch, eng::Event* event, Button::Key key) {
            buyConfirmHandler(touch, event, key);
        });
        addChild(buyBtn_, 1);
    }

    // 4. The close button, except for the offers that cannot be turned down.
    if (storeId != 0 && storeId != 103) {
        closeBtn_ =
            Button::create("Menu/Sales/close.png", Button::MODE_PRESS_IMAGE, 0, 0, 0, 0, false);
        if (closeBtn_) {
            closeBtn_->setName("BtnClose");
            closeBtn_->setPosition({240.0f, 120.0f});
            closeBtn_->setTouchEndListener(
                [this](eng::Touch* touch, eng::Event* event, Button::Key key) {
                    closeHandler(touch, event, key);
                });
            addChild(closeBtn_, 1);
        }
    }

    // 5. The price line, for a product whose shop record has a price.
    const ShopData* shop = ResourceManager::instance().getShopData(storeId);
    // Without a record, or with a cost below 1, both price labels stay null; updateDescView tests
    // them for that reason.
    if (shop && shop->cost >= 1) {
        priceLabel_ = makeLabel(priceText(shop->cost), 22);
        if (priceLabel_) {
            priceLabel_->setName("TxtPrice");
            priceLabel_->setTextColor(kPriceColour);
            priceLabel_->enableOutline(kPriceOutline, 1);
            priceLabel_->setPosition({210.0f, -85.0f});
            addChild(priceLabel_, 100);
        }
        // The golden offer gets the price but not the note under it, so priceLabel2() is null for
        // id 10.
        if (storeId != kGoldenOffer) {
            priceLabel2_ = makeLabel(languageText(TEXT_PRICE_NOTE), 22);
            if (priceLabel2_) {
                priceLabel2_->setName("TxtPriceNote");
                priceLabel2_->setPosition({-115.0f, -128.0f});
                addChild(priceLabel2_, 100);
            }
        }
    }

    // 6. The parts of the store id.
    switch (view) {
        case View::Material:
            updateMeterialView();
            break;
        case View::Weapon:
            updateWeaponView();
            break;
        case View::Label:
            updateLabelView();
            break;
        // Desc has no parts of its own; its card differs only through updateDescView.
        default:
            break;
    }
    // Has to run last and only once: it overrides the colours and places set above, and it moves
    // the buttons by offsets, so a second call would shift them again.
    updateDescView();
    return true;
}

void SalesPanel::updateWeaponView() {
    // The weapon offers show nothing of their own.
}

void SalesPanel::updateMeterialView() {
    if (eng::Sprite* open = frameSprite("Result/tOpen.png")) {
        open->setName("Open");
        open->setOpacity(200);
        open->setPositionY(-10.0f);
        // Shares z -1 with the background but is added after it, so it draws over the picture and
        // still under the buttons at 0 and 1.
        addChild(open, -1);
    }
    int text = -1;
    // The cases repeat the Material ids of viewOf. An id added only there would get the open
    // picture but no title.
    switch (storeId_) {
        case 0:
            text = 36;
            break;
        case 1:
            text = 37;
            break;
        case 8:
            text = 38;
            break;
        case 15:
            text = 113;
            break;
        case 103:
            text = 73;
            break;
        default:
            return;
    }
    titleLabel_ = makeTitle(languageText(text), 28);
    if (!titleLabel_) return;
    titleLabel_->setName("TxtTitle");
    titleLabel_->setPositionY(140.0f);
    addChild(titleLabel_);
}

void SalesPanel::updateLabelView() {
    // The advertisement picture carries its own words.
    if (isNeedAd()) return;
    int text = -1;
    switch (storeId_) {
        case 9:
            text = 60;
            break;
        case 14:
            text = 109;
            break;
        case 16:
            text = 121;
            break;
        // Id 102 keeps text at -1, so both labels below are still created, with empty strings.
        case 102:
            break;
        default:
            return;
    }
    const ShopData* shop = ResourceManager::instance().getShopData(storeId_);
    titleLabel_ = makeTitle(text < 0 ? std::string() : languageText(text), 28);
    // The large text is the product's name from its shop record; without a record the label is
    // made empty.
    nameLabel_ = makeTitle(text < 0 || !shop ? std::string() : shop->name, 50);
    if (titleLabel_) {
        titleLabel_->setName("TxtTitle");
        titleLabel_->setPositionY(140.0f);
        addChild(titleLabel_);
    }
    if (nameLabel_) {
        nameLabel_->setName("TxtName");
        nameLabel_->setPositionY(20.0f);
        addChild(nameLabel_);
    }
}

// Both get the same offset, which keeps the button centred on its back; moving only one would pull
// them apart.
void SalesPanel::moveButtons(float dx, float dy) {
    const eng::Vec2 by(dx, dy);
    if (btnBack_) btnBack_->setPosition(btnBack_->position() + by);
    if (buyBtn_) buyBtn_->setPosition(buyBtn_->position() + by);
}

// Adjusts the finished card to its picture. The buttons start at (0, -80): an advertisement puts
// them at (215, -125), the golden offer at (0, -125), and a plain card with a shop record at (160,
// -80). On advertisements the close button goes from (240, 120) to (270, 130).
void SalesPanel::updateDescView() {
    if (isNeedAd()) {
        if (closeBtn_) closeBtn_->setPosition(closeBtn_->position() + eng::Vec2(30.0f, 10.0f));
        if (priceLabel_) {
            priceLabel_->setTextColor(kBlack);
            priceLabel_->enableOutline(kWhite, 1);
            priceLabel_->setPosition({252.0f, -20.0f});
        }
        if (priceLabel2_) priceLabel2_->setPosition({-150.0f, -150.0f});
        // The golden offer first gets the general advertisement style above and then overrides the
        // colours and place of its price here, so this block must stay after it.
        if (storeId_ == kGoldenOffer) {
            moveButtons(0.0f, -45.0f);
            if (priceLabel_) {
                priceLabel_->setTextColor(kGoldenPriceColour);
                priceLabel_->enableOutline(kPriceOutline, 1);
                priceLabel_->setPosition({242.0f, -40.0f});
            }
        } else {
            moveButtons(215.0f, -45.0f);
        }
        return;
    }
    // A plain card without a shop record keeps its buttons in the middle. The test is for the
    // record, not the price, so a record with cost 0 still moves them.
    if (!ResourceManager::instance().getShopData(storeId_)) return;
    if (priceLabel_) {
        priceLabel_->setPosition({-210.0f, -80.0f});
        priceLabel_->setVisible(true);
    }
    moveButtons(160.0f, 0.0f);
}

// Relative to the current height: each call raises the card by another 35, so call it once, after
// the card has been placed.
void SalesPanel::tunePos() {
    if (isNeedAd()) setPositionY(positionY() + AD_RAISE);
}

void SalesPanel::buyConfirmHandler(eng::Touch*, eng::Event* event, Button::Key) {
    // The payment road alone credits a purchase, once the store answers.
    GameContext::payConfirm(storeId_);
    if (event) event->stopPropagation();
}

void SalesPanel::closeHandler(eng::Touch*, eng::Event* event, Button::Key) {
    // This takes the overlay away, and the card with it, so only the event is used afterwards and
    // no member is read.
    GameContext::payClose(true, storeId_);
    if (event) event->stopPropagation();
}

}  // namespace zib
