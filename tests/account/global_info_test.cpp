// The account state: wallet, analytics reports, level records and progress,
// chapters, first entries, switches and the saved values.
#include <cstdint>
#include <limits>

#include "account/account_fixture.h"
#include "account/consume_manager.h"
#include "engine/audio/audio_player.h"
#include "gui/action_caster.h"
#include "gui/base_panel.h"
#include "hero/char_info.h"
#include "util/event_ui.h"

namespace account_test {
namespace {

using zib::GlobalInfo;

// Drives GlobalInfo over the fixture's archive and checks each effect where it lands: the getters,
// the cached document text, the preferences, the recorded analytics and the counted events. A
// state comes from account(), which loads a new one from the open archive. Tests of persistence
// call reopen() and then account() again; reopen() lets the old state go, so pointers taken from
// it must not be used afterwards. Wallet tests come first, then levels, switches and the other
// saved values.
constexpr int kIntMax = std::numeric_limits<int>::max();

// A substring search lets a check name one member of a document without depending on the members
// around it.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(AccountTest, WalletMembersLoadFromDigitsOrNumbersAndCashIsStoredAsDigits) {
    // Both spellings are mixed on purpose: cash is a number and money a digit string, and both
    // must load as integers. The next cash change writes the digit form, so 12 + 3 is stored as
    // "15" in quotes.
    storeAndReopen("G_Base",
                   "{\"account\":\"0079\",\"timeStamp\":1767225600,\"nick\":\"Ann\",\"cash\":12,"
                   "\"energy\":150,\"money\":\"5000\",\"levelProgress\":1002,\"maxCombo\":7,"
                   "\"startDay\":3,\"giftGet\":1,\"selected\":2,\"achievePoint\":\"40\","
                   "\"trialTimes\":9}");
    GlobalInfo* a = account();
    EXPECT_EQ(a->getMoney(), 5000);
    EXPECT_EQ(a->getCash(), 12);
    EXPECT_EQ(a->getAchievePoint(), 40);
    EXPECT_EQ(a->getLevelProgress(), 1002);
    // The chapter is not in the document; it follows from progress 1002, which the fixture
    // describes as a level of chapter 1.
    EXPECT_EQ(a->getLevelProgressChapter(), 1);
    EXPECT_EQ(a->getTimeStamp(), 1767225600);
    EXPECT_EQ(a->getNick(), "Ann");
    EXPECT_EQ(a->getSelected(), 2);
    EXPECT_EQ(a->getEnergy(), 150);
    EXPECT_EQ(a->getTrialTimes(), 9);
    EXPECT_EQ(a->getCryStal(), 0);

    // The last argument only decides whether Update_Money is sent. The document and the preference
    // are written even when it is false.
    EXPECT_TRUE(a->addCash(3, GlobalInfo::BUY_CASH, false));
    EXPECT_TRUE(contains(docText("G_Base"), "\"cash\":\"15\"")) << docText("G_Base");
    EXPECT_EQ(pref("Diamond"), 15);
    EXPECT_TRUE(a->addMoney(-1000, 1009, false));
    EXPECT_TRUE(contains(docText("G_Base"), "\"money\":\"4000\"")) << docText("G_Base");
    EXPECT_EQ(pref("Gold"), 4000);

