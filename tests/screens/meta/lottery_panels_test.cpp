// The obtained-items pop-up, the treasure lottery, the mystery shop and the
// town buff lottery inside the game over the demo content with archive 1
// open. The demo's "TreasureData": box 1 the Tide Chest (first single draw
// lottery 101, one entry: the suit piece 107001; then 102), box 2 the Gem
// Chest up to progress 1001 (first single 111: a Dragon Pearl; then one of
// 112-114: herbs, ore or an old map; first ten 115: Golden Breams) and the
// Great Gem Chest from 1002 (first single 116, then "112|999", 999 being no
// lottery), box 3 the Sage Chest. "BuffLottoData" 2 always draws buff 3001
// (Shrine Might, 5400 s). The peer's clock is a fake transport's reply.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/buff_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http_client.h"
#include "engine/ui/lookup.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/pop_ui_layer.h"
#include "gui/simple_slot_ui.h"
#include "gui/support/item_run.h"
#include "hero/char_info.h"
#include "hero/char_records.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/slot_list.h"
#include "platform/net_time.h"
#include "platform/server_config.h"
#include "save/data_center.h"
#include "screens/meta/item_result_panel.h"
#include "screens/meta/mystery_shop.h"
#include "screens/meta/npc_buy_panel.h"
#include "screens/meta/treasure_panel.h"
#include "skeleton/skeleton_node.h"
#include "util/utils.h"

namespace {

using eng::net::FakeTransport;
using eng::net::HttpMethod;
using zib::GameContext;
using zib::ItemResultPanel;
using zib::MysteryShop;
using zib::NpcBuyPanel;
using zib::TreasurePanel;

constexpr int kDragonPearl = 200007;
constexpr int kGoldenBream = 200010;
constexpr int kTideSabre = 107001;

class Lottery : public gui_test::ItemRun {
protected:
    void SetUp() override {
        ItemRun::SetUp();
        if (HasFatalFailure()) return;
        http_ = dynamic_cast<FakeTransport*>(eng::Engine::get().http().transport());
        ASSERT_NE(http_, nullptr);
        ASSERT_TRUE(zib::ServerConfig::current().setHost("http://127.0.0.1:9"));
        zib::NetTime::forget();
        // The content store is the process's: the skeletons these screens
        // load go with the engine.
        app().onTeardown([] {
            zib::ResourceManager& store = zib::ResourceManager::instance();
            for (const char* name : {"baodian_fx", "baoxiang_1", "baoxiang_2", "baoxiang_3",
                                     "baopen_fx", "chouqian"}) {
                store.releaseSkelData(name);
                store.releaseAtlasData(std::string(name) + ".atlas");
            }
        });
        GameContext::globalInfo->addCash(1000, 1, false);
        GameContext::globalInfo->addMoney(1000, 1, false);
    }
    void TearDown() override {
        zib::ServerConfig::current() = {};
        ItemRun::TearDown();
    }

    // The peer's clock answers t to the next request, which is made now
    // (once per test: the fake peer keeps its last answer for later
    // requests; later days come from the clock).
    void serverTime(int64_t t) {
        http_->reply(HttpMethod::Get, zib::NetTime::kPath, 200, std::to_string(t));
        GameContext::requestNetTime(nullptr, "");
        app().step(3);
        ASSERT_EQ(GameContext::getNetTime(false), t);
    }
    // Unix time of a server day's start (UTC+8) plus seconds.
    static int64_t dayStart(int64_t day, int64_t seconds = 3600) {
        return day * 86400 - zib::NetTime::kRefreshOffset + seconds;
    }
    // The account's level progress, as a stored archive has it.
    void setProgress(int levelId) {
        zib::DataCenter::instance()->setGlobalBase("levelProgress", eng::Value(levelId));
        ASSERT_TRUE(GameContext::globalInfo->init());
        ASSERT_EQ(GameContext::globalInfo->getLevelProgress(), levelId);
    }

