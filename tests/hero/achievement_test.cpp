// Achievement modes, rewards and the award records.
#include <vector>

#include "hero/award_rec_manager.h"
#include "hero_fixture.h"

namespace hero_test {
namespace {

using zib::AchievementManager;

// Each row sends its amounts one by one to a type and reads the record by id after every step, so
// the values show the course of the count and not just its end.
TEST_F(HeroTest, EachModeMovesItsRecordByItsOwnRule) {
    ASSERT_TRUE(openArchive());
    struct Case {
        int type;
        int id;
        std::vector<int> amounts;
        std::vector<int> values;
    };
    const Case cases[] = {
        // exact, target 5: only 5 counts, and a complete record stays.
        {4, 10, {3, 7, 5, 6}, {0, 0, 5, 5}},
        // maximum, target 10: a smaller amount changes nothing.
        {16, 11, {6, 4, 12, 20}, {6, 6, 12, 12}},
        // sum, target 10.
        {3, 12, {4, 4, 4, 4}, {4, 8, 12, 12}},
    };
    AchievementManager& am = AchievementManager::instance();
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.amounts.size(); ++i) {
            am.update(c.type, c.amounts[i]);
            EXPECT_EQ(am.getAchieveData(c.id)->value, c.values[i])
                << "type " << c.type << " step " << i;
        }
        EXPECT_TRUE(am.isReachOption(c.type));
    }
    EXPECT_FALSE(am.isReachOption(1)) << "type 1 not reached";
    am.update(0, 5);
    // Neither 0 nor 24 may disturb the records; 24 has no achievement behind it, as the next line
    // shows.
    am.update(24, 5);
    EXPECT_EQ(am.getAchievement(24), nullptr);
    am.update(20, 5);
    EXPECT_FALSE(am.isReachOption(20)) << "a type without rows is never reached";

    reopen();
    EXPECT_EQ(am.getAchieveData(10)->value, 5);
    EXPECT_EQ(am.getAchieveData(11)->value, 12);
    EXPECT_EQ(am.getAchieveData(12)->value, 12);
    // Three reached above, and the skills-known one.
    EXPECT_EQ(am.getReachedCount(), 4);
}

TEST_F(HeroTest, AnExperienceRewardRaisesTheHero) {
    ASSERT_TRUE(openArchive());
    AchievementManager& am = AchievementManager::instance();
    // One update of 10 completes the sum record 12. Its reward must be 250 experience: 100 of it
    // pays for level 2 and 150 is left over.
    am.update(3, 10);
    EXPECT_TRUE(am.canGetRewardByBigType(3));
    EXPECT_TRUE(am.canGetRewardByBigType(-1));
    EXPECT_TRUE(am.getAchieveReward(12));
    EXPECT_EQ(hero()->getLevel(), 2);
    EXPECT_EQ(hero()->getExp(), 150);
    EXPECT_FALSE(am.canGetRewardByBigType(3));
}

TEST_F(HeroTest, ARewardWhoseItemCannotBeGivenPaysNothing) {
    ASSERT_TRUE(openArchive());
    AchievementManager& am = AchievementManager::instance();
    am.update(13, 3);
    ASSERT_EQ(am.getAchieveData(6)->value, 3);
    const int money = account_->getMoney();
    EXPECT_FALSE(am.getAchieveReward(6));
    EXPECT_EQ(account_->getMoney(), money) << "the gold of the same row is not paid";
    // The reward mark stays 0 too, so the failed claim does not count as taken.
    EXPECT_EQ(am.getAchieveData(6)->reward, 0);
    EXPECT_FALSE(am.getAchieveReward(999)) << "no such row";
}

TEST_F(HeroTest, AwardRecordsMatchWholePartsAndAreStored) {
    ASSERT_TRUE(openArchive());
    zib::AwardRecManager& rec = zib::AwardRecManager::instance();
    rec.addAwardRec("consume", "10");
    // The empty id leaves no trace: the stored text at the end is still 0|10, and looking up an
    // empty id finds nothing.
    rec.addAwardRec("consume", "");
    rec.addAwardRec("bogus", "3");
    struct Case {
        const char* key;
        const char* id;
        bool found;
    };
    // The stored text is 0|10. Id 1 is only a piece of the part 10 and must not match, while 0 is
    // a whole part and does.
    for (Case c : {Case{"consume", "1", false}, Case{"consume", "10", true},
                   Case{"consume", "0", true}, Case{"grow", "10", false},
                   Case{"bogus", "wrongrec", false}, Case{"consume", "", false}}) {
        EXPECT_EQ(rec.checkAwardRec(c.key, c.id), c.found) << c.key << " " << c.id;
    }
    // An unknown key reads as the text wrongrec. That text is an answer and not a record, which is
    // why looking up wrongrec under bogus is false above.
    EXPECT_EQ(rec.switchKeyString("bogus"), "wrongrec");
    reopen();
    EXPECT_TRUE(rec.checkAwardRec("consume", "10"));
    EXPECT_EQ(rec.switchKeyString("consume"), "0|10");
}

}  // namespace
}  // namespace hero_test