    // The cached document reaches the file at the next flush.
    reopen();
    // Each account() call builds another state, so these balances are read from the archive and
    // not remembered from the changes above.
    EXPECT_EQ(account()->getCash(), 15);
    EXPECT_EQ(account()->getMoney(), 4000);
}

// The sign of the amount picks the call. A spend is reported as item.purchase with a positive
// price, so -20 gives price 20, and a gain as currency.reward. A reason without a name is reported
// as the text null.
TEST_F(AccountTest, CashChangesAreReportedUnderTheirReasonNames) {
    GlobalInfo* a = account();
    // A gain with a store id as reason is not reported: a starting balance.
    ASSERT_TRUE(a->addCash(10000, 50003, false));
    ASSERT_TRUE(analytics().empty());
    struct Case {
        int64_t amount;
        int reason;
        // Empty: nothing reported.
        const char* call;
        // Compared as whole text, so the order of the JSON members and the spacing count.
        const char* args;
    };
    // The last gains fix the border of the silent reasons: 9999 is still reported and 10000 is
    // not. Spends have no such border: -5 with reason 10000 is reported, only without a name. An
    // amount of 0 succeeds and reports nothing.
    const Case cases[] = {
        {-20, 117, "item.purchase",
         "{\"item\":\"CONSUME_CASH_MYSTERY_REFRESH\",\"number\":1,\"price\":20}"},
        {-20, 50003, "item.purchase", "{\"item\":\"Diamond pack 3\",\"number\":1,\"price\":20}"},
        {100, 1, "currency.reward", "{\"virtualCurrencyAmount\":100,\"reason\":\"BUY_CASH\"}"},
        {5, 123, "currency.reward", "{\"virtualCurrencyAmount\":5,\"reason\":\"null\"}"},
        {-5, 100, "item.purchase",
         "{\"item\":\"CONSUME_BUY_ITEM = 100\",\"number\":1,\"price\":5}"},
        {-3, 126, "item.purchase",
         "{\"item\":\"CONSUME_CASH_TRIAL_TIMES_EXCHANGE\",\"number\":1,\"price\":3}"},
        {-4, 122, "item.purchase", "{\"item\":\"null\",\"number\":1,\"price\":4}"},
        // 10000 itself is no store id.
        {-5, 10000, "item.purchase", "{\"item\":\"null\",\"number\":1,\"price\":5}"},
        {4, 6, "currency.reward", "{\"virtualCurrencyAmount\":4,\"reason\":\"GET_GROW_GITF\"}"},
        {7, 9999, "currency.reward", "{\"virtualCurrencyAmount\":7,\"reason\":\"null\"}"},
        {7, 10000, "", ""},
        {0, 117, "", ""},
    };
    // All cases share one wallet, so the expected balance is a running sum from 10000 to 10066.
    // The large start matters: with an empty wallet the first spend of 20 would be refused.
    int cash = a->getCash();
    for (const Case& c : cases) {
        // Without the reset the size check below would also count the reports of earlier cases.
        tdga::Recorder::instance().reset();
        EXPECT_TRUE(a->addCash(c.amount, c.reason, false));
        cash += static_cast<int>(c.amount);
        EXPECT_EQ(a->getCash(), cash);
        const auto reported = analytics();
        if (*c.call == '\0') {
            EXPECT_TRUE(reported.empty()) << c.amount << " " << c.reason;
            continue;
        }
        ASSERT_EQ(reported.size(), 1u) << c.amount << " " << c.reason;
        EXPECT_EQ(reported[0].name, c.call);
        EXPECT_EQ(reported[0].args, c.args);
    }
    EXPECT_TRUE(contains(docText("G_Base"), "\"cash\":\"" + std::to_string(cash) + "\""));
}

TEST_F(AccountTest, AGivenBackSpendRestoresTheBalanceWithoutCountingAsIncome) {
    GlobalInfo* a = account();
    // addCash and addMoney feed the totals of this manager themselves; the test only reads them.
    zib::ConsumeManager* consume = zib::ConsumeManager::instance();
    consume->init();
    ASSERT_TRUE(a->addCash(100, GlobalInfo::BUY_CASH, false));
    ASSERT_TRUE(a->addCash(-30, GlobalInfo::CONSUME_CASH_BUY_MYSITEM, false));
    ASSERT_TRUE(a->addMoney(-700, 1118, false));
    tdga::Recorder::instance().reset();
    int* moneyEvents = countEvents("Update_Money");

    // A refund takes the amount off the spent total instead of adding it to the gained one. After
    // +100 and -30, giving 30 back leaves 100 gained and 0 spent.
    EXPECT_TRUE(a->refundCash(30, true));
    EXPECT_TRUE(a->refundMoney(700, false));
    EXPECT_EQ(a->getCash(), 100);
    EXPECT_EQ(a->getMoney(), 5000);
    // Of the two refunds only the cash one asked for the event.
    EXPECT_EQ(*moneyEvents, 1);
    EXPECT_TRUE(analytics().empty()) << "a refund is no reward";
    EXPECT_EQ(consume->getCashAdd(), 100) << "nor a gain";
    EXPECT_EQ(consume->getCashMinus(), 0);
    // The starting 5000 is not a gain in the totals, and neither is the refunded 700.
    EXPECT_EQ(consume->getMoneyAdd(), 0);
    EXPECT_EQ(consume->getMoneyMinus(), 0);
    EXPECT_TRUE(contains(docText("G_Base"), "\"cash\":\"100\""));
    EXPECT_TRUE(contains(docText("G_ConsumeRec"), "\"cashminusrec\":0")) << docText("G_ConsumeRec");
    EXPECT_EQ(pref("Diamond"), 100);
    EXPECT_EQ(pref("Gold"), 5000);
    // Zero and negative refunds are refused, so a refund cannot be used to spend.
    EXPECT_FALSE(a->refundCash(0, false));
    EXPECT_FALSE(a->refundMoney(-5, false));
    EXPECT_EQ(a->getMoney(), 5000);

    // More than the totals saw spent: the rest counts as gained, so the
    // wallet still matches its totals.
    EXPECT_TRUE(a->refundCash(40, false));
    // The spent total is already 0, so all 40 go to the gained total: 100 + 40 = 140, which equals
    // the cash in hand.
    EXPECT_EQ(consume->getCashAdd(), 140);
    EXPECT_TRUE(zib::ConsumeManager::isCashValid(a->getCash(), consume->getCashAdd(),
                                                 consume->getCashMinus()));
    EXPECT_EQ(a->getCash() - (consume->getCashAdd() - consume->getCashMinus()), 0);
    // The totals belong to a shared instance that outlives this test, so they are cleared for the
    // next one.
    consume->reset();
}

// Changes are 64-bit while a balance is a 32-bit int. A change that would end below 0 is refused
// whole, and one that would pass the top is cut to kIntMax.
TEST_F(AccountTest, TheWalletNeverGoesNegativeNorWrapsAround) {
    GlobalInfo* a = account();
    ASSERT_EQ(a->getMoney(), 5000);
    int* moneyEvents = countEvents("Update_Money");
    const std::string before = docText("G_Base");
    dc_->flush(true);

    // One more than the balance, then the lowest 32-bit and the lowest 64-bit value. The last
    // would turn into 0 if it were narrowed to 32 bits before the check, and then pass as a
    // harmless change.
    for (int64_t amount :
         {int64_t{-5001}, int64_t{-1} - kIntMax, std::numeric_limits<int64_t>::min()}) {
        EXPECT_FALSE(a->addMoney(amount, 1103, true)) << amount;
        EXPECT_EQ(a->getMoney(), 5000);
        EXPECT_FALSE(a->addCash(amount, 117, true)) << amount;
        EXPECT_EQ(a->getCash(), 0);
    }
    EXPECT_EQ(*moneyEvents, 0);
    EXPECT_EQ(docText("G_Base"), before);
    EXPECT_TRUE(dc_->getDirtyMap().empty()) << "a refused change stores nothing";
    EXPECT_TRUE(analytics().empty()) << "and reports nothing";
    // Three amounts tried on two balances make six refusals, each logged once.
    EXPECT_EQ(app_->countLog("would go below 0: refused"), 6u);

    // Spending everything is allowed.
    EXPECT_TRUE(a->addMoney(-5000, 1103, true));
    EXPECT_EQ(a->getMoney(), 0);
    EXPECT_EQ(*moneyEvents, 1);

    // Gains past the 32-bit range keep the largest amount, in memory, in the
    // document and in the preference.
    struct Gain {
        int64_t amount;
        int expected;
    };
    // The gains build on each other from a balance of 0. The first fills it, and 1 more would wrap
    // a 32-bit sum. The third has only zeros in its low 32 bits, so narrowing would lose it, and
    // the last would overflow even a 64-bit sum with the balance.
    for (const Gain& g : {Gain{kIntMax, kIntMax}, Gain{1, kIntMax}, Gain{int64_t{1} << 40, kIntMax},
                          Gain{std::numeric_limits<int64_t>::max(), kIntMax}}) {
        EXPECT_TRUE(a->addMoney(g.amount, 1011, false));
        EXPECT_EQ(a->getMoney(), g.expected);
    }
    EXPECT_TRUE(contains(docText("G_Base"), "\"money\":\"2147483647\""));
    EXPECT_EQ(pref("Gold"), kIntMax);

    // The price of spending the whole of the largest balance is reported
    // whole.
    ASSERT_TRUE(a->addCash(std::numeric_limits<int64_t>::max(), 50003, false));
    EXPECT_EQ(a->getCash(), kIntMax);
    tdga::Recorder::instance().reset();
    // The widening comes before the minus sign, so the amount is a 64-bit -2147483647 and leaves
    // exactly 0.
    EXPECT_TRUE(a->addCash(-int64_t{kIntMax}, 117, false));
    EXPECT_EQ(a->getCash(), 0);
    ASSERT_EQ(analytics().size(), 1u);
    EXPECT_EQ(analytics()[0].args,
              "{\"item\":\"CONSUME_CASH_MYSTERY_REFRESH\",\"number\":1,\"price\":2147483647}");

    // Crystal follows the same rule.
    EXPECT_TRUE(a->addCryStal(5));
    // 5 - 6 would be -1, so the call is refused and the 5 stays.
    EXPECT_FALSE(a->addCryStal(-6));
    EXPECT_EQ(a->getCryStal(), 5);
}

TEST_F(AccountTest, AStoredNegativeBalanceCountsAsZero) {
    // One negative is a digit string and the other a number, so both ways of loading must raise it
    // to 0.
    storeAndReopen("G_Base", "{\"money\":\"-50\",\"cash\":-3}");
    GlobalInfo* a = account();
    EXPECT_EQ(a->getMoney(), 0);
    EXPECT_EQ(a->getCash(), 0);
    EXPECT_FALSE(a->checkMoneyEnough(1, false));
}

TEST_F(AccountTest, ShortfallChecksPromptAndOpenTheShopOnTheirTab) {
    GlobalInfo* a = account();
    ASSERT_TRUE(a->addCash(40, 1, false));
    struct Case {
        bool cash;
        int64_t amount;
        bool openShop;
        bool enough;
    };
    // The wallet holds 40 diamonds and the default 5000 gold. Having exactly the amount is enough,
    // and so is asking for 0. A negative amount is never enough and is handled like a real
    // shortfall, with the prompt and, if asked for, the shop.
    const Case cases[] = {
        {true, 50, true, false},    {true, 50, false, false},  {true, 40, true, true},
        {true, 0, true, true},      {true, -1, true, false},   {false, 5000, true, true},
        {false, 5001, true, false}, {false, -5, false, false},
    };
    zib::ActionCaster* caster = zib::ActionCaster::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cash) + " " + std::to_string(c.amount));
        // Clearing the prompt log keeps the prompts of one case out of the comparison of the next.
        caster->reset();
        eng::Node* panels = zib::GameContext::getPanelUILayer(true);
        const bool enough = c.cash ? a->checkCashEnough(c.amount, c.openShop)
                                   : a->checkMoneyEnough(c.amount, c.openShop);
        EXPECT_EQ(enough, c.enough);
        // The expected texts are language rows 38 and 37, which the fixture loads; a passed check
        // must leave the log empty.
        const std::vector<std::string> prompts =
            c.enough
                ? std::vector<std::string>{}
                : std::vector<std::string>{c.cash ? "Not enough diamonds." : "Not enough gold."};
        EXPECT_EQ(caster->promptLog(), prompts);
        // The cast gives null both when no child has the tag and when the child is no BasePanel,
        // so one pointer answers whether the shop is open.
        auto* shop = dynamic_cast<zib::BasePanel*>(panels->getChildByTag(21));
        ASSERT_EQ(shop != nullptr, !c.enough && c.openShop);
        if (shop) {
            EXPECT_EQ(shop->currentPage(), c.cash ? 2 : 1) << "the diamond or gold tab";
        }
    }
    EXPECT_EQ(a->getCash(), 40) << "a check spends nothing";
}

