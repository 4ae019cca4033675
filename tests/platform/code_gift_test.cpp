// Gift codes: a typed code is checked before it is sent, redeemed through the
// game-server peer over real HTTP, refused the second time, and a reply is
// checked as a whole before anything is granted.
#include <gtest/gtest.h>

#include "account/consume_manager.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/input/event_hub.h"
#include "items/bag_mgr.h"
#include "meta/code_gift.h"
#include "platform/support/net_fixture.h"
#include "save/data_center.h"
#include "save/local_storage.h"

namespace {

using platform_test::DevServer;

// Gift rows 1 and 7 both point at this item, so its count in the bag shows whether a reply's item
// gifts were granted.
constexpr int kHerb = 200001;

// The store is process-wide and keeps the first table of a name: these are
// the only tables of these names in this program.
void loadGiftTables() {
    // SetUp calls this before each test, but the first load wins, so a test can't change a row for
    // itself by loading another table.
    auto& store = zib::ResourceManager::instance();
    eng::ValueMap gifts;
    gifts.set("1", eng::ValueMap{{"id", 1}, {"type", 1}, {"itemId", kHerb}});
    // Row 7 exists but has type 7, so the entry "7:1" is refused for its kind. An id with no row
    // at all, such as 999, is skipped instead.
    gifts.set("7", eng::ValueMap{{"id", 7}, {"type", 7}, {"itemId", kHerb}});
    // Packs carry itemId 0, so granting them leaves the herb count alone. They show up as
    // announcements, such as "grow" for 1001.
    for (int pack : {1000, 1001, 1002})
        gifts.set(std::to_string(pack), eng::ValueMap{{"id", pack}, {"type", 2}, {"itemId", 0}});
    store.loadTempData("GiftData.plist", gifts);
    eng::ValueMap shops;
    shops.set("50001", eng::ValueMap{{"id", 50001}, {"name", "Starter pack"}});
    store.loadTempData("ShopData.plist", shops);
    eng::ValueMap items;
    items.set(std::to_string(kHerb),
              eng::ValueMap{{"id", kHerb}, {"name", "Healing Herb"}, {"type", 1}, {"stack", 99}});
    store.loadTempData("ItemData.plist", items);
}

class CodeGiftTest : public platform_test::NetFixture {
protected:
    void SetUp() override {
        // The base goes first because the code below needs app(). TearDown mirrors this and ends
        // with the base.
        NetFixture::SetUp();
        loadGiftTables();
        // The items go into the bag of an open archive.
        zib::GameContext::curSave_ = 1;
        // These are statics that outlive a test, so they are set here and not assumed.
        zib::GameContext::accountId.clear();
        zib::GameContext::multyAccount = 0;
        zib::DataCenter* dc = zib::DataCenter::instance();
        // The character is selected only if the database opened. A failure here ends SetUp, and
        // gtest then skips the test body but still runs TearDown.
        ASSERT_TRUE(dc->initDB(1, false) && dc->initSelectedChar(0, false));
        zib::BagMgr::instance()->init();
        zib::ConsumeManager::instance()->init();
        // What the purchase and pack managers announce joins the prompt
        // lines, in order.
        const std::pair<const char*, const char*> heard[] = {{"REFRESH_BATTLEUI_LAYER", "iap"},
                                                             {"REFRESH_CARD_GIFT_PANEL", "card"},
                                                             {"REFRESH_GROW_REWARD_PANEL", "grow"},
                                                             {"REFRESH_SAIL_REWARD_PANEL", "sail"}};
        for (auto [event, word] : heard) {
            // Logging under "meta", the tag promptLines keeps, puts events and tips in one
            // sequence, so a test can check their order. The owner passed as this is what
            // removeCustom uses in TearDown.
            app().engine().eventHub().addCustom(
                event,
                [w = std::string(word)](eng::EventCustom*) { ENG_LOGI("meta", "%s", w.c_str()); },
                this);
        }
    }
    void TearDown() override {
        for (const char* event : {"REFRESH_BATTLEUI_LAYER", "REFRESH_CARD_GIFT_PANEL",
                                  "REFRESH_GROW_REWARD_PANEL", "REFRESH_SAIL_REWARD_PANEL"})
            app().engine().eventHub().removeCustom(event, this);
        // Undone in reverse: purchases, then the bag, and only then the database they were set up
        // on.
        zib::ConsumeManager::instance()->reset();
        zib::BagMgr::destroyInstance();
        zib::DataCenter::instance()->closeDB();
        zib::localStorageFree();
        NetFixture::TearDown();
    }

