// The main shop, the sail reward pack and the first top-up reward inside the
// game over the demo content, archive 1 open on the menu. The demo's
// "ShopData" lists gold 50101-50103 and diamonds 50001-50006, 50006 without a
// first-purchase bonus; 50007, the month card 50013, the sail pack 50020, the
// growth fund 50021 and the free 50030 (cost 0) are not listed. The simulated
// Java side pays every purchase with "SendInfo" "0".
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "account/consume_manager.h"
#include "account/global_info.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/lookup.h"
#include "engine/ui/text.h"
#include "gui/simple_slot_ui.h"
#include "hero/award_rec_manager.h"
#include "items/bag_mgr.h"
#include "platform/shop_mananger.h"
#include "save/data_center.h"
#include "screens/meta/first_reward_panel.h"
#include "screens/meta/sail_reward_panel.h"
#include "screens/meta/shop_panel.h"
#include "screens/meta/title_fixture.h"

namespace {

using zib::ConsumeManager;
using zib::FirstRewardPanel;
using zib::GameContext;
using zib::SailRewardPanel;
using zib::ShopPanel;

// Drives the three purchase screens with taps and direct calls over the headless game, then
// compares what the cards, cash, bag and prompts show. Each test opens a panel by its id through
// open(), acts, and steps frames before it reads a result. A purchase runs from the tap to a
// request to the Java side, and the credit follows only after the frames of settle(). The product
// table ShopPanel::tabItemIds_ is static and outlives a test, so the fixture copies it before and
// puts it back after. Persistence is tested by closing and reopening the archive between two
// panels.
constexpr int kSlideFrames = 12;  // 0.15 s at 1/60 s, and a frame to spare

class ShopRun : public ::testing::Test {
protected:
    // The product table is copied before the first assertion. gtest still runs TearDown when SetUp
    // fails, and an empty copy would then wipe the table for the tests after it.
    void SetUp() override {
        savedIds_ = ShopPanel::tabItemIds_;
        ASSERT_TRUE(run_.toMenu());
        app().step(2);
    }
    // Tests overwrite tab 2 and add tabs 7 and 8; without this they would still be there for the
    // next test in the process.
    void TearDown() override { ShopPanel::tabItemIds_ = savedIds_; }

    eng_testing::HeadlessApp& app() { return run_.app(); }

    // Returns null when no panel opened or when it is of another type, so callers assert on the
    // result before using it. The frames are stepped in either case.
    template <class T>
    T* open(int id, const std::string& param = "", int page = -1) {
        auto* panel = dynamic_cast<T*>(GameContext::openPanel(id, param, page, nullptr, true));
        app().step(40);  // the click delay of a framed panel
        return panel;
    }
    // Product ids of the slots from left to right, with 0 for an empty slot. The centre card is
    // slot 2, so the product in the centre has the list index firstIndex() + 2.
    static std::vector<int> shown(const ShopPanel* shop) {
        std::vector<int> ids;
        for (int i = 0; i < ShopPanel::CARD_COUNT; ++i) ids.push_back(shop->shownId(i));
        return ids;
    }
    static std::string cardText(const ShopPanel* shop, int slot, const std::string& name) {
        auto* text = eng::ui::findByName<eng::ui::Text>(shop->card(slot), name);
        return text ? text->string() : "<none>";
    }
    // A missing node counts as not shown.
    static bool cardTextShown(const ShopPanel* shop, int slot, const std::string& name) {
        auto* text = eng::ui::findByName<eng::ui::Text>(shop->card(slot), name);
        return text && text->isVisible();
    }
    // The assertion leaves only this helper, not the test that called it; the path in the message
    // tells which tap failed.
    void tap(const std::string& path) {
        ASSERT_TRUE(app().tapNode(path)) << path;
        app().step();
    }
    void tapOn(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Vec2 at = eng_testing::HeadlessApp::tapPoint(*node);
        app().tap(at.x, at.y);
        app().step();
    }
    // The frames the Java side needs to answer a purchase.
    void settle() { app().step(10); }
    // Counts requests, not credits: it rises with the tap, before any answer has come.
    size_t payCalls() const { return run_.javaCalls("pellowarnik"); }
    // The ".mp3" added to the name makes the match end at the file's extension, so a longer effect
    // name that merely begins the same is not counted.
    size_t played(const std::string& effect) {
        size_t n = 0;
        for (const auto& e : app().audioLog().entries())
            if (e.name == "playEffect" && e.args.find(effect + ".mp3") != std::string::npos) ++n;
        return n;
    }
    int cash() const { return GameContext::globalInfo->getCash(); }
    // A reference to the running log, so a test that wants to compare sizes must copy size()
    // before it acts.
    const std::vector<std::string>& tips() const {
        return zib::ActionCaster::instance()->promptLog();
    }
    // The item cells of an offer: each one's x from the button's x - 85 (all
    // at 0.8 scale, 70 above the button).
    static std::vector<float> cellOffsets(eng::ui::Widget* root) {
        // The offsets keep the order of the children, so a comparison checks order and number as
        // well as places. Without the button the list stays empty and the comparison fails.
        std::vector<float> xs;
        auto* button = eng::ui::findByName<eng::ui::Widget>(root, "Btn1");
        if (!button) return xs;
        for (eng::Node* child : root->children())
            if (auto* cell = dynamic_cast<zib::SimpleSlotUI*>(child)) {
                // A cell at the button's x + 35 gives 35 + 85 = 120, the second offset both packs
                // expect.
                xs.push_back(cell->positionX() - (button->positionX() - 85));
                EXPECT_EQ(cell->scale(), 0.8f);
                EXPECT_EQ(cell->positionY(), button->positionY() + 70);
            }
        return xs;
    }
    // Panels carry their id as the tag on the panel layer, so the id alone finds them.
    bool isOpen(int panelId) {
        return GameContext::getPanelUILayer(false)->getChildByTag(panelId) != nullptr;
    }
    // Archive 1 closed and opened again, as the next start of the game finds it.
    bool reopenArchive() {
        // The database is closed before the flag is cleared and the archive opened again. What is
        // read afterwards comes from the saved data, so managers are asked for again through
        // instance().
        zib::DataCenter::instance()->closeDB();
        GameContext::isInitSaveData_ = false;
        return GameContext::initDataBase(1);
    }

