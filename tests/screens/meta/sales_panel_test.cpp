// The offer card inside the game over the demo content, archive 1 open on
// the menu. The typed shop table is empty in the game; the tests put the
// records they need there. The simulated Java side pays every purchase.
#include <gtest/gtest.h>

#include <string>

#include "account/global_info.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "data/shop_data.h"
#include "data/template_reader.h"
#include "engine/base/ref_containers.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "gui/shadow_layer.h"
#include "gui/support/item_run.h"
#include "screens/meta/sales_panel.h"

namespace {

using zib::GameContext;
using zib::ResourceManager;
using zib::SalesPanel;

// Fixture for the card tests. Records added through record() sit in the ResourceManager singleton
// and not in the fixture, so a card has a price only if its test stored a record before creating
// the card.
class SalesRun : public gui_test::ItemRun {
protected:
    void TearDown() override {
        // The singleton outlives the fixture: a record left for store id 9 or 5 would give that
        // card a price in a test that expects none.
        ResourceManager::instance().clearShopData();
        ItemRun::TearDown();
    }
    // A typed shop record of the store id.
    static void record(int storeId, int64_t cost, const std::string& name = "Dragon Set") {
        // The cost is in hundredths, so 1999 shows as 19.99. The same store id serves as the
        // record's id and as its key in the table, and the table takes over the record.
        auto data = zib::makeRecord<zib::ShopData>();
        data->id = storeId;
        data->cost = cost;
        data->name = name;
        ResourceManager::instance().insertShopData(storeId, std::move(data));
    }
    // The card shown by the sales overlay of the store id, its fade over.
    SalesPanel* offer(int storeId) {
        // The request puts the overlay up in the static salesShadowLayer_. The returned card is a
        // plain pointer held by no reference here, so a test must not use it once the offer has
        // closed.
        GameContext::payRequest(storeId, 0);
        app().step(10);
        zib::ShadowLayer* shadow = GameContext::salesShadowLayer_;
        return shadow ? shadow->salesPanel() : nullptr;
    }
    // The count runs on through the whole test, so a later check for 1 means that no further call
    // was made since the first.
    size_t payCalls() const { return run_->javaCalls("pellowarnik"); }
    // A missing label turns into a text no label is expected to show, so the comparison fails with
    // a readable message instead of dereferencing null.
    static std::string text(const eng::Label* label) { return label ? label->string() : "<none>"; }
    static std::string buttonText(const zib::Button* button) {
        // The caption is a child node of the button; the first child that is a label supplies it.
        for (eng::Node* child : button->children())
            if (auto* label = dynamic_cast<eng::Label*>(child)) return label->string();
        return "<none>";
    }
};

TEST_F(SalesRun, EachStoreIdHasItsViewOrNoCard) {
    struct Case {
        int id;
        bool card;
        bool close;
        bool advert;
    };
    // Columns are store id, card, close button, advert. Ids 0 and 103 give a card that cannot be
    // closed, while 42, 13, -1 and 104 give no card at all.
    const Case cases[] = {
        {0, true, false, false},   {103, true, false, false}, {1, true, true, false},
        {2, true, true, true},     {5, true, true, true},     {9, true, true, false},
        {102, true, true, false},  {4, true, true, false},    {10, true, true, true},
        {42, false, false, false}, {13, false, false, false}, {-1, false, false, false},
        {104, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The card is never added to a scene here, so this reference is what keeps it alive
        // through the checks.
        eng::RefPtr<SalesPanel> card(SalesPanel::create(c.id));
        ASSERT_EQ(card != nullptr, c.card);
        // A null card that gets this far is an expected one, since the assertion above ends the
        // test on a mismatch.
        if (!card) continue;
        EXPECT_EQ(card->storeId(), c.id);
        EXPECT_EQ(card->closeButton() != nullptr, c.close);
        EXPECT_EQ(card->isNeedAd(), c.advert);
        ASSERT_NE(card->background(), nullptr) << "the demo has every picture";
        ASSERT_NE(card->buyButton(), nullptr);
        EXPECT_EQ(buttonText(card->buyButton()), zib::languageText(SalesPanel::TEXT_BUY));
        EXPECT_EQ(card->priceLabel(), nullptr) << "no shop record, no price";
        card->setPosition({0, 0});
        // Starting from zero makes the resulting height the raise alone: AD_RAISE for an advert
        // card, nothing for the others.
        card->tunePos();
        EXPECT_EQ(card->positionY(), c.advert ? SalesPanel::AD_RAISE : 0.0f);
    }
}

TEST_F(SalesRun, AnAdvertCardShowsItsPictureAndMovesItsButtons) {
    eng::RefPtr<SalesPanel> card(SalesPanel::create(5));
    ASSERT_NE(card, nullptr);
    auto* picture = dynamic_cast<eng::Sprite*>(card->background());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->contentSize(), eng::Size(496, 288)) << "Ad/5.jpg";
    EXPECT_EQ(card->buyButton()->position(), eng::Vec2(215, -125));
    // The button and its backing are separate nodes, so both have to be moved to the same point.
    EXPECT_EQ(card->buttonBack()->position(), eng::Vec2(215, -125));
    EXPECT_EQ(card->closeButton()->position(), eng::Vec2(270, 130));
    EXPECT_EQ(card->titleLabel(), nullptr) << "the picture carries the words";

    // Offer 10 keeps its buttons in the middle and colours its price.
    record(10, 600);
    // The card takes its price from the record while it is being created, so the record has to be
    // stored first.
    eng::RefPtr<SalesPanel> ten(SalesPanel::create(10));
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->buyButton()->position(), eng::Vec2(0, -125));
    ASSERT_NE(ten->priceLabel(), nullptr);
    EXPECT_EQ(ten->priceLabel()->position(), eng::Vec2(242, -40));
    EXPECT_EQ(ten->priceLabel()->textColor(), (eng::Color4B{255, 223, 51, 255}));
    // Offer 10 shows the price without the note under it, unlike offers 5 and 9.
    EXPECT_EQ(ten->priceLabel2(), nullptr);
}

