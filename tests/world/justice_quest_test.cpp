// Chivalry objectives: each kind's measure and direction, thresholds counted
// up to the first miss, and the level's best kept by the manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "meta/justice_manager.h"
#include "world/battle_statistics.h"
#include "world/justice_quest.h"

namespace {

using zib::JusticeManager;
using zib::JusticeQuest;

eng::ValueMap record(int type, const std::string& args, int id = 1004) {
    return eng::ValueMap{{"id", id}, {"levelId", id}, {"targetType", type}, {"targetArg", args}};
}

class JusticeQuestTest : public ::testing::Test {
protected:
    void SetUp() override { JusticeManager::getInstance()->reset(); }
    void TearDown() override { JusticeManager::getInstance()->reset(); }

    // The quest of the kind, fed the skills or air hits, ended on stats.
    int reachedFor(int type, const std::string& args, const zib::JusticeQuestInputs& in,
                   const std::vector<int>& feeds = {}) {
        eng::RefPtr<JusticeQuest> q = JusticeQuest::create(record(type, args));
        EXPECT_TRUE(q);
        if (!q) return -1;
        for (int f : feeds) q->recordQuest({f});
        q->endQuest(in);
        return q->reached;
    }
};

TEST_F(JusticeQuestTest, EachKindCountsItsThresholdsUpToTheFirstMiss) {
    zib::BattleStatistics stats;
    stats.battleTime = 75.9f;
    stats.highestCombo = 30;
    stats.damageToMobs = 4000;  // 52 per second over 75.9 s
    stats.knockDowns = 2;
    stats.damageToHero = 300;  // 30 % of 1000
    const zib::JusticeQuestInputs in{&stats, 850, 1000};

    struct Case {
        int type;
        std::string args;
        std::vector<int> feeds;
        int reached;
        int value;
    };
    const std::vector<Case> cases = {
        {1, "60|90|120", {}, 0, 75},           // lower is better: 60 missed at once
        {1, "120|90|60", {}, 2, 75},           // 120, 90 met; 60 missed
        {3, "50%|80%|100%", {}, 2, 85},        // the hero kept 85 %
        {2, "3|2|1", {7, 7, 7}, 3, 1},         // one skill three times is one skill
        {2, "1|2|3", {7, 8}, 0, 2},            // two skills miss "at most 1" at once
        {4, "10|30|31", {}, 2, 30},            // higher is better
        {4, "40|10|20", {}, 0, 30},            // a later threshold never counts after a miss
        {5, "50|52|53", {}, 2, 52},            // damage per second, truncated
        {6, "3|2|1", {}, 2, 2},                // knock-downs
        {7, "50%|30%|10%", {}, 2, 30},         // damage taken, of the maximum
        {8, "100|150|200", {60, 90}, 2, 150},  // air-hit damage summed
        {8, "", {60}, 0, 60},                  // no thresholds: nothing met
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.args);
        eng::RefPtr<JusticeQuest> q = JusticeQuest::create(record(c.type, c.args));
        ASSERT_TRUE(q);
        for (int f : c.feeds) q->recordQuest({f});
        q->endQuest(in);
        EXPECT_EQ(q->reached, c.reached);
        EXPECT_EQ(q->value, c.value);
        EXPECT_EQ(q->direction,
                  (c.type == 1 || c.type == 2 || c.type == 6 || c.type == 7) ? -1 : 1);
    }
}

TEST_F(JusticeQuestTest, NoTimeOrNoMaximumGivesZeroAndBadRecordsAreRefused) {
    zib::BattleStatistics stats;
    stats.damageToMobs = 500;
    stats.damageToHero = 100;
    // A battle of 0 s has no average; a hero of max hp 0 no percentages.
    EXPECT_EQ(reachedFor(5, "0|1", {&stats, 0, 0}), 1);
    EXPECT_EQ(reachedFor(3, "0|1", {&stats, 10, 0}), 1);
    EXPECT_EQ(reachedFor(7, "0|1", {&stats, 10, 0}), 2);
    // With no battle at all the values are 0 too.
    EXPECT_EQ(reachedFor(1, "0|1", {}), 2);

    EXPECT_EQ(JusticeQuest::create(record(9, "1")), nullptr) << "no such kind";
    eng::RefPtr<JusticeQuest> q = JusticeQuest::create(record(4, "5|x|%|7"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->thresholds, (std::vector<int>{5, 7})) << "what is no number is left out";
}

TEST_F(JusticeQuestTest, TheManagerKeepsTheLevelsBestCount) {
    zib::BattleStatistics stats;
    stats.highestCombo = 20;
    JusticeManager* m = JusticeManager::getInstance();
    EXPECT_EQ(reachedFor(4, "10|20|30", {&stats, 1, 1}), 2);
    EXPECT_EQ(m->getJusticeDataById(1004).id, 1004);
    EXPECT_EQ(m->getJusticeDataById(1004).level, 2);
    stats.highestCombo = 10;
    EXPECT_EQ(reachedFor(4, "10|20|30", {&stats, 1, 1}), 1);
    EXPECT_EQ(m->getJusticeDataById(1004).level, 2) << "a worse run keeps the best";
    m->setJusticeQuest(1004, 9, false);
    EXPECT_EQ(m->getJusticeDataById(1004).level, JusticeManager::STEP_COUNT);
}

}  // namespace
