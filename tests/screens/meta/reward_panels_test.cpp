// The reward panels inside the game over the demo content, archive 1 open on
// the menu: the daily gift (sign-in days on the server clock, gift codes,
// spend awards), the achievements, the month card and the advert gift on
// their own "getServerTime" answers, and the growth fund. The server clock
// and the RPC entry answer through the fake transport; the simulated Java
// side pays every purchase and ends every advert with a reward.
//
// Demo content: "dailyGiftData" days 1-7 give 200001 x day (and 200002 on
// even days); "RewardData" 1-3 ask 6, 30 and 98; "GrowingRewardData" asks
// levels 10, 20 and 30; achievement group 1 holds ids 1-4; "AdsData" row k
// gives 200001 x k, 200002 x 1 and, for level 1060, 200004 x k.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/consume_manager.h"
#include "account/global_info.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http_client.h"
#include "engine/nodes/label.h"
#include "engine/ui/button.h"
#include "engine/ui/list_pane.h"
#include "engine/ui/lookup.h"
#include "engine/ui/node_inspect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "gui/action_caster.h"
#include "gui/simple_slot_ui.h"
#include "gui/support/item_run.h"
#include "hero/achievement_manager.h"
#include "hero/award_rec_manager.h"
#include "hero/char_info.h"
#include "hero/char_records.h"
#include "items/item.h"
#include "platform/ad_gift_manager.h"
#include "platform/card_gift_manager.h"
#include "platform/net_call.h"
#include "platform/net_time.h"
#include "platform/server_config.h"
#include "save/data_center.h"
#include "screens/meta/achievement_panel.h"
#include "screens/meta/ad_gift_panel.h"
#include "screens/meta/card_gift_panel.h"
#include "screens/meta/daily_panel.h"
#include "screens/meta/grow_reward_panel.h"
#include "screens/meta/reward_rows.h"

