// Strengthening costs and limits, and the feed-list check, over a real
// archive's wallet and hero.
#include <string>
#include <vector>

#include "hero/equip_rules.h"
#include "hero_fixture.h"

namespace hero_test {
namespace {

namespace rules = zib::equip_rules;

// Level, gold and cash must all stay put on a refusal. The cap is tested on the whole request:
// from level 2 with a level-2 hero, two steps would reach 4, past 3, so not even the first is
// applied. Running out of cost rows is milder: five steps from 1 stop at 4 for 100 + 200 + 400
// gold and still succeed.
TEST_F(HeroTest, StrengtheningStopsOneLevelAboveTheHeroAndPaysOnlyWhatItApplies) {
    struct Case {
        const char* what;
        int heroLevel;
        int level;
        int times;
        int cash;
        bool ok;
        int levelAfter;
        int goldPaid;
        int cashPaid;
        const char* prompt;
    };
    const Case cases[] = {
        {"one step at level 1 with a level-1 hero", 1, 1, 1, 0, true, 2, 100, 0, nullptr},
        {"two steps from 2 with a level-2 hero", 2, 2, 2, 5, false, 2, 0, 0,
         "prompt tip: Hero level too low"},
        {"one step from 3 with a level-2 hero", 2, 3, 1, 5, false, 3, 0, 0,
         "prompt tip: Hero level too low"},
        {"five steps with rows for three", 5, 1, 5, 5, true, 4, 700, 1, nullptr},
        {"one step at the top", 5, 4, 1, 5, false, 4, 0, 0, "prompt tip: At the top level"},
        {"enough gold, too little cash", 5, 2, 1, 0, false, 2, 0, 0, "prompt: Not enough diamonds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openArchive());
        hero()->setLevel(c.heroLevel, true);
        ASSERT_TRUE(account_->addMoney(10000 - account_->getMoney(), 0, false));
        ASSERT_TRUE(account_->addCash(c.cash - account_->getCash(), 0, false));
        app_->clearLog();
        // The call writes the new level back through its argument, so it gets a copy of the
        // constant case.
        int level = c.level;
        EXPECT_EQ(rules::strengthenPosition(level, c.times), c.ok);
        EXPECT_EQ(level, c.levelAfter);
        EXPECT_EQ(account_->getMoney(), 10000 - c.goldPaid);
        EXPECT_EQ(account_->getCash(), c.cash - c.cashPaid);
        if (c.prompt) {
            EXPECT_EQ(app_->countLog(c.prompt), 1u);
        }
        // The right side is a bool compared with a count: one prompt in the top-level case, none
        // in the others, the shortened five-step run included.
        EXPECT_EQ(app_->countLog("prompt tip: At the top level"),
                  c.prompt && std::string(c.prompt) == "prompt tip: At the top level");
        closeArchive();
        // Deleted after closing, so the next case starts from a new archive.
        dc_->deleteDB(1);
    }
}

// Hero level 9 keeps the hero cap away from the first four cases. In the last, 3 + 2 passes 3 + 1,
// so the plan is empty.
TEST_F(HeroTest, PlansCountOnlyTheStepsWithCostRows) {
    struct Case {
        int level, times, heroLevel, steps, gold, cash;
        zib::StrengthPlan::Stop stop;
    };
    for (Case c : {Case{1, 3, 9, 3, 700, 1, zib::StrengthPlan::NONE},
                   Case{2, 5, 9, 2, 600, 1, zib::StrengthPlan::TOP_LEVEL},
                   Case{1, 0, 9, 0, 0, 0, zib::StrengthPlan::NONE},
                   Case{1, -2, 9, 0, 0, 0, zib::StrengthPlan::NONE},
                   Case{3, 2, 3, 0, 0, 0, zib::StrengthPlan::HERO_LEVEL}}) {
        const zib::StrengthPlan plan = rules::planStrength(c.level, c.times, c.heroLevel);
        EXPECT_EQ(plan.steps, c.steps) << c.level << "+" << c.times;
        EXPECT_EQ(plan.gold, c.gold);
        EXPECT_EQ(plan.cash, c.cash);
        EXPECT_EQ(plan.stop, c.stop);
    }
}

TEST(EquipRules, AFeedListNamesNoSlotTwiceAndNeverTheTarget) {
    struct Case {
        std::vector<int> materials;
        bool ok;
    };
    for (const Case& c : {Case{{10002, 10003}, true}, Case{{10002, 10002}, false},
                          Case{{10003, 10001}, false}, Case{{}, false}}) {
        EXPECT_EQ(rules::validFeedList(10001, c.materials), c.ok) << c.materials.size();
    }
    // That is 100 gold a point, so a ruby worth 10 costs 1000.
    EXPECT_EQ(rules::feedCost(30), 3000);
}

}  // namespace
}  // namespace hero_test