TEST_F(AccountTest, ChangesNotifyAndSendDataEvents) {
    GlobalInfo* a = account();
    int* money = countEvents("Update_Money");
    int* trials = countEvents("TrialNumsUpdate");
    std::vector<int> weaponAmounts;
    eng::Engine::get().eventHub().addCustom(
        "MagicWeaponScoreUpdate",
        [&](eng::EventCustom* e) { weaponAmounts.push_back(*static_cast<int*>(e->userData())); },
        this);
    std::vector<std::pair<int, std::string>> dataEvents;
    eng::Engine::get().eventHub().addCustom(
        zib::EventUI::EVENT_NAME,
        [&](eng::EventCustom* e) {
            // The cast relies on events of this name being EventUI objects. The type is tested
            // next, so only data events are collected.
            auto* ui = static_cast<zib::EventUI*>(e);
            if (ui->getEventType() == zib::EventUI::DATA)
                dataEvents.emplace_back(ui->getDataType(), ui->getValue().asString());
        },
        this);

    a->addMoney(10, 1011, true);
    a->addMoney(10, 1011, false);
    a->addCash(10, 1, true);
    a->addCash(0, 1, true);
    // Two of the four calls count: the second is told not to send, and the change of 0 sends
    // nothing although it is told to.
    EXPECT_EQ(*money, 2);
    a->setMaxCombo(12);
    // The data events ignore that flag: 5020 comes from the call that sent no Update_Money. Gold
    // and diamonds share type 101 and carry the new balance, not the change.
    EXPECT_EQ(dataEvents, (std::vector<std::pair<int, std::string>>{
                              {101, "5010"}, {101, "5020"}, {101, "10"}, {-1, "12"}}));

    a->addTrialTimes(2);
    EXPECT_EQ(*trials, 1);
    // The default of 15 plus 2.
    EXPECT_EQ(a->getTrialTimes(), 17);
    a->addMagicWeaponScore(25);
    EXPECT_EQ(weaponAmounts, std::vector<int>{25});
    EXPECT_EQ(a->getMagicWeaponScore(), 325);
}