TEST_F(SalesRun, ThePriceShowsWholeUnitsAndHundredths) {
    struct Case {
        int64_t cost;
        const char* shown;
    };
    // The hundredths are padded to two digits, so 5 gives 0 units and "05". The last cost is
    // beyond 32 bits and its units, 2147483647, are the largest 32-bit signed value, so the amount
    // must stay in 64 bits throughout.
    for (const Case& c : {Case{1999, "19.99"}, Case{5, "0.05"}, Case{100, "1.00"}, Case{1, "0.01"},
                          Case{214748364799, "2147483647.99"}}) {
        SCOPED_TRACE(c.cost);
        EXPECT_EQ(SalesPanel::priceText(c.cost), std::string("Only ") + c.shown);
    }

    // A plain card with a record: the price moves left, the buttons right.
    record(9, 1999, "Dragon Set");
    eng::RefPtr<SalesPanel> card(SalesPanel::create(9));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(text(card->priceLabel()), "Only 19.99");
    EXPECT_EQ(card->priceLabel()->position(), eng::Vec2(-210, -80));
    EXPECT_TRUE(card->priceLabel()->isVisible());
    EXPECT_EQ(text(card->priceLabel2()), zib::languageText(SalesPanel::TEXT_PRICE_NOTE));
    EXPECT_EQ(card->priceLabel2()->position(), eng::Vec2(-115, -128));
    EXPECT_EQ(card->buyButton()->position(), eng::Vec2(160, -80));
    // The title comes from the language table, the name from the shop record.
    EXPECT_EQ(text(card->titleLabel()), zib::languageText(60));
    EXPECT_EQ(text(card->nameLabel()), "Dragon Set");

    // An advert card's price goes black on white at the right.
    record(5, 600);
    eng::RefPtr<SalesPanel> advert(SalesPanel::create(5));
    ASSERT_NE(advert, nullptr);
    EXPECT_EQ(text(advert->priceLabel()), "Only 6.00");
    EXPECT_EQ(advert->priceLabel()->position(), eng::Vec2(252, -20));
    EXPECT_EQ(advert->priceLabel()->textColor(), (eng::Color4B{0, 0, 0, 255}));
    EXPECT_EQ(advert->priceLabel2()->position(), eng::Vec2(-150, -150));

    // A free product shows no price.
    record(1, 0);
    // Two conditions are told apart: a record moves the buy button, a cost above zero adds the
    // price. With cost 0 the button stands at (160, -80), just as for the priced offer 9, yet
    // there is no label.
    eng::RefPtr<SalesPanel> free(SalesPanel::create(1));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->priceLabel(), nullptr);
    EXPECT_EQ(free->buyButton()->position(), eng::Vec2(160, -80)) << "the record is there";
}