    template <class T>
    T* open(int id, const std::string& param = "") {
        auto* panel = dynamic_cast<T*>(GameContext::openPanel(id, param, -1, nullptr, true));
        app().step(40);  // past the frame's click delay
        return panel;
    }
    int cash() const { return GameContext::globalInfo->getCash(); }
    int money() const { return GameContext::globalInfo->getMoney(); }
    zib::CharRecords& records() const { return *GameContext::charInfo->getRecords(); }
    const std::vector<std::string>& prompts() const {
        return zib::ActionCaster::instance()->promptLog();
    }
    // The obtained-items pop-ups on the pop-up layer.
    std::vector<ItemResultPanel*> popups() const {
        std::vector<ItemResultPanel*> found;
        for (eng::Node* child : GameContext::getPopUILayer()->children())
            if (auto* pop = dynamic_cast<ItemResultPanel*>(child)) found.push_back(pop);
        return found;
    }
    void tapIn(eng::Node* root, const std::string& name) { tapOn(eng::ui::findByName(root, name)); }
    static std::string text(eng::Node* root, const std::string& name) {
        auto* t = eng::ui::findByName<eng::ui::Text>(root, name);
        return t ? t->string() : "<none>";
    }
    static bool shown(const eng::Node* node) { return node && node->isVisible(); }

