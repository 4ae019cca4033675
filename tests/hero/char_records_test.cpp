// The hero records over a fake server clock: the sign-in gift and the mystery
// shop across server days, and what survives reopening the archive (or the
// process being killed).
#include "hero/char_records.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "account/global_info.h"
#include "hero/char_info.h"
#include "save/data_center.h"
#include "save/records_fixture.h"

namespace records_test {
namespace {

using zib::CharRecords;

class CharRecordsTest : public RecordsTest {
protected:
    // The records are fetched through hero() on each call, so after reopenAll() the tests reach
    // the newly loaded object and not one from before.
    CharRecords& records() { return *hero()->getRecords(); }
};

TEST_F(CharRecordsTest, SignInGiftsFollowServerDays) {
    open();
    // While the server has not answered, nothing is given or written.
    EXPECT_FALSE(records().canGetDailyGift());
    EXPECT_EQ(records().getDailyGift(1), 0);
    EXPECT_EQ(records().getDailyGiftGotNum(), 0);

    struct Step {
        int64_t time;
        int day;
        int result;
        int gotAfter;
        int herbsAfter;
    };
    // The herbs add up as 1, 1 + 2 = 3 and 3 + 3 = 6. A refused step must leave both the count and
    // the bag as they were. The step 61 seconds before the third day shows that the calendar day
    // of the server decides, not the time since the last gift.
    const Step steps[] = {
        {kDay1, 1, 1, 1, 1},
        {kDay1 + 3600, 2, 0, 1, 1},                 // a second gift the same day
        {kDay1 + kDayLength, 1, 0, 1, 1},           // a day already taken
        {kDay1 + kDayLength + 5, 2, 1, 2, 3},       // day 2 gives 2 herbs and an ore
        {kDay1 + 2 * kDayLength - 61, 3, 0, 2, 3},  // still the second server day
        {kDay1 + 2 * kDayLength, 3, 1, 3, 6},
    };
    for (const Step& s : steps) {
        setServerTime(s.time);
        EXPECT_EQ(records().getDailyGift(s.day), s.result) << "at " << s.time;
        EXPECT_EQ(records().getDailyGiftGotNum(), s.gotAfter) << "at " << s.time;
        EXPECT_EQ(itemCount(200001), s.herbsAfter) << "at " << s.time;
    }
    EXPECT_EQ(itemCount(200002), 1);
    EXPECT_FALSE(records().canGetDailyGift()) << "taken today";

    reopenAll();
    EXPECT_EQ(records().getDailyGiftGotNum(), 3);
    EXPECT_FALSE(records().canGetDailyGift()) << "the day of the last gift is kept";
    EXPECT_EQ(itemCount(200001), 6);
    // The fourth server day opens the gift again, which shows that the refusal above came from the
    // day and not from the number taken.
    setServerTime(kDay1 + 3 * kDayLength);
    EXPECT_TRUE(records().canGetDailyGift());

    // Seven gifts taken: never again, whatever the day.
    dc_->updateSimpleRecord("dailyRecords", "gotNum", 7);
    for (int later = 4; later < 9; ++later) {
        setServerTime(kDay1 + later * kDayLength);
        EXPECT_FALSE(records().canGetDailyGift()) << "day " << later;
    }
    EXPECT_EQ(records().getDailyGift(7), 0);
}

TEST_F(CharRecordsTest, MysteryShopRefreshesOncePerServerDay) {
    open();
    // Without the server's time the offers wait.
    EXPECT_EQ(records().checkRefresh(false, true), 0);
    EXPECT_TRUE(records().getMysteryItems().empty());

    setServerTime(kDay1);
    ASSERT_EQ(records().checkRefresh(false, true), 1);
    // The reference follows the live list, so a purchase shows in it at once. It is used only up
    // to reopenAll(), and afterwards the list is fetched again.
    const auto& offers = records().getMysteryItems();
    ASSERT_EQ(offers.size(), 9u);
    // Type 1 any range, type 2 the range holding progress 0 read as 1001,
    // type 3 nothing drawable, type 4 the every-progress row.
    EXPECT_EQ(offers[0].id, 1);
    EXPECT_EQ(offers[1].id, 3);
    EXPECT_EQ(offers[2].id, 0);
    EXPECT_EQ(offers[3].id, 2);
    // The list keeps nine places even when nothing could be drawn; id 0 marks such a place.
    for (size_t i = 4; i < offers.size(); ++i) EXPECT_EQ(offers[i].id, 0) << "type " << i + 1;
    const uint64_t firstRefresh = records().getMysteryRefreshTime();
    EXPECT_EQ(firstRefresh, static_cast<uint64_t>(kDay1));

    setServerTime(kDay1 + 7 * 3600);
    // Seven hours later is still the same server day, so the offers and their time stay.
    EXPECT_EQ(records().checkRefresh(false, true), 0) << "same server day";
    EXPECT_EQ(records().getMysteryRefreshTime(), firstRefresh);

    // Buying: paid, marked and given together, once.
    const int money = account_->getMoney();
    // Offers are numbered from 1, so offer 1 is offers[0]. It costs 100 gold and gives three
    // herbs.
    EXPECT_EQ(records().buyMysteryShopItem(1), 1);
    EXPECT_EQ(account_->getMoney(), money - 100);
    EXPECT_EQ(itemCount(200001), 3);
    EXPECT_EQ(records().buyMysteryShopItem(1), 0) << "bought already";
    EXPECT_EQ(itemCount(200001), 3);
    EXPECT_EQ(account_->getMoney(), money - 100);
    // 0 and 10 lie outside the nine offers, and offer 3 is a place where nothing was drawn.
    for (int n : {0, 10, 3}) EXPECT_EQ(records().buyMysteryShopItem(n), 0) << "offer " << n;
    // Five diamonds short: nothing paid, nothing given, the offer stays open.
    EXPECT_EQ(records().buyMysteryShopItem(4), 0);
    EXPECT_EQ(itemCount(200002), 0);
    EXPECT_EQ(offers[3].bought, 0);

    reopenAll();
    ASSERT_EQ(records().getMysteryItems().size(), 9u);
    EXPECT_EQ(records().getMysteryItems()[0].bought, 1) << "the mark is stored";
    EXPECT_EQ(records().getMysteryRefreshTime(), firstRefresh);
    EXPECT_EQ(records().checkRefresh(false, true), 0) << "a reopen is no new day";

    setServerTime(kDay1 + kDayLength);
    EXPECT_EQ(records().checkRefresh(false, true), 1);
    EXPECT_EQ(records().getMysteryItems()[0].bought, 0) << "new offers";
    EXPECT_EQ(records().checkRefresh(false, true), 0);

    setServerTime(kDay1 + 2 * kDayLength);
    EXPECT_EQ(records().checkRefresh(false, true), 1);
    const uint64_t third = records().getMysteryRefreshTime();
    setServerTime(kDay1 + 2 * kDayLength + 10);
    // Only ten seconds have passed on the same day, so nothing but the force flag can bring this
    // refresh.
    EXPECT_EQ(records().checkRefresh(true, true), 1) << "a forced refresh always runs";
    EXPECT_GT(records().getMysteryRefreshTime(), third);
}

TEST_F(CharRecordsTest, TreasureMarksKeepBothPriceKinds) {
    open();
    EXPECT_FALSE(records().hasTreasureBuyRecord(2, false));
    EXPECT_EQ(records().recordTreasureBuy(2, true), 1);
    // The two price kinds have separate marks: buying box 2 at one must not use up the other. The
    // mark set with true is stored under the key 12.
    EXPECT_FALSE(records().hasTreasureBuyRecord(2, false));
    EXPECT_TRUE(records().hasTreasureBuyRecord(2, true));
    EXPECT_EQ(dc_->getSimpleRecord("treasureRecords", "12"), 1);
    EXPECT_EQ(records().recordTreasureBuy(3, false), 1) << "the bagua box saves the bagua bag";
    reopenAll();
    EXPECT_TRUE(records().hasTreasureBuyRecord(3, false));
    EXPECT_TRUE(records().hasTreasureBuyRecord(2, true));
}

TEST_F(CharRecordsTest, ABoxBoughtRightBeforeTheProcessIsKilledCannotBeBoughtAgain) {
    // The treasure screen's purchase in a child: the price, the draws into
    // the bag, the mark; then the process dies before any later save.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child leaves through _exit, which runs no destructors or exit handlers and returns
        // to no gtest code. Each code names the step that failed.
        if (!openArchive()) _exit(2);
        zib::BagMgr::instance()->init();
        // The starting 50 diamonds are flushed first, so the purchase alone is at stake when the
        // process dies.
        if (!account_->addCash(50, 1, false) || !dc_->flush(false)) _exit(3);
        if (!account_->addCash(-30, 119, true)) _exit(4);
        if (zib::BagMgr::instance()->addItem(200002, 2, -1, true) == 0) _exit(5);
        records().recordTreasureBuy(2, false);
        // SIGKILL cannot be caught, so no later code gets to save. Whatever the parent finds was
        // written by the time recordTreasureBuy() returned.
        kill(getpid(), SIGKILL);
        _exit(6);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Only a child ended by a signal got as far as the kill; a normal exit means that an earlier
    // step failed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << WEXITSTATUS(status);

    open();
    EXPECT_TRUE(records().hasTreasureBuyRecord(2, false)) << "the first-purchase price is gone";
    EXPECT_EQ(itemCount(200002), 2) << "with the goods it paid for";
    // 50 - 30 = 20: price, goods and mark must all have survived together.
    EXPECT_EQ(account_->getCash(), 20);
}

TEST_F(CharRecordsTest, APaidMysteryRefreshIsRefusedBeforeItChargesAnything) {
    open();
    ASSERT_TRUE(account_->addCash(50, 1, false));
    setServerTime(kDay1);
    ASSERT_EQ(records().checkRefresh(false, true), 1);
    const uint64_t refreshed = records().getMysteryRefreshTime();

    // The server's time is not known (yet): the refresh cannot happen.
    zib::NetTime::forget();
    EXPECT_FALSE(records().canRefresh(true));
    EXPECT_TRUE(records().canRefresh(false)) << "a shop on local time waits for nobody";
    EXPECT_EQ(records().checkRefresh(true, true), 0);
    // The refusal must come before the payment, or the 20 diamonds would be gone without new
    // offers.
    EXPECT_EQ(records().buyMysteryRefresh(20, true), 0);
    EXPECT_EQ(account_->getCash(), 50);
    EXPECT_EQ(records().getMysteryRefreshTime(), refreshed);

    setServerTime(kDay1 + 60);
    EXPECT_EQ(records().buyMysteryRefresh(60, true), 0) << "ten diamonds short";
    EXPECT_EQ(account_->getCash(), 50);
    // The price is covered now, so 50 - 20 = 30 remain. The refresh runs on the same server day as
    // the first, since a paid one does not wait for a new day.
    EXPECT_EQ(records().buyMysteryRefresh(20, true), 1);
    EXPECT_EQ(account_->getCash(), 30);
    EXPECT_EQ(records().getMysteryRefreshTime(), static_cast<uint64_t>(kDay1 + 60));
}

TEST_F(CharRecordsTest, TimeStampsAreStoredInSixtyFourBits) {
    open();
    // Past what 32 bits hold, signed or not.
    const int64_t late = (int64_t{1} << 32) + 100;
    setServerTime(late);
    ASSERT_NE(records().addCharNpcBuff(9001), nullptr);
    ASSERT_EQ(records().checkRefresh(true, true), 1);
    reopenAll();
    // A blessing lasts 1800 seconds, so 1799 after the purchase is the last second in which it
    // still runs.
    setServerTime(late + 1799);
    const zib::NpcBuffData* buff = records().getNpcBuffByState(0);
    ASSERT_NE(buff, nullptr) << "still running";
    EXPECT_EQ(buff->time, late);
    EXPECT_EQ(records().getMysteryRefreshTime(), static_cast<uint64_t>(late));
}

TEST_F(CharRecordsTest, TownBlessingsRunInServerTime) {
    open();
    EXPECT_EQ(records().addCharNpcBuff(9001), nullptr) << "no server time yet";
    setServerTime(kDay1 + 100);
    EXPECT_TRUE(records().isNpcBuffFree());
    EXPECT_EQ(records().addCharNpcBuff(404), nullptr) << "an unknown buff";
    const zib::NpcBuffData* bought = records().addCharNpcBuff(9001);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->time, kDay1 + 100);
    EXPECT_FALSE(records().isNpcBuffFree()) << "the day's free purchase is used";

