// The pet shop (panel 29) over the demo's archive 1: the goods of
// "PetBuyData" by tab, four cards to a row, the progress condition, and
// purchases for pet soul and for gold.
#include "screens/hero/pet_ex_change_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "data/template_reader.h"
#include "engine/ui/scroll_pane.h"
#include "items/item.h"
#include "screens/hero/pet_screens_fixture.h"

namespace {

using zib::PetExChangeItem;
using zib::PetExChangePanel;

// The demo's goods: tab 1 holds 1 (the Fox Cub charm 200302 for 50 souls),
// 2 (200302 for 3000 gold), 3 (200301 for 300 diamonds, from level 1003 on), 4 (200001 for 20
// souls) and 5 (200007 for 50 diamonds); tab 2 holds 6, tab 3 holds 7 (200301
// for 200 souls, from level 1002 on); tab 4 is empty.
class PetShopTest : public pet_test::PetScreens {
protected:
    void setProgress(int levelId) {
        zib::DataCenter::instance()->setGlobalBase("levelProgress", eng::Value(levelId));
        ASSERT_TRUE(account()->init());
        ASSERT_EQ(account()->getLevelProgress(), levelId);
    }
    // The card of the goods id on the list, or null.
    static PetExChangeItem* card(PetExChangePanel* shop, int goodsId) {
        for (PetExChangeItem* c : shop->cards())
            if (c->parent() && c->goodsId() == goodsId) return c;
        return nullptr;
    }
    static size_t listed(PetExChangePanel* shop) {
        return shop->goodsList()->innerContainer()->children().size();
    }
};

TEST_F(PetShopTest, CardsRunFourToARowAndAnEmptyTabIsOneRowHigh) {
    PetExChangePanel* shop = open<PetExChangePanel>(29);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentTab(), 1);
    EXPECT_EQ(shop->getTabMaxNum(), 5);
    ASSERT_EQ(shop->cards().size(), 5u) << "built once for the fullest tab";
    ASSERT_EQ(listed(shop), 5u);
    eng::ui::ScrollPane* list = shop->goodsList();
    EXPECT_EQ(list->innerContainerSize(), (eng::Size{580, 400}));
    PetExChangeItem* fifth = card(shop, 5);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->position(), (eng::Vec2{0, 200})) << "the second row's first card";
    EXPECT_EQ(card(shop, 4)->position(), (eng::Vec2{420, 400}));
    EXPECT_EQ(text(card(shop, 2), "TxtPrice"), "3000");
    EXPECT_TRUE(widget(card(shop, 2), "ImgPriceType1")->isVisible());
    EXPECT_FALSE(widget(card(shop, 2), "ImgPriceType")->isVisible());
    EXPECT_EQ(text(card(shop, 1), "TxtName"), zib::Item::getName(200302));
    EXPECT_EQ(widget(shop, "Btn1")->color(), (eng::Color3B{255, 255, 255}));
    EXPECT_EQ(widget(shop, "Btn2")->color(), (eng::Color3B{166, 166, 166}));

    // The current tab again rebuilds nothing.
    fifth->setPosition({7, 7});
    tapOn(widget(shop, "Btn1"));
    EXPECT_EQ(fifth->position(), (eng::Vec2{7, 7}));

    tapOn(widget(shop, "Btn4"));
    EXPECT_EQ(shop->currentTab(), 4);
    EXPECT_EQ(listed(shop), 0u);
    EXPECT_EQ(list->innerContainerSize(), (eng::Size{580, 200}));
    tapOn(widget(shop, "Btn2"));
    ASSERT_EQ(listed(shop), 1u);
    EXPECT_EQ(shop->cards()[0]->goodsId(), 6) << "the cards serve every tab";
}

TEST_F(PetShopTest, AConditionAboveTheProgressHidesTheBuyButton) {
    setProgress(1001);
    PetExChangePanel* shop = open<PetExChangePanel>(29);
    ASSERT_NE(shop, nullptr);
    tapOn(widget(shop, "Btn3"));
    PetExChangeItem* locked = card(shop, 7);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(widget(locked, "TxtCondition")->isVisible());
    EXPECT_FALSE(widget(locked, "BtnBuy")->isVisible());
    shop->close();
    app().step(60);

    setProgress(1002);
    shop = open<PetExChangePanel>(29);
    ASSERT_NE(shop, nullptr);
    tapOn(widget(shop, "Btn3"));
    PetExChangeItem* open = card(shop, 7);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(widget(open, "TxtCondition")->isVisible());
    EXPECT_TRUE(widget(open, "BtnBuy")->isVisible());
}

TEST_F(PetShopTest, BuyingForSoulsLowersTheCountAtOnceAndGoldShortageTakesNothing) {
    setSouls(120);
    setGold(100);
    PetExChangePanel* shop = open<PetExChangePanel>(29);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(text(shop, "TxtNum"), "120");
    // The charm is used as it arrives: a fox cub comes to stay.
    const size_t owned = pets()->getPets().size();
    const size_t dings = effects("ding");
    tapOn(widget(card(shop, 1), "BtnBuy"));
    EXPECT_EQ(souls(), 70);
    EXPECT_EQ(text(shop, "TxtNum"), "70");
    EXPECT_EQ(pets()->getPets().size(), owned + 1);
    EXPECT_EQ(effects("ding"), dings + 1);

    tapOn(widget(card(shop, 2), "BtnBuy"));
    EXPECT_EQ(lastPrompt(), zib::languageText(37));
    EXPECT_EQ(account()->getMoney(), 100);
    EXPECT_EQ(pets()->getPets().size(), owned + 1);
    EXPECT_EQ(effects("ding"), dings + 1);
}

}  // namespace