TEST_F(SalesRun, BuyingAsksTheStoreAndOnlyItsAnswerCredits) {
    // The demo's store sells offer 5 (60 diamonds) and not offer 3.
    SalesPanel* card = offer(5);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->position(), VisibleRect::center() + eng::Vec2(0, SalesPanel::AD_RAISE));
    // Read before the tap, so that the later checks measure just what this purchase changes.
    const int cash = GameContext::globalInfo->getCash();
    tapOn(card->buyButton());
    EXPECT_EQ(payCalls(), 1u);
    EXPECT_EQ(GameContext::globalInfo->getCash(), cash) << "the card credits nothing itself";
    // The call goes out during the tap, but the answer arrives in later steps. It adds the 60
    // diamonds and closes the overlay, after which the card pointer is no longer used.
    app().step(10);
    EXPECT_EQ(GameContext::globalInfo->getCash(), cash + 60);
    EXPECT_EQ(GameContext::salesShadowLayer_, nullptr) << "the paid offer closes";

    // A product the store does not sell asks for nothing.
    SalesPanel* unsold = offer(3);
    ASSERT_NE(unsold, nullptr);
    tapOn(unsold->buyButton());
    app().step(10);
    EXPECT_EQ(payCalls(), 1u);
    EXPECT_EQ(app().countLog("GameContext::payConfirm storeId = 3 is null!!!!"), 1u);
    EXPECT_EQ(GameContext::globalInfo->getCash(), cash + 60);
}

TEST_F(SalesRun, CloseTakesTheOfferAwayExceptWhereThereIsNone) {
    SalesPanel* card = offer(7);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->closeButton(), nullptr);
    tapOn(card->closeButton());
    EXPECT_EQ(GameContext::salesShadowLayer_, nullptr);
    EXPECT_EQ(payCalls(), 0u);
    app().step(2);

    SalesPanel* material = offer(0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->closeButton(), nullptr);
    EXPECT_EQ(text(material->titleLabel()), zib::languageText(36));
    // Where another card has its close button, this one has nothing.
    tapAt(material->convertToWorldSpace({240, 120}).x, material->convertToWorldSpace({240, 120}).y);
    EXPECT_NE(GameContext::salesShadowLayer_, nullptr);
    // With no close button and no purchase, nothing else in this test would take the overlay down.
    GameContext::payClose(false, -1);
}

TEST_F(SalesRun, AnOfferWithoutACardLeavesNoVeilBehind) {
    // The helper returns null both without an overlay and for an overlay without a card. The next
    // two checks settle which, through the static pointer and the node tree.
    EXPECT_EQ(offer(42), nullptr);
    EXPECT_EQ(GameContext::salesShadowLayer_, nullptr);
    EXPECT_EQ(app().find("ShadowLayer"), nullptr);
}

}  // namespace