namespace {

using eng::net::FakeTransport;
using eng::net::HttpMethod;
using zib::GameContext;
namespace reward = zib::reward;

// A server time at the start of a server day (16:00 UTC) and its day.
constexpr int64_t kDay = 20000;
// A server day begins eight hours before the UTC midnight with the same number. Day 20000 starts
// at 1728000000 - 28800 = 1727971200, and (t + 28800) / 86400 leads back: that second gives 20000
// and the one before it 19999.
constexpr int64_t dayStart(int64_t day) {
    return 86400 * day - 28800;
}

// Undoes the form encoding of a request body: a plus is a space and a percent sign with two hex
// digits is one byte. A percent sign with fewer than two characters after it is copied as it
// stands.
std::string urlDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size()) {
            // For "%26" the digits read as hex give 38, the character '&'. The step of 2 below and
            // the loop's own increment together pass all three characters.
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The date text is the same for every t, since the day is worked out from "time" alone. Tests can
// thus move the day and still compare the date with one fixed string.
std::string timeReply(int64_t t) {
    return "{\"time\":" + std::to_string(t) + ",\"date\":\"2024-10-04 00:00:00\"}";
}

// Puts the reward panels on a fake HTTP transport. One default reply serves the clock's GET and
// the RPC entry's POST alike, so a test sets the body for the request it expects next and switches
// it when another kind follows. The panels opened here read shared managers, so progress that a
// test needs at opening is set before open().
class RewardRun : public gui_test::ItemRun {
protected:
    void SetUp() override {
        ItemRun::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with a game that did not start.
        if (HasFatalFailure()) return;
        http_ = dynamic_cast<FakeTransport*>(eng::Engine::get().http().transport());
        ASSERT_NE(http_, nullptr);
        ASSERT_TRUE(zib::ServerConfig::current().setHost("http://127.0.0.1:9"));
        zib::ServerConfig::current().key = "test-key-0123456789";
    }
    void TearDown() override {
        // The server settings are shared by the whole process, so the host and key from SetUp
        // would otherwise still be set for the next test.
        zib::ServerConfig::current() = {};
        ItemRun::TearDown();
    }

    // Every request is answered with body from now on: the server clock's
    // (a decimal time) or the RPC entry's (a JSON text).
    void answerAll(long status, const std::string& body) {
        FakeTransport::Reply r;
        r.status = status;
        r.body = body;
        http_->setDefaultReply(r);
    }
    // The server clock answers t from now on.
    void clockAt(int64_t t) { answerAll(200, std::to_string(t)); }
    // The clock forgotten (the game back from the background) and at t.
    void newClock(int64_t t) {
        // The remembered time is dropped as well as the reply changed, so that the next panel has
        // to ask and gets t and does not go on from the earlier answer.
        zib::NetTime::forget();
        clockAt(t);
    }
    // Every RPC answers body from now on.
    void rpcAnswers(const std::string& body) { answerAll(200, body); }
    // Turns each recorded POST to the RPC entry into readable text, in the order of sending. The
    // body "func=getGift&argsStr=ABC1" becomes "getGift(ABC1)".
    std::vector<std::string> rpcCalls() const {
        std::vector<std::string> calls;
        for (const auto& r : http_->requests(HttpMethod::Post, NetCall::kPath)) {
            auto field = [&r](const std::string& name) {
                // In that body "func=" is found at 0, so the value starts at 5 and ends before the
                // '&' at 12, seven characters long. A last field has no '&' after it and runs to
                // the end of the body; a missing field gives an empty text.
                const size_t at = r.body.find(name + "=");
                if (at == std::string::npos) return std::string();
                const size_t from = at + name.size() + 1;
                const size_t end = r.body.find('&', from);
                // The value is cut out before it is decoded, so an '&' that was sent encoded stays
                // inside its value and does not end it.
                return urlDecode(r.body.substr(from, end == std::string::npos ? end : end - from));
            };
            calls.push_back(field("func") + "(" + field("argsStr") + ")");
        }
        return calls;
    }

    // Opens a panel by its id and runs three steps, in which the fake replies arrive, so the row
    // states are settled on return. The cast gives null if the id opens another kind of panel. A
    // test that wants to see the panel before the answer must call openPanel itself.
    template <class T>
    T* open(int id, const std::string& param = "") {
        auto* panel = dynamic_cast<T*>(GameContext::openPanel(id, param, -1, nullptr, true));
        app().step(3);
        return panel;
    }
    static const std::vector<std::string>& prompts() {
        return zib::ActionCaster::instance()->promptLog();
    }
    // Counts exact matches over the whole log. The log keeps growing, so this shows that a prompt
    // came once, which looking at the last entry cannot.
    static size_t promptCount(const std::string& text) {
        size_t n = 0;
        for (const std::string& p : prompts()) n += p == text;
        return n;
    }
    // An open panel is a child of the panel layer with its id as the tag, so the test needs no
    // pointer to a panel that may have closed itself.
    bool isOpen(int id) {
        return GameContext::getPanelUILayer(false)->getChildByTag(id) != nullptr;
    }
    static std::string text(eng::Node* root, const std::string& name) {
        return eng::ui::textOf(eng::ui::findByName(root, name));
    }
    zib::CharRecords* records() { return GameContext::charInfo->getRecords(); }
    // Builds the expected prompt from the same language text and item name as the game, so the
    // tests do not depend on the wording.
    static std::string oneItem(int id, int count) {
        return zib::languageText(reward::TEXT_ONE_ITEM, {{"name", zib::Item::getName(id)},
                                                         {"num", std::to_string(count)}});
    }

    // Borrowed from the engine's HTTP client, which keeps the transport; the fixture must not
    // delete it.
    FakeTransport* http_ = nullptr;
};

// Lists the states in row order: 1 is claimable, 0 not yet and -1 taken. {-1, 1, 0} thus reads as
// first taken, second ready, third waiting.
template <class Row>
std::vector<int> states(const std::vector<eng::RefPtr<Row>>& rows) {
    std::vector<int> out;
    for (const auto& row : rows) out.push_back(row->state());
    return out;
}

// ---- Shared rules -----------------------------------------------------------------

TEST(RewardRows, AServerTimeReplyIsADayOnlyWithAnIntegerTimeInRange) {
    // The first three replies stand around the edges of a day: its first second, the second before
    // it and its last second, 86399 later. The fourth gives 3000028800 / 86400 = 34722. The
    // refused ones have the time as text, with a fraction, missing, zero or too large, or are not
    // a complete JSON object.
    struct Case {
        std::string body;
        int64_t day;  // -1: refused
    } cases[] = {
        {timeReply(dayStart(kDay)), kDay},
        {timeReply(dayStart(kDay) - 1), kDay - 1},
        {timeReply(dayStart(kDay) + 86399), kDay},
        // Past 2038: the day is counted in 64 bits.
        {timeReply(int64_t(3000000000)), (int64_t(3000000000) + 28800) / 86400},
        {"{\"time\":\"1728000000\"}", -1},
        {"{\"time\":1728000000.5}", -1},
        {"{\"date\":\"2024-10-04\"}", -1},
        {"{\"time\":0}", -1},
        {"{\"time\":99999999999}", -1},
        {"[1728000000]", -1},
        {"1728000000", -1},
        {"{\"time\":", -1},
    };
    for (const Case& c : cases) {
        auto day = reward::serverDayOfReply(c.body);
        // A negative day marks a reply that must be refused. For the others value_or turns an
        // unexpected refusal into -1, which fails the comparison and prints the body.
        if (c.day < 0)
            EXPECT_FALSE(day.has_value()) << c.body;
        else
            EXPECT_EQ(day.value_or(-1), c.day) << c.body;
    }
}

TEST_F(RewardRun, AGiftIsGivenWholeOrNotAtAllAndTheBadTextsAreSkipped) {
    const int herbs = bags()->getItemNum(200001);
    // 999999 has no data row: no bag takes it.
    EXPECT_FALSE(reward::giveWhole({{200001, 3}, {999999, 1}}, nullptr, "test"));
    // The herbs come first in the list and would fit on their own. They must still not be given
    // when a later entry fails, or a repeated claim would hand them out again.
    EXPECT_EQ(bags()->getItemNum(200001), herbs);
    EXPECT_EQ(prompts().back(), zib::languageText(reward::TEXT_BAG_FULL));
    // The text is built for the prompt: name, star and count, joined by commas. The call above
    // passes null since it needs no text.
    std::string list;
    EXPECT_TRUE(reward::giveWhole({{200001, 3}, {200002, 1}}, &list, "test"));
    EXPECT_EQ(bags()->getItemNum(200001), herbs + 3);
    EXPECT_EQ(list, zib::Item::getName(200001) + "*3," + zib::Item::getName(200002) + "*1");

    // An item text is an id and a count with a bar between them, both of them positive whole
    // numbers. Whatever follows a second bar is ignored, so "200001|3|extra" still reads as three
    // of 200001.
    for (const char* bad : {"200001", "200001|", "|3", "200001|0", "x|2", "200001|-4"})
        EXPECT_FALSE(reward::parseItemText(bad, "test").has_value()) << bad;
    EXPECT_EQ(reward::parseItemText("200001|3|extra", "test"), std::make_pair(200001, 3));
}

// ---- The daily gift ----------------------------------------------------------------

TEST_F(RewardRun, SignInOpensDayOneOnTheServerDayAndTheNextDayOnTheNext) {
    // A hundred seconds into day 20000. No gift was taken so far, so day 1 is open and the six
    // others wait.
    clockAt(dayStart(kDay) + 100);
    auto* daily = open<zib::DailyPanel>(28);
    ASSERT_NE(daily, nullptr);
    EXPECT_FALSE(daily->usesFrame());
    EXPECT_EQ(daily->currentTab(), zib::DailyPanel::TAB_GIFT);
    ASSERT_EQ(daily->giftRows().size(), 7u);
    EXPECT_EQ(states(daily->giftRows()), (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    // Tabs: all three shown, stacked from the top.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(daily->tabButton(i)->isVisible()) << i;
    EXPECT_EQ(daily->tabButton(0)->positionY(), 294);
    EXPECT_EQ(daily->tabButton(1)->positionY(), 188);
    EXPECT_EQ(daily->tabButton(2)->positionY(), 83);
    EXPECT_EQ(daily->tabButton(1)->color(), (eng::Color3B{166, 166, 166}));
    // A day's cells: 60 apart from the claim button + (-227, 5).
    const auto& second = daily->giftRows()[1];
    ASSERT_EQ(second->cells().size(), 2u);
    EXPECT_EQ(second->cells()[1]->positionX() - second->cells()[0]->positionX(), 60);
    EXPECT_EQ(second->cells()[0]->position(),
              second->claimButton()->position() + eng::Vec2(-227, 5));

    const int herbs = bags()->getItemNum(200001);
    // Listens before the claim, which must refresh the battle display exactly once.
    auto hud = countEvent("REFRESH_BATTLEUI_LAYER");
    tapOn(daily->giftRows()[0]->claimButton());
    EXPECT_EQ(bags()->getItemNum(200001), herbs + 1);
    EXPECT_EQ(daily->giftRows()[0]->state(), reward::TAKEN);
    EXPECT_EQ(prompts().back(), reward::giftPrompt(zib::Item::getName(200001) + "*1"));
    EXPECT_EQ(effects("ding"), 1u);
    EXPECT_EQ(*hud, 1);
    // Day 2 waits for the next server day, also within the same panel.
    daily->giftRows()[1]->rewardHandle(nullptr);
    // The handler was called directly, past the button, so it is the row's own rule that refused.
    // Day 1 was taken on server day 20000, and day 2 needs a later one.
    EXPECT_EQ(records()->getDailyGiftGotNum(), 1);
    daily->close();
    app().step(2);

    // The last second of the day: still grey.
    newClock(dayStart(kDay + 1) - 1);
    daily = open<zib::DailyPanel>(28);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(states(daily->giftRows()), (std::vector<int>{-1, 0, 0, 0, 0, 0, 0}));
    daily->close();
    app().step(2);

    // One second later than the last opening the server day is 20001, and row 2 turns claimable.
    // Its claim also gives one 200002, because 2 is an even day.
    newClock(dayStart(kDay + 1));
    daily = open<zib::DailyPanel>(28);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(states(daily->giftRows()), (std::vector<int>{-1, 1, 0, 0, 0, 0, 0}));
    daily->giftRows()[1]->rewardHandle(nullptr);
    EXPECT_EQ(records()->getDailyGiftGotNum(), 2);
    EXPECT_EQ(bags()->getItemNum(200002), 1);
}

TEST_F(RewardRun, WithoutTheServerClockNothingIsClaimableAndTheAnswerOpensTheDay) {
    // With a failed reply there is no server day, so no row may be claimable, not even the first,
    // and the player is told once.
    answerAll(500, "");
    auto* daily = open<zib::DailyPanel>(28);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(states(daily->giftRows()), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(promptCount(zib::languageText(reward::TEXT_NO_TIME)), 1u);
    // A tap only asks again; this time the clock answers and the panel follows.
    clockAt(dayStart(kDay));
    // Counted after the failed request of the opening, so that the difference of one is the
    // request made by the tap.
    const size_t asked = http_->requests(HttpMethod::Get, zib::NetTime::kPath).size();
    daily->giftRows()[0]->rewardHandle(nullptr);
    // Checked before any step, when the new answer has not arrived. The tap itself claims nothing,
    // and once the answer is in, the row of the same open panel becomes claimable.
    EXPECT_EQ(records()->getDailyGiftGotNum(), 0);
    app().step(3);
    EXPECT_EQ(http_->requests(HttpMethod::Get, zib::NetTime::kPath).size(), asked + 1);
    EXPECT_EQ(daily->giftRows()[0]->state(), reward::CLAIMABLE);
}

TEST_F(RewardRun, AfterTheSeventhDayThePanelOpensOnTheCodes) {
    // One claim on each of seven server days in a row. The clock is forgotten every time and the
    // panel reopened, and row index and day offset run together from 0 to 6.
    for (int day = 0; day < 7; ++day) {
        newClock(dayStart(kDay + day));
        auto* daily = open<zib::DailyPanel>(28);
        ASSERT_NE(daily, nullptr);
        daily->giftRows()[day]->rewardHandle(nullptr);
        daily->close();
        app().step(2);
    }
    ASSERT_EQ(records()->getDailyGiftGotNum(), 7);
    auto* daily = open<zib::DailyPanel>(28);
    ASSERT_NE(daily, nullptr);
    // With all seven days taken the sign-in tab is hidden, so the panel has to start on the codes.
    // The two tabs left are spread anew, at 280 and 103 and no longer at 188 and 83.
    EXPECT_FALSE(daily->tabButton(0)->isVisible());
    EXPECT_EQ(daily->currentTab(), zib::DailyPanel::TAB_CODE);
    EXPECT_EQ(daily->tabButton(1)->positionY(), 280);
    EXPECT_EQ(daily->tabButton(2)->positionY(), 103);
    EXPECT_FALSE(daily->page(0)->isVisible());
    EXPECT_TRUE(daily->page(1)->isVisible());
}

TEST_F(RewardRun, ASignInDayTheBagCannotHoldIsKeptForLater) {
    // Day 1 asks for an item without a data row as well. The stored tables
    // are never replaced, so this test changes the demo's row in place (its
    // process ends with it).
    auto& table = const_cast<eng::ValueMap&>(
        zib::TemplateReader::getInstance()->getTemplateByFileName("dailyGiftData"));
    eng::Value* day1 = table.find("1");
    ASSERT_NE(day1, nullptr);
    // The gift now has one item that fits and one that no bag takes. The change comes before the
    // panel is opened, so the panel meets the altered row.
    day1->map().set("reward2", eng::Value("999999|1"));
    clockAt(dayStart(kDay));
    auto* daily = open<zib::DailyPanel>(28);
    ASSERT_NE(daily, nullptr);
    const int herbs = bags()->getItemNum(200001);
    daily->giftRows()[0]->rewardHandle(nullptr);
    // A refused claim must leave everything as it was: the herbs, the number of days taken, the
    // claimable state and the silence of the reward sound. If the day were counted here, its gift
    // would be lost.
    EXPECT_EQ(bags()->getItemNum(200001), herbs);
    EXPECT_EQ(records()->getDailyGiftGotNum(), 0);
    EXPECT_EQ(daily->giftRows()[0]->state(), reward::CLAIMABLE);
    EXPECT_EQ(prompts().back(), zib::languageText(reward::TEXT_BAG_FULL));
    EXPECT_EQ(effects("ding"), 0u);
}

TEST_F(RewardRun, GiftCodesGoToTheServerCheckedAndTheLocalOnesFeedAchievementTwentyThree) {
    auto* daily = open<zib::DailyPanel>(28);
    ASSERT_NE(daily, nullptr);
    daily->switchTab(daily->tabButton(1), 1);
    ASSERT_NE(daily->codeField(), nullptr);
    // Writes the text into the field and calls the handler directly, then runs three steps so that
    // a reply can arrive. It uses the daily panel of this test, which has to stay open.
    auto redeem = [&](const std::string& code) {
        daily->codeField()->setString(code);
        daily->getGift(nullptr);
        app().step(3);
    };
    // Achievement 9 has the target 1 and asks for exactly that value. The first local code reports
    // 2 and leaves it at 0, the second reports 1 and meets it.
    const zib::AchieveData* plum = zib::AchievementManager::instance().getAchieveData(9);
    ASSERT_NE(plum, nullptr);
    redeem("brightlanterx");
    EXPECT_EQ(plum->value, 0) << "value 2 misses the exact target 1";
    redeem("plumcrestvaleo");
    EXPECT_EQ(plum->value, 1);
    EXPECT_TRUE(rpcCalls().empty()) << "the local codes reach no server";

    // The codes are a setting: another text is then sent like any code.
    GameContext::localGiftCode1 = "";
    // The reply lists the gift as "1:2", which arrives in the bag as two of item 200001.
    rpcAnswers("{\"ret\":0,\"giftStr\":\"1:2\"}");
    const int herbs = bags()->getItemNum(200001);
    redeem("ABC1");
    EXPECT_EQ(rpcCalls(), (std::vector<std::string>{"getGift(ABC1)"}));
    EXPECT_EQ(bags()->getItemNum(200001), herbs + 2) << "credited by the server's answer";
    EXPECT_EQ(daily->codeField()->string(), "ABC1") << "kept until the tab shows again";

    const size_t refused = promptCount(zib::languageText(zib::DailyPanel::TEXT_EMPTY_CODE));
    // The empty text, the one with a trailing space and the one with '&' and '=' are refused on
    // the spot, which makes three prompts. The fourth is no local code any more and goes to the
    // server, the second call after ABC1.
    for (const char* bad : {"", "ABC1 ", "a&b=c", "plumcrestvaleo"}) redeem(bad);
    EXPECT_EQ(promptCount(zib::languageText(zib::DailyPanel::TEXT_EMPTY_CODE)), refused + 3);
    EXPECT_EQ(rpcCalls().size(), 2u) << "only the turned-off local code went out";

    // Leaving the tab and coming back empties the field, whereas redeeming left the code in it.
    daily->switchTab(daily->tabButton(0), 0);
    daily->switchTab(daily->tabButton(1), 1);
    EXPECT_EQ(daily->codeField()->string(), "");
}

TEST_F(RewardRun, SpendAwardsFollowThePurchaseTotalAndPayOnce) {
    // A purchase of 30: awards 6 and 30 claimable, 98 not.
    zib::ConsumeManager::instance()->addIAPRecorder(50013);
    ASSERT_EQ(zib::ConsumeManager::instance()->getConsumeTotal(), 30);
    auto* daily = open<zib::DailyPanel>(28);
    ASSERT_NE(daily, nullptr);
    daily->switchTab(daily->tabButton(2), 2);
    ASSERT_EQ(daily->consumeRows().size(), 3u);
    // The total is compared inclusively: 30 covers the awards for 6 and for 30, while 98 is still
    // out of reach and shows its progress as 30/98.
    EXPECT_EQ(states(daily->consumeRows()), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(text(daily->consumeRows()[2].get(), "Txt3"),
              zib::languageText(zib::DailyPanel::TEXT_SPEND, {{"num", "30/98"}}));
    EXPECT_FALSE(daily->consumeRows()[2]->claimButton()->isTouchEnabled());

    // The award keeps its own rule whatever calls it.
    daily->consumeRows()[2]->rewardHandle(nullptr);
    EXPECT_FALSE(zib::AwardRecManager::instance().checkAwardRec("consume", "3"));

    const int herbs = bags()->getItemNum(200001);
    // Award 1 pays five of 200001 and two of 200002. Its id is then recorded under "consume", and
    // that record makes the second call further down pay nothing.
    tapOn(daily->consumeRows()[0]->claimButton());
    EXPECT_EQ(bags()->getItemNum(200001), herbs + 5);
    EXPECT_EQ(bags()->getItemNum(200002), 2);
    EXPECT_TRUE(zib::AwardRecManager::instance().checkAwardRec("consume", "1"));
    EXPECT_EQ(daily->consumeRows()[0]->state(), reward::TAKEN);
    daily->consumeRows()[0]->rewardHandle(nullptr);
    EXPECT_EQ(bags()->getItemNum(200001), herbs + 5) << "taken once";
}

// ---- Achievements -------------------------------------------------------------------

class AchievementRun : public RewardRun {
protected:
    // Gives the manager's own record and not a copy, so tests set progress by writing to it. The
    // id has to exist, as the pointer is followed without a check.
    static zib::AchieveData& record(int id) {
        return *zib::AchievementManager::instance().getAchieveData(id);
    }
    // Sets the value to the target and leaves the reward flag alone, so the achievement is
    // complete and still unpaid.
    static void reach(int id) { record(id).value = record(id).target; }
    static std::vector<int> shownIds(const zib::AchievementPanel* panel) {
        std::vector<int> ids;
        for (auto* row : panel->shownRows()) ids.push_back(row->rowId());
        return ids;
    }
};

TEST_F(AchievementRun, AGroupListsClaimableThenInProgressThenTakenEachById) {
    // Three cases in one group: 3 and 4 are complete and unpaid, 2 is in progress, 1 is complete
    // and already paid. Within a case the lower id comes first, hence 3, 4, 2, 1.
    reach(4);
    reach(3);
    record(2).value = 1;
    reach(1);
    record(1).reward = 1;
    EXPECT_EQ(zib::AchievementPanel::sortedIds(1), (std::vector<int>{3, 4, 2, 1}));
    auto* panel = open<zib::AchievementPanel>(19);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentGroup(), 1);
    EXPECT_EQ(shownIds(panel), (std::vector<int>{3, 4, 2, 1}));
    std::vector<bool> claimable;
    // The claim button is hidden on rows that have nothing to claim; a text tells there whether
    // the achievement is taken or still waiting.
    for (auto* row : panel->shownRows()) claimable.push_back(row->claimButton()->isVisible());
    EXPECT_EQ(claimable, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(text(panel->shownRows()[3], "Txt2"),
              zib::languageText(zib::AchievementPanel::TEXT_TAKEN));
    EXPECT_EQ(text(panel->shownRows()[2], "Txt2"),
              zib::languageText(zib::AchievementPanel::TEXT_WAITING));

    // Another group reuses the rows; a group button is inert while chosen.
    EXPECT_FALSE(panel->groupButton(1)->isTouchEnabled());
    panel->selectChapter(panel->groupButton(2), 2);
    EXPECT_EQ(shownIds(panel), (std::vector<int>{5, 6, 13, 14}));
    // Both groups hold four achievements, so four rows serve them and none is added by the switch.
    EXPECT_EQ(panel->rowCount(), 4u);
    EXPECT_EQ(effects("BtnChoose"), 1u);
    // Group 2 is already shown, so asking for it again must not add another sound to the one from
    // choosing it.
    panel->switchPage(2);
    EXPECT_EQ(effects("BtnChoose"), 1u);

    // Back on group 1 the reused rows still take their taps.
    panel->switchPage(1);
    EXPECT_EQ(shownIds(panel), (std::vector<int>{3, 4, 2, 1}));
    tapOn(panel->shownRows().front()->claimButton());
    EXPECT_EQ(record(3).reward, 1);
    // Once claimed, 3 joins 1 among the taken ones and follows it by id, while 4 moves to the
    // front.
    EXPECT_EQ(shownIds(panel), (std::vector<int>{4, 2, 1, 3}));
}

TEST_F(AchievementRun, TheLastClaimOfAGroupDropsItsMarkAndSendsTheRowDown) {
    // With 3 as the one complete achievement, group 1 has a mark on its button and group 2 has
    // none. Claiming it leaves nothing ready in the group, so the mark goes and the row sinks
    // below 1, 2 and 4.
    reach(3);
    auto* panel = open<zib::AchievementPanel>(19);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->groupButton(1)->getChildByName("spPoint"), nullptr);
    EXPECT_EQ(panel->groupButton(2)->getChildByName("spPoint"), nullptr);
    const int cash = GameContext::globalInfo->getCash();
    ASSERT_EQ(shownIds(panel).front(), 3);
    tapOn(panel->shownRows().front()->claimButton());
    EXPECT_EQ(GameContext::globalInfo->getCash(), cash + 5);
    EXPECT_EQ(record(3).reward, 1);
    EXPECT_EQ(effects("ding"), 1u);
    EXPECT_EQ(panel->groupButton(1)->getChildByName("spPoint"), nullptr);
    EXPECT_EQ(shownIds(panel), (std::vector<int>{1, 2, 4, 3}));
    // The record itself refuses a second payment, whether or not a row with a button is on the
    // screen.
    EXPECT_FALSE(zib::AchievementManager::instance().getAchieveReward(3)) << "paid once";
}

TEST_F(AchievementRun, TheOpenParameterPicksTheGroupAndTheTextsFollowTheRecords) {
    auto* panel = open<zib::AchievementPanel>(19, "3");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentGroup(), 3);
    EXPECT_EQ(shownIds(panel), (std::vector<int>{7, 8, 9}));

    const eng::ValueMap& veteran =
        zib::TemplateReader::getInstance()->getTemplateById(zib::AchievementManager::TABLE, "2");
    // The fields are id, value, target and reward. The value 12 lies above the target 10 and is
    // shown as 10/10, so progress is capped at the target, while 4 is shown as it is.
    zib::AchieveData data{2, 12, 10, 0};
    EXPECT_EQ(zib::AchievementListItemUI::description(veteran, data), "Reach hero level 10(10/10)");
    data.value = 4;
    EXPECT_EQ(zib::AchievementListItemUI::description(veteran, data), "Reach hero level 10(4/10)");
    // An exact-value kind shows no progress.
    const eng::ValueMap& plum =
        zib::TemplateReader::getInstance()->getTemplateById(zib::AchievementManager::TABLE, "9");
    EXPECT_EQ(zib::AchievementListItemUI::description(plum, {9, 0, 1, 0}), "Redeem the plum code");

    // The percentage is cut off and not rounded: 7 of 30 is 23.3 and gives 23, and 2 of 3 is 66.7
    // and gives 66. A group with a total of 0 gives 0% without a division.
    struct Case {
        int done, total;
        const char* shown;
    } cases[] = {{7, 30, "23%"}, {0, 0, "0%"}, {9, 9, "100%"}, {2, 3, "66%"}};
    for (const Case& c : cases)
        EXPECT_EQ(zib::AchievementPanel::percentText(c.done, c.total), c.shown)
            << c.done << "/" << c.total;
}

// ---- The month card -------------------------------------------------------------------

TEST_F(RewardRun, AMonthCardBoughtThroughTheStorePaysOnceADayThirtyTimes) {
    rpcAnswers(timeReply(dayStart(kDay) + 5));
    // Opened without the helper, whose three steps would already deliver the answer and hide the
    // waiting state that is checked first.
    auto* card =
        dynamic_cast<zib::CardGiftPanel*>(GameContext::openPanel(32, "", -1, nullptr, true));
    ASSERT_NE(card, nullptr);
    // Before the answer: the waiting label, and a tap does nothing.
    EXPECT_TRUE(card->waitingLabel()->isVisible());
    card->onClick(nullptr, 2);
    EXPECT_EQ(run_->javaCalls("pellowarnik"), 0u);
    app().step(3);
    ASSERT_TRUE(card->timeAnswered());
    EXPECT_EQ(card->today(), kDay);
    EXPECT_EQ(card->serverDate(), "2024-10-04 00:00:00");
    EXPECT_FALSE(card->waitingLabel()->isVisible());
    EXPECT_EQ(card->buttonPicture(), "buy.png");
    EXPECT_EQ(eng::ui::textOf(card->detailText()), zib::languageText(20) + "30");

    tapOn(card->buyButton());
    EXPECT_EQ(run_->javaCalls("pellowarnik"), 1u);
    // The purchase result comes back from the simulated Java side during these steps. The same
    // button then changes from buying to claiming.
    app().step(10);
    ASSERT_TRUE(card->cardValid());
    EXPECT_EQ(card->buttonPicture(), "lingqu.png");
    EXPECT_EQ(eng::ui::textOf(card->detailText()),
              zib::languageText(zib::CardGiftPanel::TEXT_DAYS_LEFT, {{"num", "30"}}));

    // The first claim uses up one of the thirty days at once, so the text goes from 30 to 29 and
    // the button turns grey until the next server day.
    tapOn(card->buyButton());
    EXPECT_EQ(bags()->getItemNum(200008), 50);
    EXPECT_EQ(bags()->getItemNum(200131), 1);
    EXPECT_EQ(bags()->getItemNum(200132), 15);
    EXPECT_EQ(promptCount(oneItem(200132, 15)), 1u);
    EXPECT_EQ(eng::ui::textOf(card->detailText()),
              zib::languageText(zib::CardGiftPanel::TEXT_DAYS_LEFT, {{"num", "29"}}));
    EXPECT_EQ(card->buyButton()->color(), (eng::Color3B{166, 166, 166}));
    tapOn(card->buyButton());
    EXPECT_EQ(promptCount(zib::languageText(zib::CardGiftPanel::TEXT_CLAIMED)), 1u);
    EXPECT_EQ(bags()->getItemNum(200131), 1);
    EXPECT_EQ(run_->javaCalls("pellowarnik"), 1u) << "an active card is not bought again";

    // The later days are passed straight to the answer handler, so no request is needed. Offsets 1
    // to 29 and the claim above make thirty, and the white button shows that each new day can be
    // claimed before getAward runs.
    for (int day = 1; day < 30; ++day) {
        card->onGetTime(0, timeReply(dayStart(kDay + day)));
        EXPECT_EQ(card->buyButton()->color(), (eng::Color3B{255, 255, 255})) << day;
        card->getAward();
    }
    EXPECT_EQ(bags()->getItemNum(200131), 30);
    // The thirtieth claim ends the card, and the panel offers to buy a new one with the full
    // thirty days.
    EXPECT_FALSE(card->cardValid());
    EXPECT_EQ(card->buttonPicture(), "buy.png");
    EXPECT_EQ(eng::ui::textOf(card->detailText()), zib::languageText(20) + "30");
    // Stored as it is shown.
    const zib::SaveDoc* doc =
        zib::DataCenter::instance()->getCacheDoc(zib::DataCenter::G_CARD_GIFT);
    // The saved document must agree with the screen: a card still valid there, or with days left,
    // would come back at the next load.
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(zib::DataCenter::getSaveInt(*doc, "valid"), 0);
    EXPECT_EQ(zib::DataCenter::getSaveInt(*doc, "count"), 0);
}

TEST_F(RewardRun, AMonthCardWithoutADayAsksAgainAndABadAnswerIsAFailure) {
    zib::CardGiftManager::getInstance()->onBuyCard(0);
    // The time is a word, so no day can be read from it. The panel still counts as answered and
    // stops waiting, with today left at 0.
    rpcAnswers("{\"time\":\"soon\"}");
    auto* card = open<zib::CardGiftPanel>(32);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->timeAnswered());
    EXPECT_EQ(card->today(), 0);
    EXPECT_EQ(promptCount(zib::languageText(reward::TEXT_NO_TIME)), 1u);
    EXPECT_EQ(card->buyButton()->color(), (eng::Color3B{166, 166, 166}));
    rpcAnswers(timeReply(dayStart(kDay)));
    // Without a day the tap pays nothing and says so, but it asks again. The good reply then sets
    // the day, which makes two calls in all, one from the opening and one from this tap.
    tapOn(card->buyButton());
    EXPECT_EQ(promptCount(zib::languageText(zib::CardGiftPanel::TEXT_NO_DAY)), 1u);
    EXPECT_EQ(bags()->getItemNum(200131), 0);
    app().step(3);
    EXPECT_EQ(card->today(), kDay);
    EXPECT_EQ(rpcCalls().size(), 2u);
}

// ---- The growth fund -------------------------------------------------------------------

TEST_F(RewardRun, TheFundIsGreyUntilBoughtThenPaysEachReachedLevelOnce) {
    // The level is set before the panel opens. At 20 the milestones 10 and 20 are reached, the
    // latter exactly, and 30 is not, yet all stay grey until the fund is bought.
    GameContext::charInfo->setLevel(20, false);
    auto* fund = open<zib::GrowRewardPanel>(41);
    ASSERT_NE(fund, nullptr);
    ASSERT_EQ(fund->rows().size(), 3u);
    EXPECT_EQ(states(fund->rows()), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(text(fund->rows()[0].get(), "TxtName"),
              zib::languageText(zib::GrowRewardPanel::TEXT_MILESTONE, {{"num", "10"}}));
    fund->rows()[0]->rewardHandle(nullptr);
    // Claims are recorded under "grow" with the level as the key, not the row number. Row 0 is
    // therefore looked up as "10".
    EXPECT_FALSE(zib::AwardRecManager::instance().checkAwardRec("grow", "10")) << "not bought";

    tapOn(fund->buyButton());
    EXPECT_EQ(run_->javaCalls("pellowarnik"), 1u);
    // The purchase ends during these steps, after which the open panel hides its buy button and
    // works out its rows anew.
    app().step(10);
    EXPECT_TRUE(fund->bought());
    EXPECT_FALSE(fund->buyButton()->isVisible());
    EXPECT_EQ(states(fund->rows()), (std::vector<int>{1, 1, 0}));

    // Level 30 is not reached: refused whatever calls it.
    fund->rows()[2]->rewardHandle(nullptr);
    EXPECT_EQ(bags()->getItemNum(200007), 0);
    const int herbs = bags()->getItemNum(200001);
    tapOn(fund->rows()[0]->claimButton());
    EXPECT_EQ(bags()->getItemNum(200001), herbs + 100);
    EXPECT_EQ(fund->rows()[0]->state(), reward::TAKEN);
    EXPECT_EQ(prompts().back(), reward::giftPrompt(zib::Item::getName(200001) + "*100"));
    // A second call on the same row must not pay the hundred again, though it goes past the
    // button.
    fund->rows()[0]->rewardHandle(nullptr);
    EXPECT_EQ(bags()->getItemNum(200001), herbs + 100);

    // The new panel has to show the first row as taken, which proves that the claim is kept in the
    // records and not in the closed panel.
    fund->close();
    app().step(2);
    fund = open<zib::GrowRewardPanel>(41);
    ASSERT_NE(fund, nullptr);
    EXPECT_EQ(states(fund->rows()), (std::vector<int>{-1, 1, 0}));
}

// ---- The advert gift -------------------------------------------------------------------

TEST_F(RewardRun, SevenAdvertsADayEachPayingItsRowThenTextSevenHundredOne) {
    // The simulated Java side plays adverts on this channel, and the panel closes after the reward
    // here.
    GameContext::channelDes = "brindo";
    rpcAnswers(timeReply(dayStart(kDay)));
    const int herbs = bags()->getItemNum(200001);
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        auto* ads = open<zib::ADGiftPanel>(48);
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(ads->timeAnswered());
        // Before advert k there are 8 - k left, so 7 at first and 1 before the last. The gift
        // holds k of 200001, and the sum after k adverts is k * (k + 1) / 2, which is 28 after the
        // seventh.
        EXPECT_EQ(text(ads->layoutRoot(), "TxtNum"), std::to_string(8 - k));
        EXPECT_EQ(ads->gift(), (std::vector<std::pair<int, int>>{{200001, k}, {200002, 1}}));
        EXPECT_FALSE(ads->thirdItem());
        tapOn(eng::ui::findByName(ads->layoutRoot(), "Btn1"));
        EXPECT_TRUE(ads->advertPending());
        // Enough steps for the advert to play, end and pay, and for the panel to close itself. The
        // pointer is not used after them; the tag lookup tells that the panel is gone.
        app().step(45);
        EXPECT_FALSE(isOpen(48)) << "closed after the reward";
        EXPECT_EQ(bags()->getItemNum(200001), herbs + k * (k + 1) / 2);
        // The count k differs in every round, so this prompt must appear exactly once over the
        // whole test.
        EXPECT_EQ(promptCount(oneItem(200001, k)), 1u);
    }
    EXPECT_EQ(bags()->getItemNum(200002), 7);
    // A repeated end of the Java side and a stray event pay nothing.
    run_->java().fire("SendAdsPlayEnd", {std::string("0")});
    app().step(2);
    eng::Engine::get().eventHub().dispatchCustom(zib::ADGiftPanel::AD_END_EVENT);
    EXPECT_EQ(bags()->getItemNum(200002), 7);

    auto* ads = open<zib::ADGiftPanel>(48);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(text(ads->layoutRoot(), "TxtNum"), "0");
    // There is no eighth row, so the panel goes on showing the gift of the seventh although
    // nothing is left.
    EXPECT_EQ(ads->gift().front(), std::make_pair(200001, 7));
    const size_t clicks = effects("BtnClick");
    tapOn(eng::ui::findByName(ads->layoutRoot(), "Btn1"));
    EXPECT_EQ(promptCount(zib::languageText(zib::ADGiftPanel::TEXT_NONE_LEFT)), 1u);
    // The refused tap gives the prompt alone: no click sound, and no eighth call to the Java side.
    EXPECT_EQ(effects("BtnClick"), clicks);
    EXPECT_EQ(run_->javaCalls("playAds"), 7u);
    ads->close();
    app().step(2);

    // The next day's first answer starts the count again.
    rpcAnswers(timeReply(dayStart(kDay + 1)));
    ads = open<zib::ADGiftPanel>(48);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(text(ads->layoutRoot(), "TxtNum"), "7");
}

TEST_F(RewardRun, TheThirdAdvertItemNeedsLevelTenSixtyAndAnOtherChannelStaysOpen) {
    // A record for level 1060 unlocks the third item. It is made before the panel opens, since the
    // gift and its cells are checked straight after that.
    GameContext::globalInfo->updateLevelRecord(1060, 0, 100, 0, 40.0f);
    rpcAnswers(timeReply(dayStart(kDay)));
    auto* ads = open<zib::ADGiftPanel>(48);
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->thirdItem());
    EXPECT_TRUE(eng::ui::findByName(ads->layoutRoot(), "GrpItem3")->isVisible());
    EXPECT_EQ(ads->gift().size(), 3u);
    EXPECT_EQ(ads->cells().size(), 3u);
    // An end this panel did not start pays nothing.
    ads->onADDownCallBack();
    EXPECT_EQ(bags()->getItemNum(200004), 0);
    // Off "brindo" the Java side plays no advert; an end of the one asked
    // for pays all three items and the panel stays with the next gift.
    tapOn(eng::ui::findByName(ads->layoutRoot(), "Btn1"));
    app().step(35);
    // The tap leaves a pending advert although nothing is played, and that is what makes the next
    // end count where the one before the tap did not.
    EXPECT_EQ(run_->javaCalls("playAds"), 0u);
    ads->onADDownCallBack();
    EXPECT_EQ(bags()->getItemNum(200004), 1);
    EXPECT_TRUE(isOpen(48));
    EXPECT_EQ(text(ads->layoutRoot(), "TxtNum"), "6");
    // One advert is used up, so six are left and the panel has moved on to row 2, whose third item
    // is 200004 twice.
    EXPECT_EQ(ads->gift().back(), std::make_pair(200004, 2));
}

}  // namespace
