// Purchases through the simulated Java side: the road from startPay to the
// credited archive, the stored orders of an edition that checks them, the
// callbacks that must credit nothing, the wallet checks, the purchase record,
// the first-purchase marks, the month card and the advert rewards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "account/consume_manager.h"
#include "account/global_info.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/input/event_hub.h"
#include "gui/shadow_layer.h"
#include "host/analytics/analytics_recorder.h"
#include "items/bag_mgr.h"
#include "platform/ad_gift_manager.h"
#include "platform/card_gift_manager.h"
#include "platform/shop_mananger.h"
#include "support/bridge_fixture.h"

namespace {

using zib::ConsumeManager;
using zib::DataCenter;
using zib::GameContext;
using zib::PlatformInterface;

// Store ids of the rows the tests buy most. The card gives 300 diamonds and no bonus, the pack for
// 98 gives money and diamonds, and the pack for 6 gives 60 diamonds and 60 more on the first
// purchase.
constexpr int kCard = 50013;
constexpr int kPack98 = 50004;
constexpr int kPack6 = 50001;

// Gives the shop table fixed rows. The sums expected in the tests are worked out from these
// numbers, so a change here has to be carried over to them.
void installShopData() {
    auto row = [](int id, int cost, int money, int diamond, int firstBuy, const char* name) {
        return eng::Value(
            eng::ValueMap{{"id", eng::Value(id)},
                          {"cost", eng::Value(cost)},
                          {"payCode", eng::Value(std::string("pc") + std::to_string(id))},
                          {"name", eng::Value(name)},
                          {"money", eng::Value(money)},
                          {"diamond", eng::Value(diamond)},
                          {"firstBuy", eng::Value(firstBuy)}});
    };
    // The two awards credit neither money nor diamonds; their effects are goods, marks and events.
    // The free pack costs 0 and therefore cannot be bought.
    eng::ValueMap table{
        {"50001", row(50001, 6, 0, 60, 60, "Diamond pack 6")},
        {"50004", row(50004, 98, 10000, 300, 50, "Diamond pack 98")},
        {"50013", row(50013, 30, 0, 300, 0, "Month card")},
        {"50020", row(50020, 12, 0, 0, 0, "Sailing award")},
        {"50021", row(50021, 98, 0, 0, 0, "Growth award")},
        {"60000", row(60000, 0, 0, 100, 0, "Free pack")},
    };
    zib::ResourceManager::instance().loadTempData("ShopData.plist", std::move(table));
}

// The managers are singletons and the order check is a static, so they outlive a test. Tests that
// need the order check switch it on themselves after this.
void forgetManagers() {
    ConsumeManager::instance()->reset();
    zib::ADGiftManager::getInstance()->reset();
    GameContext::needOrderCheck = "0";
}

// Adds the shop rows, the wallet and document readers and an event log to the shared bridge
// fixture. Tests open their archive with enterArchive(), which also runs the wallet checks, and
// close it with leaveArchive().
class PurchaseTest : public platform_test::BridgeFixture {
protected:
    void SetUp() override {
        // Comes first, because the listeners below need the running app and its event hub.
        BridgeFixture::SetUp();
        ASSERT_TRUE(platform_test::loadDemoLanguageTexts());
        installShopData();
        forgetManagers();
        tdga::Recorder::instance().reset();
        for (const char* name :
             {"Update_Store", "Update_Money", "REFRESH_CARD_GIFT_PANEL", "REFRESH_BATTLEUI_LAYER",
              "ON_AD_EDN_CALLBACK", "ON_AD_REVIVE_CALLBACK", "REFRESH_GROW_REWARD_PANEL"}) {
            // The listener keeps its own copy of the name, since it runs long after this loop.
            std::string n = name;
            app().engine().eventHub().addCustom(
                n,
                [this, n](eng::EventCustom* e) {
                    std::string entry = n;
                    // Update_Store may carry a pointer to the store id. The number is read while
                    // the event is delivered and joined to the name, giving for example
                    // "Update_Store:50013".
                    if (n == "Update_Store" && e->userData())
                        entry += ":" + std::to_string(*static_cast<int*>(e->userData()));
                    events.push_back(entry);
                },
                this);
        }
    }
    // Resets the managers once more, so that an order check switched on here does not reach the
    // next test.
    void TearDown() override {
        BridgeFixture::TearDown();
        forgetManagers();
    }

