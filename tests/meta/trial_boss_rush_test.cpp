// Trials open one after another and keep best times; the boss rush draws its
// rungs, climbs its ladder and scales by colour and level.
#include <cmath>

#include "account/global_info.h"
#include "engine/core/engine.h"
#include "save/data_center.h"
#include "save/records_fixture.h"

namespace records_test {
namespace {

using zib::BossRushManager;
using zib::TrialManager;

// Sets a state in the account, calls a manager and reads the outcome back through the manager, the
// account or the data center. Each test starts with open(), and the ones that call reopen() then
// take the manager from instance() again instead of using a pointer from before. The trial tests
// go from level clears and times to open levels and kept records. The boss rush tests store rung,
// colour and level directly, so a multiplier or a day change can be checked without playing up to
// it.
class TrialTest : public RecordsTest {
protected:
    // Only the level differs between calls; the other record values are fixed because these tests
    // look at nothing but which levels open.
    void clear(int level) { account_->updateLevelRecord(level, 1, 100, 0, 90.0f); }
};

TEST_F(TrialTest, EachClearOpensTheNextLevel) {
    open();
    TrialManager* trials = TrialManager::instance();
    EXPECT_TRUE(trials->isOpen(91)) << "the first level is always open";
    EXPECT_FALSE(trials->isOpen(92));
    clear(91);
    EXPECT_TRUE(trials->isOpen(92));
    EXPECT_FALSE(trials->isOpen(93)) << "only 91 cleared";
    clear(92);
    EXPECT_TRUE(trials->isOpen(93));
    // A level cleared before stays open without the one before it.
    clear(95);
    // 95 is open through its own record and opens 96, but 94 has neither a record of its own nor a
    // clear of 93.
    EXPECT_FALSE(trials->isOpen(94));
    EXPECT_TRUE(trials->isOpen(95));
    EXPECT_TRUE(trials->isOpen(96));
    reopen();
    EXPECT_TRUE(TrialManager::instance()->isOpen(93)) << "records are the account's";
}

TEST_F(TrialTest, TicketsAreToppedUpButNeverLowered) {
    open();
    // The refill raises a count below 15 to 15 and leaves a higher one alone: 3 becomes 15, 22
    // stays 22.
    const struct {
        int before;
        int after;
    } cases[] = {{3, 15}, {14, 15}, {15, 15}, {22, 22}, {0, 15}};
    for (const auto& c : cases) {
        account_->setTrialTimes(c.before);
        TrialManager::instance()->refreshTimes();
        EXPECT_EQ(account_->getTrialTimes(), c.after) << "from " << c.before;
    }
}

TEST_F(TrialTest, BestTimesAreKeptAndShortOnesForgottenOnLoad) {
    open();
    TrialManager* trials = TrialManager::instance();
    trials->setLastTrialTime(91, 120.5f);
    trials->setLastTrialTime(91, 130.0f);
    EXPECT_FLOAT_EQ(dc_->getTrialResultTime(91), 120.5f) << "a slower clear keeps the best";
    trials->setLastTrialTime(91, 100.0f);
    EXPECT_FLOAT_EQ(dc_->getTrialResultTime(91), 100.0f);
    // 45 s is stored and readable at once; it is only the load after reopen() that turns it into
    // -1.
    trials->setLastTrialTime(92, 45.0f);
    EXPECT_FLOAT_EQ(dc_->getTrialResultTime(92), 45.0f);
    reopen();
    EXPECT_FLOAT_EQ(dc_->getTrialResultTime(91), 100.0f);
    // Stored times of 60 s or less are taken as unfinished runs on loading.
    EXPECT_FLOAT_EQ(dc_->getTrialResultTime(92), -1.0f);
    // -1 means no record, so 75 must be taken although it is the larger number.
    TrialManager::instance()->setLastTrialTime(92, 75.0f);
    EXPECT_FLOAT_EQ(dc_->getTrialResultTime(92), 75.0f);
}

class BossRushTest : public RecordsTest {
protected:
    BossRushManager& rush() { return *BossRushManager::instance(); }
};

TEST_F(BossRushTest, LevelMultipliersGrowPastTheTopRow) {
    open();
    // The expected value is (1 + 0.01k x rowBase) x 1.05^growth for k = 1 to 4. Past level 100 the
    // row stays at 100 and only the power grows: level 110 uses row 100 and growth 10.
    auto expectRow = [&](int level, float rowBase, double growth) {
        account_->setBossRushLv(level);
        const std::vector<float>& m = rush().getCurLvPropRatio();
        // The loop below indexes four values, so the size must hold first. A fatal failure leaves
        // only the lambda, and the later rows are still tried.
        ASSERT_EQ(m.size(), 4u);
        // The power starts from 1.05f widened to double, since 1.05f is not exactly 1.05 and ten
        // factors could push the result beyond what EXPECT_FLOAT_EQ accepts.
        const float f = static_cast<float>(std::pow(static_cast<double>(1.05f), growth));
        const float row[4] = {1.0f + 0.01f * rowBase, 1.0f + 0.02f * rowBase,
                              1.0f + 0.03f * rowBase, 1.0f + 0.04f * rowBase};
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(m[static_cast<size_t>(i)], row[i] * f)
                << "level " << level << " #" << i;
    };
    expectRow(2, 2, 0);
    expectRow(100, 100, 0);
    expectRow(101, 100, 1);
    expectRow(110, 100, 10);
    account_->setBossRushLv(110);
    // A check by plain numbers: 2.0 x 1.05^10 is about 3.2578. The wider tolerance covers the gap
    // between 1.05 and 1.05f.
    EXPECT_NEAR(rush().getCurLvPropRatio()[0], 2.0 * std::pow(1.05, 10), 1e-4);
}

TEST_F(BossRushTest, CrystalsMultiplyRungColourAndLevel) {
    open();
    account_->setBossRushLevelNum(2);
    account_->setBossRushLevelColor(3);
    account_->setBossRushLv(1);
    // 20 x 1.75 x 1.04 = 36.4 -> 36.
    EXPECT_EQ(rush().getCyrsNum(), 36);
    account_->setBossRushLv(110);
    const float level = static_cast<float>(5.0f * std::pow(static_cast<double>(1.05f), 10));
    // The level factor is 5 x 1.05^10, about 8.144, so 35 x 8.144 = 285.06 is cut to 285.
    EXPECT_EQ(rush().getCyrsNum(), static_cast<int>(20.0f * 1.75f * level));
    EXPECT_FLOAT_EQ(rush().getCurPropRatio().hpRate, 2.5f);
}

TEST_F(BossRushTest, TheSameLevelNeverComesBackInTheSameColour) {
    open();
    eng::Engine::get().random().seed(7);
    ASSERT_TRUE(rush().refreshLevel(1));
    EXPECT_EQ(rush().getLevelId(), 1001);
    int colour = rush().getColor();
    // The flip checked below works only while this rung has just the colours 1 and 2: with the
    // last one barred, a single choice is left.
    ASSERT_TRUE(colour == 1 || colour == 2);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(rush().refreshLevel(1));
        EXPECT_EQ(rush().getColor(), colour == 1 ? 2 : 1) << "redraw " << i;
        colour = rush().getColor();
    }
    // A rung whose only colour is blocked, or with no weight at all, draws
    // nothing and keeps what was stored.
    account_->setBossRushLevelId(1004);
    // Storing level 1004 in colour 4 is what bars the one colour rung 4 could draw.
    account_->setBossRushLevelColor(4);
    EXPECT_FALSE(rush().refreshLevel(4));
    EXPECT_EQ(rush().getColor(), 4);
    EXPECT_FALSE(rush().refreshLevel(3));
    EXPECT_EQ(rush().getLevelId(), 1004);
}

TEST_F(BossRushTest, TheLadderClimbsAndTheDayChangeLevelsUp) {
    open();
    rush().init();
    EXPECT_EQ(rush().getLevelId(), 1001) << "init draws the first rung";
    for (int n = 2; n <= 5; ++n) {
        // A refresh is spent before each climb so that the 3 read below shows goToNext() filling
        // the count up again.
        rush().reduceRefreshTimes();
        rush().goToNext();
        EXPECT_EQ(rush().getLevelNum(), n);
        EXPECT_EQ(rush().getRefreshTimes(), 3);
    }
    EXPECT_EQ(rush().getLevelId(), 1005);
    EXPECT_EQ(rush().getColor(), 5);
    rush().goToNext();
    EXPECT_EQ(rush().getLevelNum(), 5) << "no rung past the fifth";

    // Finished below the fifth rung: only the flag is cleared.
    account_->setBossRushLevelNum(3);
    rush().updateEveyDayFlag(1);
    EXPECT_TRUE(rush().isEveryDayChallengeEnd());
    rush().refreshEveryDay();
    EXPECT_FALSE(rush().isEveryDayChallengeEnd());
    EXPECT_EQ(rush().getLevelNum(), 3);
    EXPECT_EQ(rush().getLv(), 1);

    // Finished at the fifth: one level up and back to the first rung.
    account_->setBossRushLevelNum(5);
    // Set again because the day change above cleared it.
    rush().updateEveyDayFlag(1);
    rush().refreshEveryDay();
    EXPECT_EQ(rush().getLv(), 2);
    EXPECT_EQ(rush().getLevelNum(), 1);
    EXPECT_EQ(rush().getLevelId(), 1001);

    // Not finished: the ladder restarts.
    account_->setBossRushLevelNum(4);
    // This case needs the flag cleared by the day change before it. Were it still set, rung 4
    // would be kept, as rung 3 was in the first case.
    rush().reduceRefreshTimes();
    rush().refreshEveryDay();
    EXPECT_EQ(rush().getLv(), 2);
    EXPECT_EQ(rush().getLevelNum(), 1);
    EXPECT_EQ(rush().getRefreshTimes(), 3);
    reopen();
    EXPECT_EQ(BossRushManager::instance()->getLv(), 2) << "kept in the account";
}

}  // namespace
}  // namespace records_test