TEST_F(AccountTest, LevelRecordsMergeFieldByFieldAndSurviveAReopen) {
    GlobalInfo* a = account();
    // A lower grade is the better one, so the 1 set here survives the 2 of the next update.
    a->updateLevelRecord(1001, 1, 800, 5, 90.0f);
    // Worse grade and time, better score: only the score moves.
    a->updateLevelRecord(1001, 2, 900, 12, 95.0f);
    const zib::LevelRecord* r = a->getLevelRecord(1001, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->grade, 1);
    EXPECT_EQ(r->score, 900);
    EXPECT_FLOAT_EQ(r->time, 90.0f);

    // Better on no count: no record is stored, but the combo and the progress
    // still are.
    ASSERT_TRUE(dc_->flush(false));
    // This moves the progress to 1002, so the later update of 1001 can show that an earlier level
    // does not pull it back.
    a->updateLevelRecord(1002, 0, 1, 0, 1.0f);
    ASSERT_TRUE(dc_->flush(false));
    // Grade 1 is equal, 700 is under 900 and 100 seconds is over 90, so the record stays clean.
    // The combo of 30 beats 12, which is why the base document alone becomes dirty.
    a->updateLevelRecord(1001, 1, 700, 30, 100.0f);
    EXPECT_EQ(dc_->getDirtyMap().count("G_LevelRecord"), 0u);
    EXPECT_EQ(dc_->getDirtyMap().count("G_Base"), 1u);
    EXPECT_EQ(a->getMaxCombo(), 30);
    EXPECT_EQ(a->getLevelProgress(), 1002);

    // Better time only.
    a->updateLevelRecord(1001, 3, 100, 0, 80.5f);
    // A difficulty has a record of its own.
    a->updateLevelRecord(11001, 2, 300, 0, 120.0f);

    reopen();
    GlobalInfo* b = account();
    // r pointed into the state that reopen() let go, so it is fetched again before use.
    r = b->getLevelRecord(1001, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, 1001);
    EXPECT_EQ(r->grade, 1);
    EXPECT_EQ(r->score, 900);
    EXPECT_FLOAT_EQ(r->time, 80.5f);
    // The second argument is the difficulty: 1 x 10000 + 1001 looks up record 11001.
    r = b->getLevelRecord(1001, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, 11001);
    EXPECT_EQ(r->score, 300);
    EXPECT_NE(b->getLevelRecord(1002, 0), nullptr);
    EXPECT_EQ(b->getLevelRecord(1003, 0), nullptr);
    EXPECT_EQ(b->getMaxCombo(), 30);
    EXPECT_EQ(b->getLevelProgress(), 11001);
    EXPECT_TRUE(b->hasLevel(11001));
    EXPECT_FALSE(b->hasLevel(21001));
}