    // Opens archive n as the game does (the wallet checks included).
    bool enterArchive(int n = 1) {
        // The tests reach the archive through dc_, so it has to be set before the game's own
        // opening runs.
        dc_ = DataCenter::instance();
        return GameContext::initDataBase(n);
    }
    // Closing the database and clearing the flag belong together: the next enterArchive() then
    // loads the archive anew from disk and checks the wallet again.
    void leaveArchive() {
        dc_->closeDB();
        GameContext::isInitSaveData_ = false;
    }
    int cash() const { return GameContext::globalInfo->getCash(); }
    int money() const { return GameContext::globalInfo->getMoney(); }
    // Returns -1 for a document that does not exist, which no test can mistake for a stored 0.
    int docInt(const char* key, const char* name) {
        const zib::SaveDoc* doc = dc_->getCacheDoc(key);
        return doc ? DataCenter::getSaveInt(*doc, name) : -1;
    }
    // Counts the orders in the archive's document, not those in the manager's memory; an archive
    // without the document has 0.
    size_t storedOrders() {
        const zib::SaveDoc* doc = dc_->getCacheDoc(DataCenter::G_IAP_ORDER);
        return doc ? (*doc)["orders"].Size() : 0;
    }
    // Gives the arguments of the recorded entries of one name, in the order they were recorded.
    // The texts are copies and stay valid after the recorder is reset.
    std::vector<std::string> analytics(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& e : tdga::Recorder::instance().log().entries("analytics", name))
            out.push_back(e.args);
        return out;
    }
    // The order id the last purchase sent to the Java side.
    std::string lastOrderId() const { return PlatformInterface::currPayOrderId_; }
    void steps(int n) {
        for (int i = 0; i < n; ++i) app().step();
    }
    // Looks through all calls since the log was last cleared. The dot before and the space after
    // the name make it match a whole method name only.
    bool calledJava(const std::string& method) {
        for (const std::string& call : invoked())
            if (call.find("." + method + " ") != std::string::npos) return true;
        return false;
    }

    // The names of the events heard, in the order they arrived; nothing empties the list during a
    // test.
    std::vector<std::string> events;
};

// ---- The month card from start to the refreshed panel, with and without the
// ---- order check ---------------------------------------------------------------

class CardPurchaseTest : public PurchaseTest, public ::testing::WithParamInterface<const char*> {};

// Runs the same purchase with the order check off and on. The two ways differ in the Java method
// called and in the stored order, and must end in the same credit, events and marks.
TEST_P(CardPurchaseTest, CreditsTheCardOnceRemovesTheOrderAndReopensValid) {
    GameContext::needOrderCheck = GetParam();
    const bool checked = GameContext::needOrderCheck == "1";
    ASSERT_TRUE(enterArchive());
    const int cashBefore = cash();

    PlatformInterface::startPay(kCard);
    // Copied now, since the analytics entries are compared with it after the purchase has been
    // settled.
    const std::string orderId = lastOrderId();
    ASSERT_FALSE(orderId.empty());
    EXPECT_EQ(PlatformInterface::currPayItemId_, kCard);
    // With the check the order goes out through iapOrder, without it through pellowarnik, and
    // never through both.
    EXPECT_EQ(calledJava("iapOrder"), checked);
    EXPECT_EQ(calledJava("pellowarnik"), !checked);
    // The order is in the archive before any answer.
    EXPECT_EQ(storedOrders(), checked ? 1u : 0u);
    ASSERT_EQ(analytics("currency.chargeRequest").size(), 1u);
    EXPECT_NE(analytics("currency.chargeRequest")[0].find(orderId), std::string::npos);

    // Answers arrive only with frames, so up to here nothing has been credited.
    steps(3);  // the simulated side answers

    EXPECT_EQ(cash(), cashBefore + 300);
    EXPECT_EQ(docInt(DataCenter::G_CARD_GIFT, "valid"), 1);
    EXPECT_TRUE(zib::CardGiftManager::getInstance()->getCardState());
    ASSERT_FALSE(tips().empty());
    EXPECT_NE(std::find(tips().begin(), tips().end(), "Month card bought"), tips().end());
    // Compared as a whole list, so the order counts and an event sent twice would fail too.
    const std::vector<std::string> expected = {"REFRESH_BATTLEUI_LAYER", "REFRESH_CARD_GIFT_PANEL",
                                               "Update_Store:50013", "Update_Money"};
    EXPECT_EQ(events, expected);
    ASSERT_EQ(analytics("currency.chargeSuccess").size(), 1u);
    EXPECT_NE(analytics("currency.chargeSuccess")[0].find(orderId), std::string::npos);
    // -1 means that no purchase is pending, which allows the next one to start.
    EXPECT_EQ(PlatformInterface::currPayItemId_, -1);
    EXPECT_EQ(storedOrders(), 0u);
    EXPECT_EQ(ConsumeManager::instance()->orderCount(), 0u);
    EXPECT_TRUE(ConsumeManager::instance()->checkIAPRecorder(kCard));

    leaveArchive();
    // The reopening is the proof that the credit was also counted in the totals: 300 diamonds that
    // only the wallet knew of would not agree with the 300 expected from getCashAdd().
    ASSERT_TRUE(enterArchive());  // both wallet checks pass
    EXPECT_EQ(cash(), cashBefore + 300);
    EXPECT_EQ(storedOrders(), 0u);
    EXPECT_EQ(ConsumeManager::instance()->getCashAdd(), 300);
    EXPECT_TRUE(ConsumeManager::instance()->checkIAPRecorder(kCard));
    // The mark is set by the purchase itself, even though the card's row has a bonus of 0.
    EXPECT_FALSE(zib::ShopMananger::getInstance()->isItemFirstBuy(kCard));
}

INSTANTIATE_TEST_SUITE_P(OrderCheck, CardPurchaseTest, ::testing::Values("0", "1"));