    title_test::TitleRun run_;
    std::map<int, std::vector<int>> savedIds_;
};

// ---- Tabs and the row of cards -------------------------------------------------

TEST_F(ShopRun, TabsListTheirShownProductsByIdAndStartWhereTheOpenerSays) {
    ShopPanel* shop = open<ShopPanel>(21, "2");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentTab(), 2);
    EXPECT_EQ(shown(shop), (std::vector<int>{50001, 50002, 50003, 50004, 50005}))
        << "the hidden 50007, 50013 and 50030 are not listed";
    // The tab holds six products but the row has five slots: 50006 waits beyond the right edge,
    // while the third product, 50003, stands in the centre.
    EXPECT_EQ(ShopPanel::tabItemIds_[2],
              (std::vector<int>{50001, 50002, 50003, 50004, 50005, 50006}));
    EXPECT_EQ(shop->card(2)->scale(), 1.0f);
    EXPECT_EQ(shop->card(0)->scale(), 0.6f);
    EXPECT_EQ(cardText(shop, 2, "TxtPrice"), zib::languageText(20) + "68");
    EXPECT_EQ(cardText(shop, 2, "TxtItem"), "Box of diamonds");
    EXPECT_TRUE(cardTextShown(shop, 2, "TxtFirstBuy"));
    EXPECT_EQ(cardText(shop, 2, "TxtFirstBuy"), "First purchase: 680 more");
    EXPECT_TRUE(cardTextShown(shop, 3, "TxtFirstBuy"));

    auto* gold = eng::ui::findByName<eng::ui::Button>(shop->layoutRoot(), "BtnGold");
    auto* diamond = eng::ui::findByName<eng::ui::Button>(shop->layoutRoot(), "BtnDiamond");
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(diamond, nullptr);
    // The chosen tab's button takes no touch, so the open tab can't be chosen again; the tap below
    // swaps the two.
    EXPECT_FALSE(diamond->isTouchEnabled());
    EXPECT_TRUE(gold->isTouchEnabled());

    // Compared as a difference, so sounds played earlier don't matter.
    const size_t chosen = played("BtnChoose");
    tapOn(gold);
    EXPECT_EQ(shop->currentTab(), 1);
    EXPECT_EQ(played("BtnChoose"), chosen + 1);
    // Three products fill slots 0 to 2 and leave two empty slots, whose cards are hidden.
    EXPECT_EQ(shown(shop), (std::vector<int>{50101, 50102, 50103, 0, 0}));
    EXPECT_FALSE(shop->card(3)->isVisible());
    EXPECT_FALSE(gold->isTouchEnabled());
    EXPECT_TRUE(diamond->isTouchEnabled());
}