    FakeTransport* http_ = nullptr;
};

// ---- The obtained-items pop-up ------------------------------------------------------

TEST_F(Lottery, ThePopUpRevealsEightCellsOneByOneAndTheButtonWithTheLast) {
    std::vector<std::vector<int>> items;
    for (int k = 0; k < 8; ++k) items.push_back({200001, k + 1});
    zib::ActionCaster::instance()->castItemResultPanel(items, 5, true, nullptr);
    ASSERT_EQ(popups().size(), 1u);
    ItemResultPanel* pop = popups()[0];
    ASSERT_EQ(pop->cells().size(), 8u);
    EXPECT_EQ(pop->rows(), 2);
    EXPECT_FALSE(shown(pop->sureButton()));
    EXPECT_FALSE(shown(pop->singlePicture()));
    ASSERT_NE(pop->burst(), nullptr);

    // Frames of 10 ms: cell k shows 0.2 k + 0.15 s after the start, the
    // button with the eighth.
    std::vector<double> seen(8, -1);
    double sure = -1;
    double bursts = 0;
    for (int frame = 1; frame <= 200; ++frame) {
        app().step(1, 0.01);
        const double t = frame * 0.01;
        for (size_t k = 0; k < 8; ++k)
            if (seen[k] < 0 && pop->cells()[k]->isVisible()) seen[k] = t;
        if (sure < 0 && shown(pop->sureButton())) sure = t;
        if (bursts == 0 && pop->burst()->isVisible()) bursts = t;
    }
    for (size_t k = 0; k < 8; ++k) EXPECT_NEAR(seen[k], 0.2 * k + 0.15, 0.015) << "cell " << k;
    EXPECT_NEAR(sure, 1.55, 0.015);
    EXPECT_NEAR(bursts, 0.0, 0.015);
    // Five a row from the top: the first row at y 73, the second at 0.
    EXPECT_EQ(pop->cells()[4]->positionY(), 73);
    EXPECT_EQ(pop->cells()[5]->positionY(), 0);
    EXPECT_EQ(pop->cells()[5]->positionX(), 0);
    EXPECT_EQ(pop->list()->innerContainerSize().height, 146);

    // Confirming closes it, not cancelled.
    bool confirmed = false;
    pop->setCloseCallback([&](zib::PopPanel* p) { confirmed = p != nullptr; });
    tapOn(pop->sureButton());
    EXPECT_TRUE(confirmed);
}

TEST_F(Lottery, ThePopUpsRowsSingleEntryUnknownItemsAndNoAnimation) {
    auto* caster = zib::ActionCaster::instance();
    // Three at five a row: still two rows, all three in the top one.
    caster->castItemResultPanel({{200001, 1}, {200002, 2}, {200005, 1}}, 5, true, nullptr);
    ItemResultPanel* three = popups().back();
    EXPECT_EQ(three->rows(), 2);
    for (zib::SimpleSlotUI* cell : three->cells()) EXPECT_EQ(cell->positionY(), 73);
    three->removeFromParent();

    // One entry: enlarged in the middle, the picture and the button at once.
    caster->castItemResultPanel({{kDragonPearl, 3, 7}}, 5, true, nullptr);
    ItemResultPanel* one = popups().back();
    ASSERT_EQ(one->cells().size(), 1u);
    zib::SimpleSlotUI* cell = one->cells()[0];
    EXPECT_FLOAT_EQ(cell->scale(), 1.15f);
    EXPECT_EQ(cell->bagSlotId(), 7) << "the third value is the cell's mark";
    EXPECT_FLOAT_EQ(cell->positionX(), one->list()->contentSize().width / 2 - 4);
    EXPECT_FLOAT_EQ(cell->positionY(), one->list()->contentSize().height / 2 + 6);
    EXPECT_TRUE(cell->isVisible());
    EXPECT_TRUE(shown(one->sureButton()));
    EXPECT_TRUE(shown(one->singlePicture()));
    one->removeFromParent();

    // Unknown items and short entries are left out; one a row is read as
    // two; without animation every cell and the button show at once.
    caster->castItemResultPanel({{999999, 1}, {200001, 1}, {5}, {200002, 1}, {200005, 2}}, 1, false,
                                nullptr);
    ItemResultPanel* plain = popups().back();
    ASSERT_EQ(plain->cells().size(), 3u);
    EXPECT_EQ(plain->rows(), 2);
    for (zib::SimpleSlotUI* c : plain->cells()) EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(shown(plain->sureButton()));
    EXPECT_EQ(plain->burst(), nullptr);
    EXPECT_EQ(plain->cells()[2]->positionY(), 0) << "the third cell starts the second row";
}

// ---- The treasure lottery -------------------------------------------------------------

TEST_F(Lottery, TreasureBox2FirstDrawsThenTheOrdinaryTablesAndThePopUp) {
    eng::Engine::get().random().seed(7);
    EXPECT_FALSE(TreasurePanel::isTreasurePanelOpen);
    auto* panel = open<TreasurePanel>(TreasurePanel::kPanelId);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(TreasurePanel::isTreasurePanelOpen);
    EXPECT_EQ(panel->rowId(1), "1");
    EXPECT_EQ(panel->rowId(2), "2");
    EXPECT_EQ(panel->rowId(3), "3");
    eng::ui::Widget* box2 =
        eng::ui::findByName<eng::ui::Widget>(panel->layoutRoot(), "GrpTreasure2");
    EXPECT_EQ(text(box2, "TxtName"), "Gem Chest");
    EXPECT_EQ(text(box2, "TxtPrice1"), "5");
    EXPECT_EQ(text(box2, "TxtPrice10"), "45");

    // The first single draw: the first-purchase table, paid once.
    const int before = cash();
    const int pearls = bags()->getItemNum(kDragonPearl);
    tapIn(box2, "BtnBuy1");
    EXPECT_EQ(cash(), before - 5);
    ASSERT_EQ(panel->results().size(), 1u);
    EXPECT_EQ(panel->results()[0][0], kDragonPearl);
    EXPECT_EQ(bags()->getItemNum(kDragonPearl), pearls + 1);
    EXPECT_TRUE(records().hasTreasureBuyRecord(2, false));
    EXPECT_FALSE(records().hasTreasureBuyRecord(2, true));
    // Opening: taps and the back button do nothing; the pop-up comes at the
    // animation's end.
    EXPECT_TRUE(panel->isOpening());
    EXPECT_TRUE(popups().empty());
    panel->lottoItem(nullptr, 2, false);
    panel->backHandler(nullptr, 2);
    EXPECT_EQ(cash(), before - 5);
    EXPECT_NE(panel->parent(), nullptr);
    ASSERT_TRUE(app().runUntil([&] { return !panel->isOpening(); }, 120));
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->items(), panel->results());
    EXPECT_EQ(panel->boxSkeleton(1)->currentAnimationName(), "idle");
    popups()[0]->removeFromParent();