// ---- A process killed between the order and its answer -------------------------

TEST_F(PurchaseTest, KilledBeforeTheAnswerCreditsExactlyOnceOnTheNextOpening) {
    GameContext::needOrderCheck = "1";
    ASSERT_TRUE(enterArchive());
    const int cashBefore = cash();
    // Closed before the fork, so that parent and child do not share an open database; the child
    // opens its own.
    leaveArchive();

    // The child makes the purchase and dies. Parent and child share nothing but the archive on
    // disk, so whatever the parent finds later was stored before the kill.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The payment is under way when the app dies: no answer ever comes.
        side->settings().iapOrderAnswer = "none";
        // _exit ends the child without running exit handlers or the rest of the test program. Code
        // 3 says that the archive did not open, 4 that the signal did not end the process.
        if (!GameContext::initDataBase(1)) _exit(3);
        PlatformInterface::startPay(kCard);
        // SIGKILL cannot be caught, so no destructor and no late save runs: only what startPay()
        // had already written survives.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A normal exit means the child never reached the kill; the message shows which of its two
    // codes it gave.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    // The next opening finds the order and asks the Java side about it.
    ConsumeManager::instance()->reset();
    // Result 0 confirms the payment when the stored order is asked about.
    side->settings().orderCheckResult = "0";
    ASSERT_TRUE(enterArchive());
    // Opening the archive only asks about the order. The credit has to wait for the answer in a
    // later frame.
    EXPECT_EQ(cash(), cashBefore);
    EXPECT_TRUE(calledJava("checkIAPOrder"));
    // In this process startPay() never ran, so the pending store id can only come from the stored
    // order.
    EXPECT_EQ(PlatformInterface::currPayItemId_, kCard);
    steps(3);
    EXPECT_EQ(cash(), cashBefore + 300);
    EXPECT_EQ(storedOrders(), 0u);
    EXPECT_EQ(docInt(DataCenter::G_CARD_GIFT, "valid"), 1);

    // A late repeat of the answer credits nothing.
    fire("SendOrderInfo", {std::string("0"), std::string()});
    // The repeat has an empty order id, which stands for the order being checked, and by now there
    // is none.
    EXPECT_EQ(cash(), cashBefore + 300);

    leaveArchive();
    ASSERT_TRUE(enterArchive());
    EXPECT_EQ(cash(), cashBefore + 300);
    EXPECT_EQ(storedOrders(), 0u);
    EXPECT_EQ(ConsumeManager::instance()->orderCount(), 0u);
}

// Code 2 leaves the order stored so that it can be asked about again, while code 1 removes it
// without a credit. The simulated side is silent, so both answers are the test's own.
TEST_F(PurchaseTest, AnOrderTheJavaSideCannotSettleStaysForTheNextRun) {
    GameContext::needOrderCheck = "1";
    side->settings().iapOrderAnswer = "none";
    ASSERT_TRUE(enterArchive());
    PlatformInterface::startPay(kPack6);
    const std::string orderId = lastOrderId();
    fire("SendOrderInfo", {std::string("2"), orderId});  // not known yet
    EXPECT_EQ(storedOrders(), 1u);
    fire("SendOrderInfo", {std::string("1"), orderId});  // refused
    EXPECT_EQ(storedOrders(), 0u);
    EXPECT_FALSE(ConsumeManager::instance()->checkIAPRecorder(kPack6));
}

// ---- Callbacks that must credit nothing --------------------------------------

struct BadAnswer {
    // Names the case in the failure message.
    const char* what;
    // The value for needOrderCheck, which decides whether the purchase leaves a stored order.
    const char* orderCheck;
    // The callback, given the order id of the purchase opened before it.
    std::function<void(platform_test::BridgeFixture&, const std::string&)> send;
};

// The parameter is an index into badAnswers().
class BadAnswerTest : public PurchaseTest, public ::testing::WithParamInterface<int> {};

// The list is built on the first call. That makes it ready for the instantiation below, which asks
// for its size before main() runs.
const std::vector<BadAnswer>& badAnswers() {
    // The open purchase is always the month card, 50013. The first answer adds a digit to its
    // order id, product _7 belongs to no store id, and _6 belongs to 50001, a real pack but the
    // wrong one. The last two name the right purchase with a code other than 0.
    static const std::vector<BadAnswer> list = {
        {"an unknown order id", "1",
         [](auto&, const std::string& id) { PlatformInterface::orderPayCallBack(0, id + "9"); }},
        {"an unknown product id", "0",
         [](auto&, const std::string&) {
             PlatformInterface::brindoPayCallBack(0, "com.quillorn.tarnoquelu_7");
         }},
        {"another product than the order's", "0",
         [](auto&, const std::string&) {
             PlatformInterface::brindoPayCallBack(0, "com.quillorn.tarnoquelu_6");
         }},
        {"another product than the stored order's", "1",
         [](auto&, const std::string&) {
             PlatformInterface::brindoPayCallBack(0, "com.quillorn.tarnoquelu_6");
         }},
        {"a restored purchase of another product", "0",
         [](auto&, const std::string&) { PlatformInterface::lostPayCallBack(0, kPack6); }},
        {"a failed payment", "0",
         [](auto&, const std::string&) { PlatformInterface::payCallBack(1); }},
        {"a failed order", "1",
         [](auto&, const std::string& id) { PlatformInterface::orderPayCallBack(3, id); }},
    };
    return list;
}