    reopenAll();
    setServerTime(kDay1 + 100 + 1799);
    ASSERT_NE(records().getNpcBuffByState(0), nullptr) << "kept and still running";
    EXPECT_EQ(records().getNpcBuffByState(0)->buffId, 9001);
    // At exactly 1800 seconds it is over: the end is not part of the running time. The entry stays
    // in the list with its buffId cleared to 0.
    setServerTime(kDay1 + 100 + 1800);
    EXPECT_EQ(records().getNpcBuffByState(0), nullptr) << "run out";
    EXPECT_EQ(records().getNpcBuffs().at(0).buffId, 0);

    // A second purchase replaces the first; the next server day is free again.
    ASSERT_NE(records().addCharNpcBuff(9002), nullptr);
    EXPECT_EQ(records().getNpcBuffs().size(), 1u);
    // The blessing of the first purchase has run out, but the free purchase goes by server day, so
    // it is still used up.
    EXPECT_FALSE(records().isNpcBuffFree());
    setServerTime(kDay1 + kDayLength);
    EXPECT_TRUE(records().isNpcBuffFree());
}

TEST_F(CharRecordsTest, ChapterRewardsAreTakenOnceAndReappliedOnLoad) {
    open();
    // The starting value is kept so that the checks measure just what the reward adds.
    const int atk = hero()->getAddedProps().atk;
    // Reward 1 asks for three top grades over the chapter's levels and
    // difficulties; a second-best grade does not count.
    account_->updateLevelRecord(1001, 0, 100, 1, 60.0f);
    account_->updateLevelRecord(11001, 0, 100, 1, 60.0f);
    account_->updateLevelRecord(1002, 1, 100, 1, 60.0f);
    EXPECT_EQ(records().getChapterGradeBestNum(1), 2);
    EXPECT_EQ(records().getChapterReward(1, 1), 0) << "two top grades of three";
    EXPECT_FALSE(records().hasGotChapterReward(1, 1));
    EXPECT_EQ(hero()->getAddedProps().atk, atk);
    account_->updateLevelRecord(21002, 0, 100, 1, 60.0f);
    EXPECT_EQ(records().getChapterReward(1, 1), 1);
    EXPECT_EQ(records().getChapterReward(1, 1), 0) << "taken already";
    EXPECT_EQ(records().getChapterReward(1, 3), 0) << "no such grade reward";
    EXPECT_EQ(records().getChapterReward(2, 1), 0) << "no such chapter";
    EXPECT_TRUE(records().hasGotChapterReward(1, 1));
    EXPECT_FALSE(records().hasGotChapterReward(1, 2));
    EXPECT_EQ(hero()->getAddedProps().atk, atk + 20);
    // A stored duplicate is applied once.
    dc_->setGlobalChapterReward("1-1");
    reopenAll();
    EXPECT_TRUE(records().hasGotChapterReward(1, 1));
    EXPECT_EQ(hero()->getAddedProps().atk, atk + 20);
}

}  // namespace
}  // namespace records_test