TEST_F(AccountTest, StoredLevelRecordsKeepTheFirstOfAnIdAndReadMissingAsZero) {
    // The second 1002 has the better score and time but is dropped whole: loading does not merge
    // as updateLevelRecord does. The null grade and the text time must read as 0 without losing
    // their records.
    storeAndReopen("G_LevelRecord",
                   "{\"records\":[{\"id\":1002,\"grade\":null,\"score\":50,\"time\":75},"
                   "{\"id\":1002,\"grade\":0,\"score\":999,\"time\":1.5},"
                   "{\"id\":1003,\"time\":\"x\"},7]}");
    GlobalInfo* a = account();
    const zib::LevelRecord* r = a->getLevelRecord(1002, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->grade, 0);
    EXPECT_EQ(r->score, 50);
    EXPECT_FLOAT_EQ(r->time, 75.0f);
    r = a->getLevelRecord(1003, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->score, 0);
    EXPECT_FLOAT_EQ(r->time, 0.0f);
    // One record each for 1002 and 1003; the bare 7 in the array yields none.
    EXPECT_EQ(a->getLevelRecords().size(), 2u);
}

TEST_F(AccountTest, LevelProgressMovesOnlyToLaterChapterLevels) {
    GlobalInfo* a = account();
    struct Case {
        int level;
        int progress;
    };
    // The cases run in order on one account, so each starts from the progress the last one left.
    // 11001 belongs to chapter 1 again but still counts as later than 2001.
    const Case cases[] = {
        {9001, 0},     // the tutorial
        {9002, 0},     // not a chapter level
        {4242, 0},     // not described
        {1002, 1002},  //
        {1001, 1002},  // earlier
        {2001, 2001},  //
        {11001, 11001},
    };
    for (const Case& c : cases) {
        a->setLevelProgress(c.level);
        EXPECT_EQ(a->getLevelProgress(), c.progress) << c.level;
        // The -1 is the fallback of pref(): a refused level does not even create the preference.
        EXPECT_EQ(pref("Level"), c.progress == 0 ? -1 : c.progress) << c.level;
    }
    // The chapter follows the level, so it goes back from 2 to 1 when 11001 replaces 2001.
    EXPECT_EQ(a->getLevelProgressChapter(), 1);
    EXPECT_TRUE(contains(docText("G_Base"), "\"levelProgress\":11001"));
}