TEST_F(ShopRun, AnEmptyParameterOpensGoldAndPageTwoMovesToDiamondsSilently) {
    ShopPanel* shop = open<ShopPanel>(21, "", 2);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentTab(), 2);
    // The tab sound belongs to a tap on a tab button; a switch made by code plays none.
    EXPECT_EQ(played("BtnChoose"), 0u);
    // A page of -1 means no change, which is also the default that open() passes.
    shop->switchPage(-1);
    EXPECT_EQ(shop->currentTab(), 2);
}

// ---- Scrolling --------------------------------------------------------------------

TEST_F(ShopRun, SevenProductsScrollRightUntilTheLastIsCentred) {
    // Written before the shop opens, which takes the list as it finds it.
    ShopPanel::tabItemIds_[2] = {50001, 50002, 50003, 50004, 50005, 50006, 50101};
    ShopPanel* shop = open<ShopPanel>(21, "2");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shown(shop), (std::vector<int>{50001, 50002, 50003, 50004, 50005}));
    // The scroll ends when the last product is in the centre: index 6 of seven stands in slot 2
    // when the first index is 6 - 2 = 4.
    for (int first = 1; first <= 4; ++first) {
        shop->nextItem(nullptr, 1);
        EXPECT_TRUE(shop->isAnimating());
        // The index changes at once, while the cards need the slide's frames to catch up.
        EXPECT_EQ(shop->firstIndex(), first);
        app().step(kSlideFrames);
        EXPECT_FALSE(shop->isAnimating());
    }
    EXPECT_EQ(shown(shop), (std::vector<int>{50005, 50006, 50101, 0, 0}));
    EXPECT_FALSE(cardTextShown(shop, 1, "TxtFirstBuy")) << "50006 has no first-purchase bonus";
    // One more step would ask for index 5 + 2 = 7 in the centre, past the last index 6.
    shop->nextItem(nullptr, 1);
    EXPECT_FALSE(shop->isAnimating()) << "the centre would be empty";
    EXPECT_EQ(shop->firstIndex(), 4);

    // The layout counts positions from 1, so GrpPosition1 is slot 0 and its tap scrolls by -2,
    // from 4 to 2.
    tap("GrpPosition1/GrpColor");  // the side card two to the left
    EXPECT_EQ(shop->firstIndex(), 2);
    app().step(kSlideFrames);
    EXPECT_EQ(shown(shop)[2], 50005);
}

TEST_F(ShopRun, OneProductOnlyComesToTheCentreByTwoStepsAndNoneScrollsNothing) {
    ShopPanel::tabItemIds_[7] = {50003};
    ShopPanel::tabItemIds_[8] = {};
    ShopPanel* shop = open<ShopPanel>(21, "7");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shown(shop), (std::vector<int>{50003, 0, 0, 0, 0}));
    // With the first index at 0 these steps would centre the indexes 3, 1 and 4, where a list of
    // one has nothing, so each is refused.
    for (int step : {1, -1, 2}) {
        shop->nextItem(nullptr, step);
        EXPECT_EQ(shop->firstIndex(), 0) << "step " << step;
    }
    shop->nextItem(nullptr, -2);
    // A negative first index is valid: -2 + 2 = 0 puts the only product in the centre and leaves
    // two empty slots to its left.
    EXPECT_EQ(shop->firstIndex(), -2);
    app().step(kSlideFrames);
    EXPECT_EQ(shown(shop), (std::vector<int>{0, 0, 50003, 0, 0}));

    // The switch also returns the first index from -2 to 0, as the last check confirms.
    shop->switchPage(8);
    for (int slot = 0; slot < ShopPanel::CARD_COUNT; ++slot)
        EXPECT_FALSE(shop->card(slot)->isVisible()) << slot;
    for (int step : {-2, -1, 1, 2}) shop->nextItem(nullptr, step);
    EXPECT_FALSE(shop->isAnimating());
    EXPECT_EQ(shop->firstIndex(), 0);
}

TEST_F(ShopRun, ASwipeScrollsOneStepSilentlyAndASecondOneMidSlideNothing) {
    ShopPanel* shop = open<ShopPanel>(21, "2");
    ASSERT_NE(shop, nullptr);
    const size_t clicks = played("BtnClick");
    app().touchBegin(0, 400, 300);
    app().step();
    app().touchMove(0, 340, 300);  // 60 to the left: the next product
    app().step();
    EXPECT_EQ(shop->firstIndex(), 1);
    EXPECT_TRUE(shop->isAnimating());
    app().touchMove(0, 280, 300);  // another 60 while the cards slide
    app().step();
    EXPECT_EQ(shop->firstIndex(), 1);
    app().touchMove(0, 250, 300);  // 30 from where the last move left it
    // Enough frames for the slide to end, so the row can be read at rest.
    app().step(kSlideFrames);
    EXPECT_EQ(shop->firstIndex(), 1) << "the reference moved with the ignored swipe";
    app().touchEnd(0, 250, 300);
    app().step();
    EXPECT_EQ(played("BtnClick"), clicks);
    // The first index 1 puts list index 3 in the centre.
    EXPECT_EQ(shown(shop)[2], 50004);
}