    // The second single draw: one of the ordinary lotteries.
    const std::set<int> ordinary = {200001, 200002, 200005};
    tapIn(box2, "BtnBuy1");
    ASSERT_EQ(panel->results().size(), 1u);
    EXPECT_TRUE(ordinary.count(panel->results()[0][0])) << panel->results()[0][0];
    ASSERT_TRUE(app().runUntil([&] { return !panel->isOpening(); }, 120));
    popups()[0]->removeFromParent();

    // A first ten-draw still draws from its own first table: ten breams,
    // shown two rows of five.
    const int beforeTen = cash();
    tapIn(box2, "BtnBuy10");
    EXPECT_EQ(cash(), beforeTen - 45);
    ASSERT_EQ(panel->results().size(), 10u);
    for (const auto& r : panel->results()) EXPECT_EQ(r[0], kGoldenBream);
    ASSERT_TRUE(app().runUntil([&] { return !panel->isOpening(); }, 120));
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->rows(), 2);
    EXPECT_TRUE(records().hasTreasureBuyRecord(2, true));

    panel->close();
    app().step(40);
    EXPECT_FALSE(TreasurePanel::isTreasurePanelOpen);
}

TEST_F(Lottery, TreasureBox1GivesTheFirstMissingSuitPieceAndTheMarkOutlivesAReopen) {
    ASSERT_NE(give(kTideSabre), nullptr);       // piece 0
    ASSERT_NE(give(kTideSabre + 10), nullptr);  // piece 1
    auto* panel = open<TreasurePanel>(TreasurePanel::kPanelId);
    ASSERT_NE(panel, nullptr);
    tapIn(eng::ui::findByName(panel->layoutRoot(), "GrpTreasure1"), "BtnBuy1");
    ASSERT_EQ(panel->results().size(), 1u);
    EXPECT_EQ(panel->results()[0][0], kTideSabre + 20);
    EXPECT_NE(bags()->getEquipSlot(kTideSabre + 20, true), nullptr);
    ASSERT_TRUE(app().runUntil([&] { return !panel->isOpening(); }, 120));
    panel->removeFromParent();

    // The mark went into the file with the goods.
    zib::DataCenter::instance()->closeDB();
    GameContext::isInitSaveData_ = false;
    ASSERT_TRUE(GameContext::initDataBase(1));
    EXPECT_TRUE(records().hasTreasureBuyRecord(1, false));
    EXPECT_NE(bags()->getEquipSlot(kTideSabre + 20, true), nullptr);
}

TEST_F(Lottery, TreasureRefusesBeforePayingAndFollowsTheProgressOnEntry) {
    auto* panel = open<TreasurePanel>(TreasurePanel::kPanelId);
    ASSERT_NE(panel, nullptr);
    eng::ui::Widget* box2 =
        eng::ui::findByName<eng::ui::Widget>(panel->layoutRoot(), "GrpTreasure2");

    int before = cash();
    // Not enough diamonds: prompt 38, the shop, nothing charged.
    GameContext::globalInfo->addCash(-cash() + 3, 1, false);
    tapIn(box2, "BtnBuy1");
    EXPECT_EQ(cash(), 3);
    EXPECT_EQ(prompts().back(), zib::languageText(38));
    EXPECT_FALSE(records().hasTreasureBuyRecord(2, false));
    GameContext::globalInfo->addCash(1000, 1, false);
    GameContext::getPanelUILayer(false)->removeChildByTag(21);
    app().step(2);

    // The progress rises while the panel is away: the next entry offers box
    // 2's later row; an unchanged progress keeps the rows.
    panel->retain();
    panel->removeFromParent(false);
    ASSERT_NO_FATAL_FAILURE(setProgress(1002));
    GameContext::getPanelUILayer(false)->addChild(panel);
    panel->release();
    app().step(2);
    EXPECT_EQ(panel->rowId(2), "4");
    EXPECT_EQ(text(box2, "TxtName"), "Great Gem Chest");
    EXPECT_EQ(panel->rowId(3), "3");
    tapIn(box2, "BtnBuy1");  // the first draw: lottery 116
    ASSERT_EQ(panel->results().size(), 1u);
    EXPECT_EQ(panel->results()[0][0], 200212);
    ASSERT_TRUE(app().runUntil([&] { return !panel->isOpening(); }, 120));

    // The ordinary single draw names a lottery that does not exist: nothing
    // is sold, whichever id would be picked.
    before = cash();
    for (int i = 0; i < 5; ++i) {
        tapIn(box2, "BtnBuy1");
        EXPECT_FALSE(panel->isOpening());
    }
    EXPECT_EQ(cash(), before);
}