// The expected values fit one rule: the highest d for which the progress has reached d x 10000 +
// the chapter's last level. For chapter 1, 11002 is short of 11003 and gives 0, while 11003 gives
// 1.
TEST_F(AccountTest, CurrentDifficultyFollowsTheProgressPastTheChaptersLastLevel) {
    GlobalInfo* a = account();
    // Chapter 1's last level is 1003.
    struct Case {
        int progress;
        int diff;
    };
    for (const Case& c :
         {Case{1003, 0}, Case{11002, 0}, Case{11003, 1}, Case{21002, 1}, Case{21003, 2}}) {
        a->setLevelProgress(c.progress);
        // Progress only moves forward, so the cases must be listed in rising order; this stops the
        // test if one was not taken.
        ASSERT_EQ(a->getLevelProgress(), c.progress);
        EXPECT_EQ(a->getCurDiff(1), c.diff) << c.progress;
    }
    // The progress is 21003 by now, which is past 12002 but short of 22002.
    EXPECT_EQ(a->getCurDiff(2), 1) << "chapter 2 ends at 2002";
    EXPECT_EQ(a->getCurDiff(7), 0) << "a chapter without levels";
}

TEST_F(AccountTest, LevelsAndChaptersOpenAfterTheirPreviousLevel) {
    GlobalInfo* a = account();
    auto opened = [&]() {
        // A difficulty of -1 takes the id as it stands, while 1 turns 1001 into 11001. The list
        // also holds both chapters and, last, a level nobody describes.
        return std::vector<bool>{a->isLevelOpen(1001, -1), a->isLevelOpen(1002, -1),
                                 a->isLevelOpen(1001, 1),  a->isLevelOpen(11002, -1),
                                 a->isChapterOpen(1),      a->isChapterOpen(2),
                                 a->isLevelOpen(4242, -1)};
    };
    EXPECT_EQ(opened(), (std::vector<bool>{true, false, false, false, true, false, false}));
    EXPECT_EQ(a->getProgressChapterId(), 1);
    a->updateLevelRecord(1001, 0, 1, 0, 1.0f);
    a->updateLevelRecord(1002, 0, 1, 0, 1.0f);
    a->updateLevelRecord(1003, 0, 1, 0, 1.0f);
    // The record of 1003 opens two things at once, 11001 and chapter 2, because both name it as
    // their previous level. 11002 stays shut until 11001 has a record.
    EXPECT_EQ(opened(), (std::vector<bool>{true, true, true, false, true, true, false}));
    EXPECT_EQ(a->getProgressChapterId(), 2);
    // The previous level is looked up by its own id: 11002 needs 11001.
    a->updateLevelRecord(11001, 0, 1, 0, 1.0f);
    EXPECT_TRUE(a->isLevelOpen(11002, -1));
    EXPECT_TRUE(a->isLevelOpen(1002, 1));

    EXPECT_EQ(a->getPreLevel(1002), 1001);
    EXPECT_EQ(a->getPreLevel(1001), 0);
    EXPECT_EQ(a->getPreLevel(4242), 0);
    // No overflow for an absurd difficulty.
    EXPECT_FALSE(a->isLevelOpen(1001, std::numeric_limits<int>::max()));

    EXPECT_FALSE(a->hasOpenChapter(3));
    // The option opens even undescribed levels and unmarked chapters. It is global, so the fixture
    // sets it back to 0 around each test.
    zib::option::dgnFree = 1;
    EXPECT_TRUE(a->isLevelOpen(4242, -1));
    EXPECT_TRUE(a->hasLevel(4242));
    EXPECT_TRUE(a->hasOpenChapter(3));
}

// The forms of a level up to difficulty 2 share one record under the base id, which holds how far
// the entries went. After 11001, both 1001 and 11001 count as entered and 21001 does not.
TEST_F(AccountTest, FirstEntriesCountPerDifficulty) {
    GlobalInfo* a = account();
    EXPECT_TRUE(a->isLevelFirstEnter(1001));
    a->recordLevelEnter(11001);
    EXPECT_FALSE(a->isLevelFirstEnter(11001));
    EXPECT_FALSE(a->isLevelFirstEnter(1001)) << "a higher difficulty was entered";
    EXPECT_TRUE(a->isLevelFirstEnter(21001));
    // A later entry of the base level lowers the record again.
    a->recordLevelEnter(1001);
    EXPECT_TRUE(a->isLevelFirstEnter(11001));
    // The key is the base id and the value for the base difficulty is 1, so a missing record stays
    // distinct from an entry at difficulty 0.
    EXPECT_EQ(dc_->getSimpleRecord("lvEnterRecords", "1001"), 1);
    // Above difficulty 2 the whole id keeps a record of its own.
    a->recordLevelEnter(31001);
    EXPECT_EQ(dc_->getSimpleRecord("lvEnterRecords", "31001"), 1);
    EXPECT_FALSE(a->isLevelFirstEnter(31001));
    EXPECT_TRUE(a->isLevelFirstEnter(41001));
    // An analytics record of the level's first-entry event wins.
    EXPECT_TRUE(a->isLevelFirstEnter(1002));
    // The key must be wrapped with the same flags that the lookup uses, or the record is not
    // found.
    dc_->updateSimpleRecord("tdRecords", zib::wrapUserkey("LFT_1002", false, true), 1);
    EXPECT_FALSE(a->isLevelFirstEnter(1002));

    reopen();
    // The lowered record is what was saved: 1001 is entered, 11001 counts as new again.
    EXPECT_TRUE(account()->isLevelFirstEnter(11001));
    EXPECT_FALSE(account()->isLevelFirstEnter(1001));
}