TEST_P(BadAnswerTest, CreditsNothing) {
    const BadAnswer& c = badAnswers()[GetParam()];
    SCOPED_TRACE(c.what);
    GameContext::needOrderCheck = c.orderCheck;
    // Both answers are switched off, so the only answer the purchase gets is the one under test.
    side->settings().iapOrderAnswer = "none";
    side->settings().pellowarnikAnswer = "none";
    ASSERT_TRUE(enterArchive());
    const int cashBefore = cash();
    const int moneyBefore = money();
    PlatformInterface::startPay(kCard);
    // Called with no frame in between, on a purchase that is still open.
    c.send(*this, lastOrderId());
    EXPECT_EQ(cash(), cashBefore);
    EXPECT_EQ(money(), moneyBefore);
    EXPECT_FALSE(ConsumeManager::instance()->checkIAPRecorder(kCard));
    EXPECT_TRUE(analytics("currency.chargeSuccess").empty());
}

// The upper end of the range is exclusive, so the indices run from 0 to the size less one, and a
// new row in the list is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Answers, BadAnswerTest,
                         ::testing::Range(0, static_cast<int>(badAnswers().size())));

// Sends the same good answer three times for one purchase. Only the first may credit, whichever
// callback brings it and whether or not the order is stored.
TEST_F(PurchaseTest, RepeatedAnswersCreditOncePerOrder) {
    struct Case {
        const char* orderCheck;
        const char* callback;
    };
    for (const Case& c :
         {Case{"0", "SendInfo"}, Case{"1", "SendOrderInfo"}, Case{"0", "SendBrindoPayInfo"},
          Case{"0", "SendLostInfo"}, Case{"1", "SendLostInfo"}}) {
        SCOPED_TRACE(std::string(c.orderCheck) + " " + c.callback);
        // Each round needs a fresh start: neither the managers nor the open orders of the round
        // before may answer for this one. The order check is set afterwards, because forgetting
        // the managers puts it back to "0".
        forgetManagers();
        PlatformInterface::forget();
        GameContext::needOrderCheck = c.orderCheck;
        side->settings().iapOrderAnswer = "none";
        side->settings().pellowarnikAnswer = "none";
        ASSERT_TRUE(enterArchive());
        const int cashBefore = cash();
        PlatformInterface::startPay(kCard);
        const std::string id = lastOrderId();
        for (int i = 0; i < 3; ++i) {
            const std::string cb = c.callback;
            // This callback names no order at all, the others name the order id, the product or
            // the store id. The product _30 and the store id 50013 are both the month card.
            if (cb == "SendInfo") fire("SendInfo", {std::string("0")});
            if (cb == "SendOrderInfo") fire("SendOrderInfo", {std::string("0"), id});
            if (cb == "SendBrindoPayInfo")
                fire("SendBrindoPayInfo",
                     {std::string("0"), std::string("com.quillorn.tarnoquelu_30")});
            if (cb == "SendLostInfo")
                fire("SendLostInfo", {std::string("0"), std::string("50013")});
        }
        EXPECT_EQ(cash(), cashBefore + 300);
        EXPECT_EQ(analytics("currency.chargeSuccess").size(), 1u);
        // The success is reported with the id made by startPay(), also when the callback brought
        // none.
        EXPECT_NE(analytics("currency.chargeSuccess").back().find(id), std::string::npos);
        EXPECT_EQ(storedOrders(), 0u);
        leaveArchive();
        // The next round opens archive 1 again and has to begin with an unused one, without the
        // purchase record and first-purchase mark of this round.
        ASSERT_TRUE(dc_->deleteDB(1));
        // The chargeSuccess entries are counted per round, so those of the last one have to go.
        tdga::Recorder::instance().reset();
    }
}

// ---- Starting purchases ----------------------------------------------------------

TEST_F(PurchaseTest, OnePurchaseAtATimeExceptOnPlornWhereEachOrderGetsItsOwnProduct) {
    // The simulated side stays silent, so the purchases remain open until the test answers them.
    side->settings().pellowarnikAnswer = "none";
    ASSERT_TRUE(enterArchive());
    PlatformInterface::startPay(kCard);
    const std::string first = lastOrderId();
    PlatformInterface::startPay(kPack6);  // refused: one is pending
    // The refused purchase changes nothing: the order id, the list of open orders and the
    // analytics stay as they were.
    EXPECT_EQ(lastOrderId(), first);
    EXPECT_EQ(PlatformInterface::openOrders().size(), 1u);
    EXPECT_EQ(analytics("currency.chargeRequest").size(), 1u);

    GameContext::channelDes = "plorn";
    PlatformInterface::startPay(kPack6);
    EXPECT_EQ(PlatformInterface::openOrders().size(), 2u);
    const int cashBefore = cash();
    // A plain answer names no order: it settles the last one asked for.
    app().clearLog();
    fire("SendInfo", {std::string("0")});
    // The pack was asked for last and is settled first: 60 diamonds and the bonus of 60 make 120.
    EXPECT_EQ(cash(), cashBefore + 120) << "the pack (first purchase: + 60)";
    EXPECT_EQ(app().countLog("2 plain orders are open"), 1u);
    fire("SendInfo", {std::string("0")});
    // The card is the only order left, so the second answer gives its 300, 420 in all.
    EXPECT_EQ(cash(), cashBefore + 120 + 300) << "then the card";
    fire("SendInfo", {std::string("0")});  // nothing left open
    // A third answer finds no open order and credits nothing.
    EXPECT_EQ(cash(), cashBefore + 420);
    EXPECT_EQ(app().countLog("plain orders are open"), 1u) << "only the first had a choice";
}