TEST_F(Lottery, OverlappingTreasureRowsOfferTheLowestId) {
    ASSERT_NO_FATAL_FAILURE(setProgress(1003));
    auto* panel = open<TreasurePanel>(TreasurePanel::kPanelId);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->rowId(3), "3") << "rows 3 and 6 both hold 1003";
    bool logged = false;
    for (const auto& line : app().logLines())
        logged |= line.text.find("rows 3 and 6 of box 3") != std::string::npos;
    EXPECT_TRUE(logged);
}

// ---- The mystery shop --------------------------------------------------------------------

TEST_F(Lottery, TheMysteryShopRefreshesOnceADayAndWhenTheServerTimeComesLate) {
    // The peer answers day 20000 first, then day 20001.
    http_->reply(HttpMethod::Get, zib::NetTime::kPath, 200, std::to_string(dayStart(20000)));
    http_->reply(HttpMethod::Get, zib::NetTime::kPath, 200, std::to_string(dayStart(20001)));
    GameContext::requestNetTime(nullptr, "");
    app().step(3);
    ASSERT_EQ(GameContext::getNetTime(false), dayStart(20000));
    auto* shop = open<MysteryShop>(MysteryShop::kPanelId);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(records().getMysteryItems().size(), 9u);
    const uint64_t firstRefresh = records().getMysteryRefreshTime();
    EXPECT_EQ(GameContext::getTimeStampDay(static_cast<time_t>(firstRefresh), true), 20000u);
    // Offer 1 sits in cell 9 and carries the glow.
    EXPECT_EQ(shop->cell(1)->name(), "GrpItem9");
    EXPECT_NE(eng::ui::findByName(shop->cell(1), "GrpIcon")->getChildByName("baopen_fx"), nullptr);
    shop->close();
    app().step(40);

    // The same day: no refresh.
    app().clock().advance(3600);
    shop = open<MysteryShop>(MysteryShop::kPanelId);
    EXPECT_EQ(records().getMysteryRefreshTime(), firstRefresh);
    shop->close();
    app().step(40);

    // No server time at opening: the offers stay; the late answer of the
    // next day refreshes the open shop.
    zib::NetTime::forget();
    shop = open<MysteryShop>(MysteryShop::kPanelId);
    ASSERT_NE(shop, nullptr);
    app().step(5);
    EXPECT_EQ(
        GameContext::getTimeStampDay(static_cast<time_t>(records().getMysteryRefreshTime()), true),
        20001u);
}

TEST_F(Lottery, TheMysteryShopChargesGoldForBothPricesAndRefreshesOnlyWithTheServerTime) {
    ASSERT_NO_FATAL_FAILURE(serverTime(dayStart(20000)));
    auto* shop = open<MysteryShop>(MysteryShop::kPanelId);
    ASSERT_NE(shop, nullptr);
    // Offer 9 is row 91 (gold 900) or row 92 (gold 90 and diamonds 45):
    // paid refreshes until it is row 92, each 20 diamonds.
    for (int i = 0; i < 60 && records().getMysteryItems()[8].id != 92; ++i) {
        const int before = cash();
        tapOn(eng::ui::findByName(shop->layoutRoot(), "Btn1"));
        EXPECT_EQ(cash(), before - MysteryShop::REFRESH_PRICE);
    }
    ASSERT_EQ(records().getMysteryItems()[8].id, 92);
    EXPECT_TRUE(shown(shop->goldMark(9)));
    EXPECT_TRUE(shown(shop->diamondMark(9)));
    EXPECT_EQ(shop->priceText(9)->string(), "90");
    const int gold = money();
    const int diamonds = cash();
    tapOn(shop->buyButton(9));
    EXPECT_EQ(money(), gold - 90);
    EXPECT_EQ(cash(), diamonds);
    EXPECT_FALSE(shown(shop->buyButton(9)));
    EXPECT_TRUE(shown(shop->boughtText(9)));
    EXPECT_EQ(prompts().back(), zib::languageText(97, {{"name", "Iron Ore"}, {"num", "1"}}));

    // A paid refresh clears every bought mark.
    tapOn(eng::ui::findByName(shop->layoutRoot(), "Btn1"));
    for (const auto& offer : records().getMysteryItems()) EXPECT_EQ(offer.bought, 0);
    EXPECT_TRUE(shown(shop->buyButton(9)));

    // Without the server time a refresh costs nothing and says why.
    zib::NetTime::forget();
    const int beforeRefresh = cash();
    tapOn(eng::ui::findByName(shop->layoutRoot(), "Btn1"));
    EXPECT_EQ(cash(), beforeRefresh);
    EXPECT_EQ(prompts().back(), zib::languageText(MysteryShop::TEXT_NO_TIME));
}