// Music is on only if the preference is on and the document does not say false. A stored false
// also writes 0 to the preference, but a stored true does not raise a preference of 0.
TEST_F(AccountTest, AStoredSwitchCanOnlyTurnASoundOff) {
    eng::Preferences& prefs = eng::Engine::get().preferences();
    struct Case {
        int musicPref;
        const char* stored;  // "MusicOn" in "G_Base", "" for none
        bool on;
        int prefAfter;
    };
    const Case cases[] = {
        {1, "false", false, 0}, {1, "true", true, 1}, {0, "true", false, 0},
        {1, "", true, 1},       {0, "", false, 0},
    };
    for (const Case& c : cases) {
        // The preference has to be set before account(), because the switches are settled while
        // the state loads.
        prefs.setInt("MusicOn", c.musicPref);
        // The money member keeps the document a valid object when the case stores no switch, and
        // gives the optional part something to follow with its comma.
        std::string base = "{\"money\":\"1\"";
        if (*c.stored) base += std::string(",\"MusicOn\":") + c.stored;
        storeAndReopen("G_Base", base + "}");
        GlobalInfo* a = account();
        EXPECT_EQ(a->isMusicOn(), c.on) << c.musicPref << " " << c.stored;
        EXPECT_EQ(prefs.getInt("MusicOn", -1), c.prefAfter) << c.musicPref << " " << c.stored;
        // Loading also applies the switch to the player, with no call to setSound().
        EXPECT_FLOAT_EQ(eng::Engine::get().audio().musicVolume(), c.on ? 1.0f : 0.0f);
        EXPECT_TRUE(a->isAudioOn());
    }
    // The effects switch the same way.
    prefs.setInt("AudioOn", 1);
    storeAndReopen("G_Base", "{\"AudioOn\":false}");
    EXPECT_FALSE(account()->isAudioOn());
    EXPECT_EQ(prefs.getInt("AudioOn", -1), 0);
}

TEST_F(AccountTest, SwitchesStoreOnlyChanges) {
    GlobalInfo* a = account();
    eng::Preferences& prefs = eng::Engine::get().preferences();
    ASSERT_TRUE(a->isMusicOn());
    // Starting from an empty dirty map makes any write by the three calls below visible.
    ASSERT_TRUE(dc_->flush(true));

    // The arguments are the music switch, the audio switch and whether to save.
    a->setSound(true, true, true);
    a->setEffect(false);
    a->setPowerSaving(false);
    EXPECT_TRUE(dc_->getDirtyMap().empty()) << "nothing changed";

    // Without save the state and the preference still change; only the document is left alone.
    a->setSound(false, true, false);
    EXPECT_FALSE(a->isMusicOn());
    EXPECT_EQ(prefs.getInt("MusicOn", -1), 0);
    EXPECT_FALSE(contains(docText("G_Base"), "MusicOn")) << "not saved without save";
    // Music is already off here, so audio is the only switch that changes and reaches the
    // document.
    a->setSound(false, false, true);
    EXPECT_FALSE(a->isAudioOn());
    EXPECT_EQ(prefs.getInt("AudioOn", -1), 0);
    EXPECT_TRUE(contains(docText("G_Base"), "\"AudioOn\":false"));

    a->setEffect(true);
    a->setPowerSaving(true);
    EXPECT_TRUE(a->isEffectOn());
    EXPECT_TRUE(a->isPowerSavingOn());
    reopen();
    GlobalInfo* b = account();
    EXPECT_TRUE(b->isEffectOn());
    EXPECT_TRUE(b->isPowerSavingOn());
    EXPECT_FALSE(b->isAudioOn());
    EXPECT_FALSE(b->isMusicOn()) << "the preference holds it";
}