// startPay() opens a panel instead of calling Java. Both buttons close it, and only BtnOk lets the
// purchase go on.
TEST_F(PurchaseTest, OnTheOperatorStoreChannelAPurchaseWaitsForItsConfirmation) {
    ASSERT_TRUE(enterArchive());
    eng::Scene* scene = eng::Scene::create();
    app().engine().runWithScene(scene);
    app().step();
    // The game reaches its scene through this static pointer, so it is set to the scene that is
    // running.
    GameContext::curScene = scene;
    GameContext::channelDes = "channel_zell";
    side->settings().pellowarnikAnswer = "none";
    // The cancel round has to come first: the check before the second tap then also proves that
    // cancelling sent nothing.
    for (const char* button : {"BtnCancel", "BtnOk"}) {
        SCOPED_TRACE(button);
        PlatformInterface::startPay(kCard);
        app().step(2);
        EXPECT_FALSE(calledJava("pellowarnik"));
        eng::Node* b = app().find(std::string("AlertPanel/") + button);
        ASSERT_NE(b, nullptr);
        // The local origin measured from the anchor point, converted to world space, gives the
        // spot to tap on the button.
        const eng::Vec2 at = b->convertToWorldSpaceAR({0, 0});
        app().tap(at.x, at.y);
        app().step(2);
        EXPECT_EQ(app().find("AlertPanel"), nullptr);
    }
    EXPECT_TRUE(calledJava("pellowarnik"));
    // The cancelled round leaves no open order behind, so there is one and not two.
    EXPECT_EQ(PlatformInterface::openOrders().size(), 1u);
    // The pointer is static and must not lead later tests to a scene that is gone.
    GameContext::curScene = nullptr;
}

TEST_F(PurchaseTest, PurchasesThatCannotStart) {
    ASSERT_TRUE(enterArchive());
    for (int storeId : {60000, 12345}) {  // cost 0; no row
        PlatformInterface::startPay(storeId);
        // Neither purchase may become the pending one, or it would block the next real purchase.
        EXPECT_EQ(PlatformInterface::currPayItemId_, -1) << storeId;
    }
    EXPECT_TRUE(invoked().empty());
    EXPECT_TRUE(analytics("currency.chargeRequest").empty());
}

// The bag is asked before any money is: as long as it cannot take the goods, there is no order, no
// call to Java and no charge request. Once the items have rows, the same purchase goes through and
// delivers them.
TEST_F(PurchaseTest, TheSailingAwardIsSoldOnlyWhenTheBagTakesItsGoods) {
    side->settings().pellowarnikAnswer = "none";
    ASSERT_TRUE(enterArchive());
    // No rows for its three items in this program yet: no bag takes them.
    PlatformInterface::startPay(ConsumeManager::SAIL_AWARD_ID);
    EXPECT_FALSE(calledJava("pellowarnik"));
    EXPECT_EQ(PlatformInterface::currPayItemId_, -1);
    EXPECT_TRUE(PlatformInterface::openOrders().empty());
    EXPECT_TRUE(analytics("currency.chargeRequest").empty());
    EXPECT_NE(std::find(tips().begin(), tips().end(), "The bag is full."), tips().end());

    // Builds a row with the fields an item or a piece of equipment gets here; they stack up to 99.
    auto item = [](int id, const char* name, int type) {
        return eng::Value(eng::ValueMap{{"id", eng::Value(id)},
                                        {"name", eng::Value(name)},
                                        {"type", eng::Value(type)},
                                        {"color", eng::Value(1)},
                                        {"stack", eng::Value(99)}});
    };
    auto& store = zib::ResourceManager::instance();
    // The goods come from two tables, one item and two pieces of equipment, so both have to be
    // filled before the bag takes the set.
    store.loadTempData("ItemData.plist", eng::ValueMap{{"200212", item(200212, "Compass", 1)}});
    store.loadTempData("EquipData.plist", eng::ValueMap{{"100115", item(100115, "Oar", 1)},
                                                        {"100125", item(100125, "Sail", 2)}});
    zib::BagMgr* bags = zib::BagMgr::instance();
    // Separates a fault in these rows from a fault in the purchase that follows.
    ASSERT_TRUE(bags->canAddItem(200212, 1)) << "the item rows are this test's";
    PlatformInterface::startPay(ConsumeManager::SAIL_AWARD_ID);
    EXPECT_TRUE(calledJava("pellowarnik"));
    fire("SendInfo", {std::string("0")});
    // One of each is delivered with the answer, not when the purchase starts.
    for (int id : {200212, 100115, 100125}) EXPECT_EQ(bags->getItemNum(id), 1) << id;
    EXPECT_TRUE(ConsumeManager::instance()->checkIAPRecorder(ConsumeManager::SAIL_AWARD_ID));
}