// ---- Buying -----------------------------------------------------------------------

TEST_F(ShopRun, TheCentreCardIsPaidOnceAndItsFirstPurchaseNoteStaysGone) {
    ShopPanel* shop = open<ShopPanel>(21, "2");
    ASSERT_NE(shop, nullptr);
    const int before = cash();
    // The doubled amount below holds only while the first purchase of this product is still open.
    ASSERT_TRUE(zib::ShopMananger::getInstance()->isItemFirstBuy(50003));
    tap("GrpPosition3/BtnBuy");
    EXPECT_EQ(payCalls(), 1u);
    EXPECT_EQ(cash(), before) << "the shop credits nothing itself";
    settle();
    // 680 for the product and 680 more for its first purchase, 1360 together.
    EXPECT_EQ(cash(), before + 680 + 680);
    EXPECT_EQ(played("perchaseSuccess"), 1u);
    EXPECT_EQ(cardText(shop, 2, "TxtFirstBuy"), "");

    // A repeated answer of the Java side names no open order.
    run_.java().fire("SendInfo", {std::string("0")});
    settle();
    EXPECT_EQ(cash(), before + 1360);

    // Leaving the tab and coming back fills the cards again: the bought product hides its note,
    // and its neighbour 50002 keeps its own.
    shop->switchPage(1);
    shop->switchPage(2);
    EXPECT_FALSE(cardTextShown(shop, 2, "TxtFirstBuy"));
    EXPECT_TRUE(cardTextShown(shop, 1, "TxtFirstBuy"));

    // The shop is closed before the archive is reopened, so the last check reads a new panel over
    // the saved record.
    shop->close();
    app().step(40);
    ASSERT_TRUE(reopenArchive());
    ShopPanel* again = open<ShopPanel>(21, "2");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(cardTextShown(again, 2, "TxtFirstBuy"));
}

TEST_F(ShopRun, ACardBuysOnlyTheProductItShowsAndNothingWhileSliding) {
    ShopPanel* shop = open<ShopPanel>(21, "2");
    ASSERT_NE(shop, nullptr);
    ShopPanel::tabItemIds_[7] = {50003};
    shop->switchPage(7);
    // Slots 1 and 4 exist but are empty, since the only product is in slot 0; 5, -1 and 99 lie
    // outside the row.
    for (int slot : {1, 4, 5, -1, 99}) shop->buyItem(nullptr, slot);
    app().step();
    EXPECT_EQ(payCalls(), 0u);

    shop->switchPage(2);
    shop->nextItem(nullptr, 1);
    // Mid-slide the first index has already moved on, so a purchase now could take a product other
    // than the one the player sees; it is refused.
    shop->buyItem(nullptr, 2);
    app().step();
    EXPECT_EQ(payCalls(), 0u) << "the cards are sliding";
    app().step(kSlideFrames);
    ASSERT_FALSE(shop->isAnimating());
    ASSERT_EQ(shop->shownId(2), 50004);
    shop->buyItem(nullptr, 2);
    app().step();
    EXPECT_EQ(payCalls(), 1u);
    // The count of requests can't tell which product was asked for, so the arguments are searched
    // for the id.
    size_t ofCentre = 0;
    for (const auto& e : run_.java().log().entries("javaside", "invoke"))
        if (e.args.find("pc50004") != std::string::npos) ++ofCentre;
    EXPECT_EQ(ofCentre, 1u) << "the centre card's product";
}

TEST_F(ShopRun, ACreditOfAProductNotOnScreenChangesNoCardButIsHeard) {
    ShopPanel* shop = open<ShopPanel>(21, "1");
    ASSERT_NE(shop, nullptr);
    // The credit is given directly, without a request, for a diamond product while the gold tab is
    // open.
    GameContext::payCallBack(50006);
    EXPECT_EQ(played("perchaseSuccess"), 1u);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(cardTextShown(shop, slot, "TxtFirstBuy")) << slot;
    EXPECT_NE(cardText(shop, 0, "TxtFirstBuy"), "");
}

// ---- The sail reward pack ---------------------------------------------------------