    // The prompt lines ("tips 515: ...", ...) logged since the mark, as their
    // leading words.
    std::vector<std::string> promptLines(size_t from = 0) {
        std::vector<std::string> out;
        const auto lines = app().logLines();
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].tag != "meta") continue;
            std::string t = lines[i].text;
            // "tips 515: ..." becomes "tips 515". A line with no colon, such as "iap", is kept
            // whole, since find gives npos.
            out.push_back(t.substr(0, t.find(':')));
        }
        return out;
    }
    // The index of the next line to be logged. Take it just before the action, or earlier prompts
    // are counted too.
    size_t mark() { return app().logLines().size(); }
};

TEST_F(CodeGiftTest, ACodeIsRedeemedThroughThePeerOnceAndRefusedTheSecondTime) {
    useCurl();
    // This is the only code the peer is given, so NOSUCHCODE below is unknown to it.
    auto peer = startPeer(
        "\"codes\": {\"WELCOME-1\": {\"shopid\": \"50001\", \"giftStr\": \"1:5,1001:1\"}}");
    ASSERT_TRUE(peer->ok());

    size_t m = mark();
    ASSERT_TRUE(CodeGift::getGift("WELCOME-1"));
    // A true from getGift means only that the request went out. The test gets no callback, so it
    // waits for the tag to come free before reading the bag. A call made while the tag is pending
    // would not be sent.
    ASSERT_TRUE(waitFor([] { return !NetCall::isPending("Gift", "getGift"); }));
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(kHerb), 5);
    EXPECT_TRUE(zib::ConsumeManager::instance()->checkIAPRecorder(50001));
    // The order is part of the check: the accepted reply, the purchase for shopid 50001, the five
    // herbs from "1:5", then the pack from "1001:1".
    EXPECT_EQ(promptLines(m), (std::vector<std::string>{"tips 515", "iap", "tips 500", "grow"}));

    m = mark();
    ASSERT_TRUE(CodeGift::getGift("WELCOME-1"));
    ASSERT_TRUE(waitFor([] { return !NetCall::isPending("Gift", "getGift"); }));
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(kHerb), 5) << "granted once";
    EXPECT_EQ(promptLines(m), (std::vector<std::string>{"tips 513"}));

    m = mark();
    ASSERT_TRUE(CodeGift::getGift("NOSUCHCODE"));
    ASSERT_TRUE(waitFor([] { return !NetCall::isPending("Gift", "getGift"); }));
    // A code refused locally shows the same tips 512, so this line alone doesn't prove that the
    // request was sent. The count of three in the peer's log does.
    EXPECT_EQ(promptLines(m), (std::vector<std::string>{"tips 512"}));

    size_t gifts = 0;
    for (const auto& line : peer->logLines())
        gifts += line.find("\"getGift\"") != std::string::npos;
    EXPECT_EQ(gifts, 3u);
}

TEST_F(CodeGiftTest, ATypedCodeOfTheWrongLengthOrCharactersIsNeverSent) {
    // 33 characters is one over the limit, as the 32 accepted below shows. The last case passes
    // its length, 5, because the literal would otherwise end at the NUL and leave just "AB".
    const std::string cases[] = {
        "",
        std::string(33, 'A'),
        "AB CD",
        "A&B=C",
        "../x",
        "CODE\n",
        "\xE7\xA4\xBC\xE5\x8C\x85",
        std::string("AB\0CD", 5),
    };
    for (const auto& code : cases) {
        size_t m = mark();
        EXPECT_FALSE(CodeGift::getGift(code)) << code;
        // The tag is taken as soon as a call is made, so a free tag right after getGift shows that
        // nothing was handed to the RPC client.
        EXPECT_FALSE(NetCall::isPending("Gift", "getGift")) << code;
        EXPECT_EQ(promptLines(m), (std::vector<std::string>{"tips 512"})) << code;
    }
    EXPECT_TRUE(CodeGift::isValidCode(std::string(32, 'z')));
    EXPECT_TRUE(CodeGift::isValidCode("Z2_x-9"));
}