TEST_F(AccountTest, MissingMembersTakeTheirDefaultsAndOnlyTrialTimesIsWrittenBack) {
    storeAndReopen("G_Base", "{\"money\":\"10\"}");
    GlobalInfo* a = account();
    EXPECT_EQ(a->getFishingScore(), 0);
    EXPECT_EQ(a->getMagicWeaponScore(), 300);
    EXPECT_EQ(a->getTrialLife(), 5);
    EXPECT_EQ(a->getTrialTimes(), 15);
    EXPECT_EQ(a->getBossRushLv(), 1);
    EXPECT_EQ(a->getBossRushLevelNum(), 1);
    EXPECT_EQ(a->getBossRushLevelId(), -1);
    EXPECT_EQ(a->getBossRushLevelColor(), -1);
    EXPECT_EQ(a->getBossRushRefreshTimes(), 3);
    EXPECT_FALSE(a->isEffectOn());
    EXPECT_FALSE(a->isPowerSavingOn());
    // Comparing the whole text shows that none of the other defaults leaked into the document and
    // that money kept its string form.
    EXPECT_EQ(docText("G_Base"), "{\"money\":\"10\",\"trialTimes\":15}");
}

TEST_F(AccountTest, SavedValuesAreStoredAndReadBack) {
    GlobalInfo* a = account();
    a->addFishingScore(40);
    // The score starts from its default, so 300 - 100 leaves the 200 expected after the reopen.
    a->addMagicWeaponScore(-100);
    a->setTrialTimes(3);
    a->addTrialTimes(-1);
    a->setBossRushLv(4);
    a->addBossRushLv(2);
    a->setBossRushLevelNum(3);
    a->setBossRushLevelId(5003);
    a->setBossRushLevelColor(2);
    // A stored 0 must come back as 0; the default of 3 is for a missing member only.
    a->setBossRushRefreshTimes(0);
    EXPECT_TRUE(a->setAchievePoint(25));
    a->setMaxCombo(9);
    // The combo is a maximum, so 4 does not replace 9.
    a->setMaxCombo(4);
    a->setCryStal(70);
    reopen();
    GlobalInfo* b = account();
    EXPECT_EQ(b->getFishingScore(), 40);
    EXPECT_EQ(b->getMagicWeaponScore(), 200);
    EXPECT_EQ(b->getTrialTimes(), 2);
    EXPECT_EQ(b->getBossRushLv(), 6);
    EXPECT_EQ(b->getBossRushLevelNum(), 3);
    EXPECT_EQ(b->getBossRushLevelId(), 5003);
    EXPECT_EQ(b->getBossRushLevelColor(), 2);
    EXPECT_EQ(b->getBossRushRefreshTimes(), 0);
    EXPECT_EQ(b->getAchievePoint(), 25);
    EXPECT_TRUE(contains(docText("G_Base"), "\"achievePoint\":\"25\""));
    EXPECT_EQ(b->getMaxCombo(), 9);
    EXPECT_EQ(b->getCryStal(), 0) << "crystal is not stored";
}

TEST_F(AccountTest, RewardScenesAndOpenChaptersAreKeptOnce) {
    GlobalInfo* a = account();
    a->setRewardScene(30);
    a->setRewardScene(30);
    a->setOpenChapter(2);
    a->setOpenChapter(2);
    a->setOpenChapter(3);
    EXPECT_TRUE(a->hasRewardScene(30));
    EXPECT_FALSE(a->hasRewardScene(31));
    // The second call with 30 added no entry; the whole text is compared, so a duplicate would
    // show.
    EXPECT_EQ(docText("G_RewardScene"), "{\"rewardScenes\":[{\"sceneId\":30}],\"endMark\":0}");
    reopen();
    GlobalInfo* b = account();
    EXPECT_TRUE(b->hasRewardScene(30));
    EXPECT_TRUE(b->hasOpenChapter(2));
    EXPECT_TRUE(b->hasOpenChapter(3));
    // Only marked chapters count here. Chapter 1 was not marked, though isChapterOpen(1) is true
    // even on a new account.
    EXPECT_FALSE(b->hasOpenChapter(1));
}

TEST_F(AccountTest, SelectingAHeroSetsTheJob) {
    GlobalInfo* a = account();
    // The hero's profile is built from its documents, which the save
    // database opens first.
    ASSERT_TRUE(dc_->initSelectedChar(2, false));
    EXPECT_TRUE(a->initSelectedChar(2));
    EXPECT_EQ(a->getSelected(), 2);
    // An assert rather than an expect, because the next line goes through the pointer.
    ASSERT_NE(a->getCurHero(), nullptr);
    EXPECT_EQ(a->getCurHero()->getJob(), 2);
}

}  // namespace
}  // namespace account_test