// ---- The town buff lottery ------------------------------------------------------------------

class BuffLottery : public Lottery {
protected:
    NpcBuyPanel* openLottery(const std::string& id = "2") {
        return open<NpcBuyPanel>(NpcBuyPanel::kPanelId, id);
    }
    // A draw, played to its result.
    void draw(NpcBuyPanel* panel) {
        tapIn(panel->layoutRoot(), "Btn1");
        ASSERT_TRUE(app().runUntil([&] { return shown(panel->resultGroup()); }, 120));
    }
    const zib::NpcBuffData* running() { return records().getNpcBuffByState(0); }
    int remaining() {
        return static_cast<int>(running()->time + 5400 - GameContext::getNetTime(false));
    }
};

TEST_F(BuffLottery, AnEmptyParameterOpensNothing) {
    EXPECT_EQ(GameContext::openPanel(NpcBuyPanel::kPanelId, "", -1, nullptr, true), nullptr);
}

TEST_F(BuffLottery, TheFirstDrawIsFreeThenTwentyReplaceAndKeep) {
    ASSERT_NO_FATAL_FAILURE(serverTime(dayStart(20000)));
    NpcBuyPanel* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->priceText()->string(), zib::languageText(NpcBuyPanel::TEXT_FREE));
    EXPECT_EQ(panel->nameText()->string(), zib::languageText(NpcBuyPanel::TEXT_NO_BUFF));

    // Free: the blessing is taken at once and shown with its 90 minutes.
    const int start = cash();
    ASSERT_NO_FATAL_FAILURE(draw(panel));
    EXPECT_EQ(cash(), start);
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->buffId, 3001);
    EXPECT_TRUE(shown(eng::ui::findByName(panel->resultGroup(), "BtnOk")));
    EXPECT_FALSE(shown(eng::ui::findByName(panel->resultGroup(), "BtnOk_1")));
    EXPECT_EQ(panel->nameText()->string(), "Shrine Might");
    EXPECT_TRUE(shown(panel->runningLabel()));
    // 90 minutes are counted in minutes, not wrapped into an hour.
    EXPECT_EQ(panel->countdownText()->string().substr(0, 3), remaining() >= 5400 ? "90:" : "89:");
    EXPECT_EQ(panel->priceText()->string(), "20 diamonds");
    tapIn(panel->resultGroup(), "BtnOk");
    EXPECT_FALSE(shown(panel->resultGroup()));

    // Paid, with a blessing running: keep or take.
    app().clock().advance(60);
    const int64_t firstTime = running()->time;
    ASSERT_NO_FATAL_FAILURE(draw(panel));
    EXPECT_EQ(cash(), start - NpcBuyPanel::PRICE);
    EXPECT_EQ(panel->pendingBuff(), 3001);
    EXPECT_TRUE(shown(eng::ui::findByName(panel->resultGroup(), "BtnOk_1")));
    EXPECT_TRUE(shown(eng::ui::findByName(panel->resultGroup(), "BtnReplace")));
    // Neither closing nor a server-time answer disturbs the choice.
    panel->close();
    eng::Engine::get().eventHub().dispatchCustom(zib::NetTime::kUpdateEvent, nullptr);
    EXPECT_NE(panel->parent(), nullptr);
    EXPECT_EQ(panel->pendingBuff(), 3001);
    tapIn(panel->resultGroup(), "BtnReplace");  // keeps the running one
    EXPECT_EQ(running()->time, firstTime);
    EXPECT_FALSE(panel->isDrawing());

    app().clock().advance(60);
    ASSERT_NO_FATAL_FAILURE(draw(panel));
    EXPECT_EQ(cash(), start - 2 * NpcBuyPanel::PRICE);
    tapIn(panel->resultGroup(), "BtnOk_1");  // takes the new one
    EXPECT_GT(running()->time, firstTime);
    EXPECT_FALSE(shown(panel->resultGroup()));
    EXPECT_EQ(panel->countdownText()->string(), zib::makeTimeStr(remaining(), false, true));
}