// Replies handed straight to the handler: what each grants and shows.
TEST_F(CodeGiftTest, AReplyIsCheckedAsAWholeBeforeAnythingIsGranted) {
    struct Case {
        const char* what;
        // The request's result, not the reply's ret: 1 is a failed request, 0 means a body
        // arrived.
        int code;
        const char* body;
        // Herbs gained by this reply alone, not the total in the bag.
        int herbs;
        std::vector<std::string> lines;
    };
    // A body that isn't JSON, or whose ret is a text or unknown, shows no prompt at all. With ret
    // 0, a fault in shopid or giftStr shows tips 514 and grants nothing, even for good entries
    // before it: "1:5,1001:x" gives 0 herbs, not 5. 2147483647 still fits an int and is refused
    // all the same.
    const Case cases[] = {
        {"a failed request", 1, "", 0, {"tips 514"}},
        {"not JSON", 0, "<html>", 0, {}},
        {"ret as a text", 0, R"({"ret":"0","giftStr":"1:5"})", 0, {}},
        {"an unknown ret", 0, R"({"ret":9,"giftStr":"1:5"})", 0, {}},
        {"ret 2 with gifts", 0, R"({"ret":2,"giftStr":"1:5"})", 0, {"tips 513"}},
        {"ret 3", 0, R"({"ret":3})", 0, {"tips 514"}},
        {"an empty giftStr", 0, R"({"ret":0,"shopid":"","giftStr":""})", 0, {"tips 515"}},
        {"a negative count", 0, R"({"ret":0,"giftStr":"1:-5"})", 0, {"tips 514"}},
        {"a zero count", 0, R"({"ret":0,"giftStr":"1:0"})", 0, {"tips 514"}},
        {"an absurd count", 0, R"({"ret":0,"giftStr":"1:2147483647"})", 0, {"tips 514"}},
        {"a count beyond int", 0, R"({"ret":0,"giftStr":"1:99999999999"})", 0, {"tips 514"}},
        {"one bad entry spoils all", 0, R"({"ret":0,"giftStr":"1:5,1001:x"})", 0, {"tips 514"}},
        {"a trailing comma", 0, R"({"ret":0,"giftStr":"1:5,"})", 0, {"tips 514"}},
        {"an unknown kind",
         0,
         R"({"ret":0,"shopid":"50001","giftStr":"1:5,7:1"})",
         0,
         {"tips 514"}},
        {"giftStr not a text", 0, R"({"ret":0,"giftStr":15})", 0, {"tips 514"}},
        {"shopid not a number", 0, R"({"ret":0,"shopid":"5x","giftStr":"1:5"})", 0, {"tips 514"}},
        {"a gift without a row is skipped",
         0,
         R"({"ret":0,"giftStr":"999:1,1:2"})",
         2,
         {"tips 515", "tips 500"}},
        {"a shopid without a row records nothing",
         0,
         R"({"ret":0,"shopid":"77777","giftStr":"1:3"})",
         3,
         {"tips 515", "tips 500"}},
        {"every pack",
         0,
         R"({"ret":0,"shopid":"50001","giftStr":"1000:1,1001:1,1002:1"})",
         0,
         {"tips 515", "iap", "card", "grow", "sail"}},
    };
    for (const Case& c : cases) {
        size_t m = mark();
        // The cases share one bag that is never emptied, so the gain is measured: "999:1,1:2"
        // brings it to 2, and "1:3" later to 5.
        int before = zib::BagMgr::instance()->getItemNum(kHerb);
        // Called directly, with no request pending. The bag and the log are read straight after,
        // so the handler has to finish granting before it returns.
        CodeGift::onGetGift(c.code, c.body);
        EXPECT_EQ(zib::BagMgr::instance()->getItemNum(kHerb) - before, c.herbs) << c.what;
        // The whole list is compared, so an extra, missing or misplaced prompt fails the case.
        EXPECT_EQ(promptLines(m), c.lines) << c.what;
    }
}

}  // namespace