TEST_F(ShopRun, TheSailPackIsBoughtOnceGivesItsItemsAndCloses) {
    auto* pack = open<SailRewardPanel>(40);
    ASSERT_NE(pack, nullptr);
    EXPECT_FALSE(pack->usesFrame());
    EXPECT_EQ(cellOffsets(pack->layoutRoot()), (std::vector<float>{0, 120, 180}));

    // The panel hears of credits for other products too and must close only for its own.
    GameContext::payCallBack(50013);
    app().step();
    EXPECT_TRUE(isOpen(40)) << "another product's credit";

    zib::BagMgr* bags = zib::BagMgr::instance();
    tap("SailRewardPanel/Btn1");
    EXPECT_EQ(payCalls(), 1u);
    settle();
    for (int id : {200212, 100115, 100125}) EXPECT_EQ(bags->getItemNum(id), 1) << id;
    ASSERT_FALSE(tips().empty());
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // item names open.
    EXPECT_EQ(tips().back().rfind(zib::languageText(125) + ": ", 0), 0u) << tips().back();
    app().step(2);
    EXPECT_FALSE(isOpen(40));

    // The pack can be opened again after it was bought, but its button then sends no request and
    // gives no items.
    ASSERT_NE(open<SailRewardPanel>(40), nullptr);
    tap("SailRewardPanel/Btn1");
    settle();
    EXPECT_EQ(payCalls(), 1u) << "bought already";
    EXPECT_EQ(bags->getItemNum(200212), 1);
}

// ---- The first top-up reward --------------------------------------------------------

TEST_F(ShopRun, WithoutAPurchaseTheFirstRewardSendsToTheDiamondShop) {
    // A product of cost 0 is no purchase.
    ConsumeManager::instance()->addIAPRecorder(50030);
    auto* gift = open<FirstRewardPanel>(39);
    ASSERT_NE(gift, nullptr);
    EXPECT_FALSE(gift->usesFrame());
    EXPECT_EQ(cellOffsets(gift->layoutRoot()), (std::vector<float>{0, 120, 180, 240}));
    tap("FirstRewardPanel/Btn1");
    app().step();
    ASSERT_FALSE(tips().empty());
    EXPECT_EQ(tips().back(), zib::languageText(590));
    auto* shop = dynamic_cast<ShopPanel*>(GameContext::getPanelUILayer(false)->getChildByTag(21));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentTab(), 2);
    EXPECT_TRUE(isOpen(39)) << "the shop opens over it";
    // The last child of the layer is the one on top.
    EXPECT_EQ(GameContext::getPanelUILayer(false)->children().back(), shop);
    // Being sent to the shop must not use up the reward, so no record may exist yet.
    EXPECT_FALSE(zib::AwardRecManager::instance().checkAwardRec("other", "firstAward"));
}

TEST_F(ShopRun, AfterAPurchaseTheFirstRewardGivesFourItemsOnce) {
    // Records a purchase without a payment, which is what unlocks the reward.
    ConsumeManager::instance()->addIAPRecorder(50001);
    zib::BagMgr* bags = zib::BagMgr::instance();
    ASSERT_NE(open<FirstRewardPanel>(39), nullptr);
    tap("FirstRewardPanel/Btn1");
    app().step();
    EXPECT_EQ(bags->getItemNum(200203), 1);
    EXPECT_EQ(bags->getItemNum(200311), 1);
    EXPECT_EQ(bags->getItemNum(200123), 1);
    EXPECT_EQ(bags->getItemNum(200007), 12888);
    ASSERT_FALSE(tips().empty());
    // Items are joined as name*count with a comma between them and none at the end.
    EXPECT_EQ(tips().back(), zib::languageText(125) + ": " + zib::Item::getName(200203) + "*1," +
                                 zib::Item::getName(200311) + "*1," + zib::Item::getName(200123) +
                                 "*1," + zib::Item::getName(200007) + "*12888");
    EXPECT_FALSE(isOpen(39));

    // No save is asked for here, so finding both the record and the items afterwards shows that
    // the claim stored them.
    ASSERT_TRUE(reopenArchive());
    EXPECT_TRUE(zib::AwardRecManager::instance().checkAwardRec("other", "firstAward"));
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(200203), 1) << "saved with the record";
    ASSERT_NE(open<FirstRewardPanel>(39), nullptr);
    const size_t shown = tips().size();
    tap("FirstRewardPanel/Btn1");
    app().step();
    // A second claim gives no prompt and no items, and unlike the first it leaves the panel open.
    EXPECT_EQ(tips().size(), shown);
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(200203), 1);
    EXPECT_TRUE(isOpen(39));
}

}  // namespace