TEST_F(BuffLottery, ADiscardedFreeDrawUsesUpTheDaysFreeDraw) {
    // Half an hour before the day ends, the day's free draw.
    ASSERT_NO_FATAL_FAILURE(serverTime(dayStart(20001, -1800)));
    NpcBuyPanel* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    ASSERT_NO_FATAL_FAILURE(draw(panel));
    tapIn(panel->resultGroup(), "BtnOk");
    // The next day with the blessing still running: free again, but its
    // blessing is turned down.
    app().clock().advance(1900);
    panel->updateBuffInfo();
    ASSERT_TRUE(records().isNpcBuffFree());
    const int start = cash();
    ASSERT_NO_FATAL_FAILURE(draw(panel));
    EXPECT_EQ(cash(), start);
    tapIn(panel->resultGroup(), "BtnReplace");
    EXPECT_FALSE(records().isNpcBuffFree());
    ASSERT_NO_FATAL_FAILURE(draw(panel));
    EXPECT_EQ(cash(), start - NpcBuyPanel::PRICE);
}

TEST_F(BuffLottery, TheCountdownEndsEvenWhenItSkipsPastZero) {
    ASSERT_NO_FATAL_FAILURE(serverTime(dayStart(20000)));
    NpcBuyPanel* panel = openLottery();
    ASSERT_NO_FATAL_FAILURE(draw(panel));
    tapIn(panel->resultGroup(), "BtnOk");
    const int64_t end = running()->time + 5400;
    app().clock().advance(static_cast<double>(end - GameContext::getNetTime(false) - 2));
    app().step(1, 1.0);
    EXPECT_EQ(panel->countdownText()->string(), "00:01");
    app().clock().advance(5);
    app().step(1, 1.0);
    EXPECT_EQ(panel->countdownText()->string(), "");
    EXPECT_EQ(panel->nameText()->string(), "");
    EXPECT_FALSE(shown(panel->runningLabel()));
    EXPECT_EQ(running(), nullptr);
    // Opened again after the end: no blessing.
    panel->removeFromParent();
    panel = openLottery();
    EXPECT_EQ(panel->nameText()->string(), zib::languageText(NpcBuyPanel::TEXT_NO_BUFF));
}

TEST_F(BuffLottery, NothingIsChargedWithoutTheServerTimeOrWithoutADrawableBuff) {
    NpcBuyPanel* panel = openLottery();
    ASSERT_NE(panel, nullptr);
    const int start = cash();
    tapIn(panel->layoutRoot(), "Btn1");
    app().step(5);
    EXPECT_FALSE(panel->isDrawing());
    EXPECT_EQ(cash(), start);
    EXPECT_EQ(running(), nullptr);
    panel->removeFromParent();

    ASSERT_NO_FATAL_FAILURE(serverTime(dayStart(20000)));
    for (const char* id : {"3", "4", "77"}) {  // no weights, no such buff, no row
        NpcBuyPanel* other = openLottery(id);
        ASSERT_NE(other, nullptr) << id;
        tapIn(other->layoutRoot(), "Btn1");
        EXPECT_FALSE(other->isDrawing()) << id;
        EXPECT_EQ(cash(), start) << id;
        EXPECT_TRUE(records().isNpcBuffFree()) << id;
        other->removeFromParent();
    }
}

}  // namespace