// The ids are matched as a whole: _3 is not taken for _30, and _30_1 is unknown although _30
// exists. The endings with _1 are store ids of their own, 50007 to 50012. 0 means that there is no
// such product.
TEST_F(PurchaseTest, ProductIdsMapToTheirStoreIds) {
    const std::vector<std::pair<const char*, int>> table = {
        {"com.quillorn.tarnoquelu_6", 50001},     {"com.quillorn.tarnoquelu_18", 50002},
        {"com.quillorn.tarnoquelu_68", 50003},    {"com.quillorn.tarnoquelu_98", 50004},
        {"com.quillorn.tarnoquelu_198", 50005},   {"com.quillorn.tarnoquelu_328", 50006},
        {"com.quillorn.tarnoquelu_6_1", 50007},   {"com.quillorn.tarnoquelu_18_1", 50008},
        {"com.quillorn.tarnoquelu_68_1", 50009},  {"com.quillorn.tarnoquelu_98_1", 50010},
        {"com.quillorn.tarnoquelu_198_1", 50011}, {"com.quillorn.tarnoquelu_328_1", 50012},
        {"com.quillorn.tarnoquelu_30", 50013},    {"com.quillorn.tarnoquelu_3", 0},
        {"com.quillorn.tarnoquelu_30_1", 0},      {"", 0},
    };
    for (const auto& [product, storeId] : table)
        EXPECT_EQ(PlatformInterface::storeIdOfProduct(product), storeId) << product;
}

TEST_F(PurchaseTest, TheFirstPurchaseBonusGoesToMoneyAndDiamondsOncePerArchive) {
    side->settings().pellowarnikAnswer = "none";
    ASSERT_TRUE(enterArchive(1));
    const int cash0 = cash(), money0 = money();
    PlatformInterface::startPay(kPack98);
    fire("SendInfo", {std::string("0")});
    // The row's bonus of 50 is added to both currencies: 300 + 50 diamonds and 10000 + 50 money.
    EXPECT_EQ(cash(), cash0 + 350);
    EXPECT_EQ(money(), money0 + 10050);
    EXPECT_EQ(analytics("currency.reward").size(), 1u);
    PlatformInterface::startPay(kPack98);
    fire("SendInfo", {std::string("0")});
    // The second purchase pays the plain row only, so the sums since the start are 350 + 300 and
    // 10050 + 10000.
    EXPECT_EQ(cash(), cash0 + 650);
    EXPECT_EQ(money(), money0 + 20050);
    const zib::SaveDoc* shop = dc_->getCacheDoc(DataCenter::G_SHOP);
    ASSERT_TRUE(shop);
    // Buying the pack twice leaves a single mark.
    EXPECT_EQ((*shop)["firstBuy"].Size(), 1u);
    // Twice the cost of 98; the bonus does not count as spending.
    EXPECT_EQ(ConsumeManager::instance()->getConsumeTotal(), 196);
    leaveArchive();

    // Another archive never bought it.
    ASSERT_TRUE(enterArchive(2));
    // The marks belong to an archive, so the bonus is open again in the second one although the
    // process is the same.
    EXPECT_TRUE(zib::ShopMananger::getInstance()->isItemFirstBuy(kPack98));
    const int cash2 = cash();
    PlatformInterface::startPay(kPack98);
    fire("SendInfo", {std::string("0")});
    EXPECT_EQ(cash(), cash2 + 350);
}

// ---- Consume records and the wallet checks ---------------------------------------

TEST(ConsumeRules, WalletChecksAt64Bits) {
    struct Case {
        int64_t wallet, added, spent;
        bool cash, money;
    };
    // In 32 bits this would wrap to a negative number, and the row with an empty wallet would then
    // be refused instead of passed.
    const int64_t big = 3'000'000'000;  // past 32 bits
    for (const Case& c : std::vector<Case>{
             {0, 0, 0, true, true},
             {499, 0, 0, true, true},
             {500, 0, 0, false, true},
             {5000, 0, 0, false, true},
             {14999, 0, 0, false, true},
             {15000, 0, 0, false, false},
             {15000, 100, 0, false, true},
             {2'000'000'000, big, big - 2'000'000'000, true, true},
             {2'000'000'000, big, big, false, false},
             {0, big, 0, true, true},
             {-1, 0, 0, true, true},
         }) {
        SCOPED_TRACE(std::to_string(c.wallet) + " " + std::to_string(c.added) + " " +
                     std::to_string(c.spent));
        EXPECT_EQ(ConsumeManager::isCashValid(c.wallet, c.added, c.spent), c.cash);
        EXPECT_EQ(ConsumeManager::isMoneyValid(c.wallet, c.added, c.spent), c.money);
    }
}

TEST_F(PurchaseTest, AWalletChangedOutsideTheGameRefusesTheArchive) {
    ASSERT_TRUE(enterArchive());
    ConsumeManager* consume = ConsumeManager::instance();
    // The record of an archive without purchases; later purchases are appended to this beginning.
    EXPECT_EQ(consume->getIaprec(), "0,0");
    EXPECT_EQ(consume->getConsumeTotal(), 0);
    // Changes through the account are counted and pass.
    ASSERT_TRUE(GameContext::globalInfo->addCash(2000, 1, false));
    ASSERT_TRUE(GameContext::globalInfo->addCash(-300, 100, false));
    ASSERT_TRUE(GameContext::globalInfo->addMoney(20000, 1, false));
    EXPECT_EQ(consume->getCashAdd(), 2000);
    // What is spent is kept as a positive total of its own. The wallet rose by 2000 - 300 = 1700,
    // just what the two totals explain.
    EXPECT_EQ(consume->getCashMinus(), 300);
    // Written out before closing, since the reopening judges what is on disk.
    dc_->flush(false);
    leaveArchive();
    ASSERT_TRUE(enterArchive());
    EXPECT_EQ(consume->getCashAdd(), 2000);
    EXPECT_EQ(consume->getMoneyAdd(), 20000);
    // The same cash written past the totals: refused.
    consume->updateCashTotal(-2000);
    // The totals have lost 2000 that the wallet still holds. That is past the limit of 500, so the
    // opening below fails.
    dc_->flush(false);
    leaveArchive();
    EXPECT_FALSE(enterArchive());
}

TEST_F(PurchaseTest, ThePurchaseRecordMatchesWholeStoreIds) {
    ASSERT_TRUE(enterArchive());
    ConsumeManager* consume = ConsumeManager::instance();
    consume->addIAPRecorder(50021);
    consume->addIAPRecorder(kPack6);
    struct Case {
        int id;
        bool bought;
    };
    // 5002 is the beginning of 50021, and 0 and 2 occur as digits in the record, so a plain text
    // search would report all three as bought.
    for (const Case& c : {Case{50021, true}, Case{50001, true}, Case{5002, false}, Case{0, false},
                          Case{2, false}, Case{50013, false}}) {
        EXPECT_EQ(consume->checkIAPRecorder(c.id), c.bought) << c.id;
    }
    // Recording a purchase also adds the cost from its shop row, here 98 and 6.
    EXPECT_EQ(consume->getConsumeTotal(), 98 + 6);
    // Stored at once, with the UTC+8 time.
    leaveArchive();
    ASSERT_TRUE(enterArchive());
    const std::string& rec = consume->getIaprec();
    // Searching backwards from position 0 tests whether the text begins with this: the first
    // record follows the starting "0,0" after a bar.
    EXPECT_EQ(rec.rfind("0,0|50021,", 0), 0u) << rec;
    EXPECT_NE(rec.find("|50001,"), std::string::npos) << rec;
}

TEST_F(PurchaseTest, WithoutTheOrderCheckNoOrderIsStored) {
    ASSERT_TRUE(enterArchive());
    ConsumeManager* consume = ConsumeManager::instance();
    // The call is accepted but leaves no order in the memory or in the archive; deleting and
    // checking then have nothing to work on and ask Java nothing.
    consume->addIAPOrder("123", "50013", "pc");
    EXPECT_EQ(consume->orderCount(), 0u);
    EXPECT_EQ(storedOrders(), 0u);
    consume->deleteIAPOrder(0, "123");
    consume->checkIAPOrder();
    EXPECT_FALSE(calledJava("checkIAPOrder"));
}

// No frame runs in this test, so the simulated answers never arrive and every step of the queue is
// driven by a direct call.
TEST_F(PurchaseTest, StoredOrdersAreCheckedOneAtATimeLastFirst) {
    GameContext::needOrderCheck = "1";
    ASSERT_TRUE(enterArchive());
    ConsumeManager* consume = ConsumeManager::instance();
    consume->addIAPOrder("111", "50001", "a");
    consume->addIAPOrder("222", "50013", "b");
    consume->addIAPOrder("222", "50013", "b");  // one id twice: both go
    leaveArchive();
    side->settings().orderCheckResult = "2";  // the server does not know yet
    ASSERT_TRUE(enterArchive());
    // Of the three stored entries, the last is taken for checking and two wait in the queue.
    EXPECT_EQ(consume->getCheckingOrderNo(), "222");
    EXPECT_EQ(consume->queuedCount(), 2u);
    // An answer for the queued duplicate settles both; the queue drops it.
    PlatformInterface::orderPayCallBack(1, "222");
    // Both entries of 222 are gone after one answer. The check moves on to 111 at once, and the
    // queue is empty.
    EXPECT_EQ(consume->orderCount(), 1u);
    EXPECT_EQ(consume->getCheckingOrderNo(), "111");
    EXPECT_EQ(consume->queuedCount(), 0u);
    // The answer for another order leaves the check waiting for its own.
    PlatformInterface::orderPayCallBack(1, "999");
    EXPECT_EQ(consume->getCheckingOrderNo(), "111");
    // The empty id means the order being checked. Code 2 keeps 111 in the archive but ends its
    // check, and with the queue empty no other follows.
    PlatformInterface::orderPayCallBack(2, "");
    EXPECT_EQ(consume->orderCount(), 1u);
    EXPECT_TRUE(consume->getCheckingOrderNo().empty());
}

// ---- Month card, growth award and adverts ----------------------------------------

TEST_F(PurchaseTest, BuyingTheCardAgainResetsItsClaims) {
    side->settings().pellowarnikAnswer = "none";
    ASSERT_TRUE(enterArchive());
    zib::CardGiftManager* card = zib::CardGiftManager::getInstance();
    // The state is true without a card and also with a card whose claim for today is still open;
    // it is false only after today's claim.
    EXPECT_TRUE(card->getCardState());  // not owned
    card->buyCard();
    fire("SendInfo", {std::string("0")});
    dc_->updateGlobalCardGift("count", 5);
    dc_->updateGlobalCardGift("time", zib::CardGiftManager::today());
    EXPECT_FALSE(card->getCardState());  // owned and claimed today
    card->buyCard();
    fire("SendInfo", {std::string("0")});
    EXPECT_EQ(docInt(DataCenter::G_CARD_GIFT, "count"), 0);
    EXPECT_EQ(docInt(DataCenter::G_CARD_GIFT, "time"), 0);
    EXPECT_TRUE(card->getCardState());
}

// playAD() allows one reward, and the end of the advert uses it up. An end without a start, or a
// second end, sends no event.
TEST_F(PurchaseTest, AnAdvertRewardsOncePerStartedAdvert) {
    GameContext::channelDes = "brindo";
    side->settings().adsFrames = 1;
    zib::ADGiftManager* ads = zib::ADGiftManager::getInstance();
    fire("SendAdsPlayEnd", {std::string("0")});  // no advert started
    EXPECT_TRUE(events.empty());
    ads->playAD(zib::ADGiftManager::AD_GIFT);
    // With an advert of one frame, six steps are enough for its start and its end.
    steps(6);
    fire("SendAdsPlayEnd", {std::string("0")});  // a repeat
    ads->playAD(zib::ADGiftManager::AD_REVIVE);
    steps(6);
    // Each kind of advert has its own event; the exact list also shows that the two extra
    // callbacks added nothing.
    const std::vector<std::string> expected = {"ON_AD_EDN_CALLBACK", "ON_AD_REVIVE_CALLBACK"};
    EXPECT_EQ(events, expected);
}

// Reviving is counted per day: with yesterday's day stored, the 3 goes back to 0, with today's it
// stays 3. In both cases the stored day is today's afterwards.
TEST_F(PurchaseTest, TheReviveCountStartsAgainOnANewDay) {
    ASSERT_TRUE(enterArchive());
    const int today = zib::CardGiftManager::today();
    struct Case {
        int lastDay;
        bool reset;
    };
    for (const Case& c : {Case{today - 1, true}, Case{today, false}}) {
        dc_->updateGlobalADGift("refreshdayofrevive", c.lastDay);
        dc_->updateGlobalADGift("revivecount", 3);
        zib::ADGiftManager::getInstance()->refreshState();
        EXPECT_EQ(docInt(DataCenter::G_AD_GIFT, "revivecount"), c.reset ? 0 : 3) << c.lastDay;
        EXPECT_EQ(docInt(DataCenter::G_AD_GIFT, "refreshdayofrevive"), today);
    }
}

// The award's row credits no money and no diamonds, so the test looks for the panel's event and
// for the tip with text 592.
TEST_F(PurchaseTest, TheGrowthAwardTellsItsPanel) {
    side->settings().pellowarnikAnswer = "none";
    ASSERT_TRUE(enterArchive());
    PlatformInterface::startPay(50021);
    fire("SendInfo", {std::string("0")});
    EXPECT_NE(std::find(events.begin(), events.end(), "REFRESH_GROW_REWARD_PANEL"), events.end());
    const std::string text = zib::TemplateReader::getInstance()->getLanguageById("592");
    EXPECT_NE(std::find(tips().begin(), tips().end(), text), tips().end());
}

TEST_F(PurchaseTest, ARevivingOfferClosesAndAnyOtherShowsTheSalesOverlay) {
    ASSERT_TRUE(enterArchive());
    // The overlay is attached to the running scene, so there has to be one.
    app().engine().runWithScene(eng::Scene::create());
    app().step();
    GameContext::payRequest(7, 0);
    ASSERT_NE(GameContext::salesShadowLayer_, nullptr);
    EXPECT_EQ(GameContext::salesShadowLayer_->offerId, 7);
    EXPECT_EQ(GameContext::salesShadowLayer_->parent(), app().engine().runningScene());
    // Closing clears the static pointer too, so the null check at the end speaks only for the
    // request made after it.
    GameContext::payClose(true, 7);
    EXPECT_EQ(GameContext::salesShadowLayer_, nullptr);
    app().step();
    // No battle runs: the revive offer shows nothing.
    GameContext::payRequest(4, 0);
    EXPECT_EQ(GameContext::salesShadowLayer_, nullptr);
}

}  // namespace
