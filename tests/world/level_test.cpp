// The level kinds and grading: the score of a battle from its statistics and
// the score rules, the grade by the thresholds, each kind's finish rule, the
// survive level's quotas and waves, the endless level's waves from a table
// the test supplies, and the kinds the factory makes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "data/level_data.h"
#include "world/battle_statistics.h"
#include "world/level.h"
#include "world/level_fixture.h"

namespace world_test {
namespace {

using zib::Level;
using zib::LevelScoreData;

// The three vectors run in parallel: index i of ids, args and scores together makes one row, so
// they need the same length.
LevelScoreData rows(int type, std::vector<int> ids, std::vector<int> args,
                    std::vector<int> scores) {
    LevelScoreData d;
    d.type = type;
    d.ids = std::move(ids);
    d.arg = std::move(args);
    d.score = std::move(scores);
    return d;
}

// The score rules of the demo content.
std::map<int, LevelScoreData> demoRules() {
    // Keyed by score option. Options 1, 3 and 6 compare a value with the row's arg, 2 pays when no
    // damage was taken, and 4 and 5 multiply their score by a count.
    return {{1, rows(1, {1, 2}, {30, 50}, {20, 40})},
            {2, rows(2, {3}, {0}, {30})},
            {3, rows(3, {4, 5}, {60, 120}, {30, 10})},
            {4, rows(4, {6}, {0}, {-5})},
            {5, rows(5, {7}, {0}, {-10})},
            {6, rows(6, {8}, {100}, {20})}};
}

TEST(LevelGrade, ABattleOfTheExampleScores255ForGrade1AndPoorerBattlesGradeLower) {
    const std::map<int, LevelScoreData> rules = demoRules();
    // Hands out pointers into the map, so the rules must outlive the lookup; an option without
    // rows gives null.
    auto lookup = [&rules](int option) -> const LevelScoreData* {
        auto it = rules.find(option);
        return it == rules.end() ? nullptr : &it->second;
    };
    zib::LevelDescData desc;
    desc.score = {300, 250, 200, 150};
    zib::NormalLevel level(7201, nullptr, &desc);

    zib::BattleStatistics s;
    s.highestCombo = 45;
    s.damageToHero = 0;
    s.battleTime = 80.9f;
    s.knockDowns = 3;
    s.magicItemsUsed = 1;
    s.hpPercent = 100;
    // Starts at 200: combo 45 reaches the row of 30 (+20), no damage (+30), 80.9 s is within 120
    // (+10), three knock-downs (-15), one item (-10), full health (+20), which makes 255. That is
    // at least 250 but under 300, so grade 1. The statistics passed in also receive the score and
    // the rows that counted.
    EXPECT_EQ(level.calcGrade(s, lookup), 1);
    EXPECT_EQ(s.score, 255);
    EXPECT_EQ(s.scoreOptions,
              (std::vector<std::vector<int>>{{1}, {3}, {5}, {6, 3, -15}, {7, 1, -10}, {8}}));

    // Hit, slow and low: 200 - 5 x 12 + 10 ... graded by the thresholds.
    struct Case {
        int score;
        int grade;
    };
    // The grade is the index of the first threshold the score reaches. Grade 3 is also the floor,
    // so 149 gets the same as 150.
    for (const Case c : {Case{300, 0}, Case{255, 1}, Case{200, 2}, Case{150, 3}, Case{149, 3}})
        EXPECT_EQ(level.getGradeByScore(c.score), c.grade) << c.score;
    zib::BattleStatistics worst;
    worst.damageToHero = 500;
    worst.battleTime = 600.0f;
    // A hundred knock-downs cost 500 points, more than the base of 200 and every bonus in the
    // rules together, so the sum is negative whatever the other fields hold.
    worst.knockDowns = 100;
    EXPECT_EQ(level.calcGrade(worst, lookup), 3);
    EXPECT_EQ(worst.score, 0) << "a negative score is stored as 0";
    zib::NormalLevel undescribed(7202, nullptr, nullptr);
    EXPECT_EQ(undescribed.getGradeByScore(1000), 3) << "no thresholds without a description";
}

// The best row is the one with the highest score, not the highest threshold: a combo of 40 reaches
// all three rows, 15 beats the 5 of the last one, and of the two rows with 15 the first, id 11, is
// reported.
TEST(LevelGrade, ThresholdTablesPickTheBestRowTheValueReachesAndTiesKeepTheEarlier) {
    std::vector<std::vector<int>> items;
    const LevelScoreData combo = rows(1, {11, 12, 13}, {10, 20, 30}, {15, 15, 5});
    EXPECT_EQ(Level::getScoreByOption(&combo, 1, 40, items), 15);
    EXPECT_EQ(items, (std::vector<std::vector<int>>{{11}}));
    // Emptied by hand, so that the check below shows that a value under every threshold adds no
    // entry.
    items.clear();
    EXPECT_EQ(Level::getScoreByOption(&combo, 1, 5, items), 0);
    EXPECT_TRUE(items.empty());
    // Less time is better.
    const LevelScoreData time = rows(3, {21, 22}, {60, 120}, {30, 10});
    // The limit itself still counts: 60 s fits both rows and takes the better 30, while 121 s is
    // past both.
    EXPECT_EQ(Level::getScoreByOption(&time, 3, 60, items), 30);
    EXPECT_EQ(Level::getScoreByOption(&time, 3, 121, items), 0);
    // Flawless only; per unit scaled.
    const LevelScoreData flawless = rows(2, {31}, {0}, {30});
    // One point of damage already loses the whole bonus; there is no partial score.
    EXPECT_EQ(Level::getScoreByOption(&flawless, 2, 1, items), 0);
    const LevelScoreData items5 = rows(5, {41}, {0}, {-10});
    EXPECT_EQ(Level::getScoreByOption(&items5, 5, 0, items), 0);
    // Scaled by the count: 4 x -10 = -40, and a count of 0 costs nothing.
    EXPECT_EQ(Level::getScoreByOption(&items5, 5, 4, items), -40);
    // No rows, or an option outside 1-6.
    EXPECT_EQ(Level::getScoreByOption(nullptr, 1, 99, items), 0);
    // The option argument decides, not the type in the rows: these are valid combo rows, but 7 is
    // no known option.
    EXPECT_EQ(Level::getScoreByOption(&combo, 7, 99, items), 0);
}

// ---- The kinds --------------------------------------------------------------------------

constexpr int kSurvive = 7211;
constexpr int kHunt = 7212;
constexpr int kExpedition = 7213;
constexpr int kEndless = 7214;
constexpr int kBonus = 7215;
constexpr int kMobDungeon = 7216;
constexpr int kPk = 7217;

void addKinds() {
    // The last scene's waves (3, 4, 5 mobs) are the survive level's.
    addLevel(kSurvive,
             {sceneOf(kSurvive, 72111, "forest_a", {waveOf({0})}),
              sceneOf(kSurvive, 72112, "forest_a",
                      {waveOf({0, 1, 2}), waveOf({0, 1, 2, 0}), waveOf({0, 1, 2, 0, 1})}, true)});
    // The arguments after the level type mean something different for each kind. Here 3 is the
    // number of waves to survive.
    describe(kSurvive, 2, 3);
    addLevel(kHunt, {sceneOf(kHunt, 72121, "forest_a", {waveOf({0, 1, 2})})});
    // Two kills finish the hunt although its wave holds three bandits, so one may still be alive
    // at the end.
    describe(kHunt, 3, 2);
    addLevel(kExpedition, {sceneOf(kExpedition, 72131, "forest_a", {})});
    // An expedition takes the mob to kill first and the number of kills second.
    describe(kExpedition, 4, mob_test::kBandit, 2);
    addLevel(kEndless, {sceneOf(kEndless, 72141, "forest_a", {})});
    describe(kEndless, 6);
    addLevel(kBonus, {sceneOf(kBonus, 72151, "forest_a", {waveOf({0})}, true)});
    // Types 13 and 10 both lead to a mob dungeon. Their scenes are marked final because these
    // levels end by the rule of a normal level, which asks for the final scene.
    describe(kBonus, 13);
    addLevel(kMobDungeon, {sceneOf(kMobDungeon, 72161, "forest_a", {waveOf({0})}, true)});
    describe(kMobDungeon, 10);
    addLevel(kPk, {sceneOf(kPk, 72171, "forest_a", {waveOf({0, 1})})});
    describe(kPk, 12);
}

struct KindBattle : FlowBattle {
    // The levels and their descriptions must be stored before the base constructor starts the
    // level, hence the comma. There is no hero, since kills are made by hand.
    explicit KindBattle(int level) : FlowBattle((addKinds(), level), false) {}
    Level* level() { return flow->getLevel(); }
};

TEST(LevelKinds, TheFactoryMakesEachKindFromItsLevelType) {
    struct Case {
        int level;
        int type;
    };
    for (const Case c : {Case{kSurvive, Level::SURVIVE}, Case{kHunt, Level::HUNT},
                         Case{kExpedition, Level::EXPEDITION}, Case{kEndless, Level::ENDLESS},
                         Case{kBonus, Level::MOB_DUNGEON}, Case{kMobDungeon, Level::MOB_DUNGEON},
                         Case{kPk, Level::PK}}) {
        SCOPED_TRACE(c.level);
        // Built inside the loop, so each battle is torn down before the next one starts its level
        // on the shared level manager.
        KindBattle b(c.level);
        ASSERT_NE(b.level(), nullptr);
        EXPECT_EQ(b.level()->getType(), c.type);
        EXPECT_EQ(b.level()->getLevelState(), Level::RUNNING);
    }
    // kindOf turns the raw level type of the content into a kind: 13 shares its kind with 10, and
    // 7 is treated as normal.
    EXPECT_EQ(Level::kindOf(13), Level::MOB_DUNGEON);
    EXPECT_EQ(Level::kindOf(7), Level::NORMAL);
    KindBattle endless(kEndless);
    EXPECT_FLOAT_EQ(endless.world->getTimeLimit(), 60.0f);
}

TEST(LevelKinds, ASurviveLevelsQuotasAreRunningTotalsOfItsLastScenesWaves) {
    KindBattle b(kSurvive);
    auto* survive = dynamic_cast<zib::SurviveDungeonLevel*>(b.level());
    ASSERT_NE(survive, nullptr);
    // Waves of 3, 4 and 5 give 3, 3 + 4 = 7 and 7 + 5 = 12. The remaining slots of the ten stay 0.
    EXPECT_EQ(survive->quotas(), (std::vector<int>{3, 7, 12, 0, 0, 0, 0, 0, 0, 0}));
    b.frame();
    // The level's first scene lists a single bandit, so three of them show that the waves come
    // from the last scene.
    EXPECT_EQ(b.liveMobs().size(), 3u);
    b.kill(2);
    b.frame(2);
    EXPECT_EQ(b.liveMobs().size(), 1u);
    b.kill(1);
    b.frame();
    // The number goes up when a quota is met: it is 1 while the second wave stands, and 3 once the
    // twelfth kill is in.
    EXPECT_EQ(survive->getWaveNum(), 1);
    EXPECT_EQ(b.liveMobs().size(), 4u) << "the second wave on the update after the third kill";
    b.kill();
    b.frame();
    b.kill();
    b.frame();
    EXPECT_EQ(survive->getWaveNum(), 3);
    EXPECT_TRUE(b.flow->updateFinishCondition()) << "three waves survived";
    b.frame(3);
    EXPECT_TRUE(b.liveMobs().empty()) << "no wave past the scene's last";
}

TEST(LevelKinds, HuntExpeditionAndPkFinishOnTheirKills) {
    {
        KindBattle b(kHunt);
        b.frame();
        b.kill(1);
        // Checked without a frame in between: the world passes each death on to the level at once.
        EXPECT_FALSE(b.flow->updateFinishCondition());
        b.kill(1);
        EXPECT_TRUE(b.flow->updateFinishCondition());
    }
    {
        KindBattle b(kExpedition);
        Level* level = b.level();
        // Deaths are reported straight to the level, by unit id and mob id. Kills of 9999 raise
        // the total but do not bring the goal closer.
        level->mobDie(1, 9999);
        level->mobDie(2, 9999);
        EXPECT_FALSE(level->updateFinishCondition()) << "another mob's kills";
        EXPECT_EQ(level->getTotalKills(), 2);
        level->mobDie(3, mob_test::kBandit);
        level->mobDie(4, mob_test::kBandit);
        EXPECT_TRUE(level->updateFinishCondition());
    }
    {
        KindBattle b(kPk);
        EXPECT_FALSE(b.level()->updateFinishCondition());
        // One death is enough for this kind, and its mob id does not have to be that of the
        // level's own mobs.
        b.level()->mobDie(1, 1);
        EXPECT_TRUE(b.level()->updateFinishCondition());
    }
}

TEST(LevelKinds, DungeonsWithoutCountersFinishAsNormalLevels) {
    for (int id : {kBonus, kMobDungeon}) {
        SCOPED_TRACE(id);
        KindBattle b(id);
        EXPECT_EQ(b.logCount("no content sets a mob dungeon's counters"), 1u);
        b.frame();
        EXPECT_FALSE(b.flow->updateFinishCondition()) << "a mob lives";
        b.kill();
        b.frame(2);
        EXPECT_TRUE(b.flow->updateFinishCondition()) << "final scene, every wave, no mob";
    }
}

TEST(LevelKinds, EndlessWavesPauseThreeSecondsAndEveryFifthIsOneBossThatHaltsTheWaves) {
    // A boss id ends in 31.
    constexpr int kBoss = 9131;
    zib::InfinityData record;
    record.numMax = 100;
    record.mobs = {{mob_test::kBandit, 5, 0}};
    record.bosses = {{kBoss, 50, 0}};
    // The table holds a pointer to the local record, so the record is declared first and outlives
    // both the table and the level.
    std::map<int, zib::InfinityData*> table{{100, &record}};
    KindBattle b(kEndless);
    // A second endless level beside the one in the flow. The flow's own has an empty table and
    // spawns nothing, so every mob in the world comes from this one.
    zib::EndlessDungeonLevel endless(
        kEndless, zib::ResourceManager::instance().getLevelData(kEndless), nullptr, table);
    auto pause = [&] {
        // Half-second steps: the wave comes on the sixth (3 s).
        for (int i = 0; i < 5; ++i) endless.update(0.5f);
        EXPECT_TRUE(b.world->getPendingMobs().empty());
        // The sixth half second completes the 3 s and leaves the mobs pending; the frame that
        // follows puts them into the world.
        endless.update(0.5f);
        b.frame();
    };
    for (int wave = 1; wave <= 4; ++wave) {
        SCOPED_TRACE(wave);
        pause();
        EXPECT_EQ(endless.getWaveNum(), wave);
        // Points 1-3 of the map's four take bandits; the others are missing
        // and logged.
        EXPECT_EQ(b.liveMobs().size(), 3u);
        // The world reports deaths to the flow's level and not to this one, so they are passed on
        // by hand, and before kill empties the list of live mobs.
        for (zib::Unit* m : b.liveMobs())
            endless.mobDie(static_cast<unsigned>(m->getId()), mob_test::kBandit);
        b.kill();
        b.frame(2);
    }
    // Four waves of three bandits at 5 points each: 4 x 3 x 5 = 60. The boss below adds 50 and
    // makes it 110.
    EXPECT_EQ(endless.getScore(), 60);
    pause();
    EXPECT_EQ(endless.getWaveNum(), 5);
    EXPECT_EQ(b.logCount("mob 9131 at point 1 is left out"), 1u) << "one boss, at point 1";
    // The boss could not be made, so its death is reported with a made-up unit id; its mob id is
    // what makes it count as a boss.
    endless.mobDie(77, kBoss);
    EXPECT_TRUE(endless.isBossBreak());
    EXPECT_EQ(endless.getScore(), 110);
    // Ten seconds, more than three pauses long, pass without a wave because the dead boss holds
    // them back.
    for (int i = 0; i < 20; ++i) endless.update(0.5f);
    EXPECT_EQ(endless.getWaveNum(), 5) << "halted until the next stage begins";
    endless.missionStart();
    // A single half-second step brings the sixth wave: no new pause of 3 s is served after the
    // halt.
    endless.update(0.5f);
    EXPECT_EQ(endless.getWaveNum(), 6);
}

TEST(LevelKinds, AnEndlessLevelWithTheStoresEmptyTableSpawnsNothingAndSaysSo) {
    KindBattle b(kEndless);
    EXPECT_EQ(b.logCount("the infinity table is empty"), 1u);
    // At sixty frames a second this is about 3.3 s, past the pause after which a wave would be
    // due.
    b.frame(200);
    EXPECT_TRUE(b.liveMobs().empty());
    // At least one, because the line may come again whenever another wave falls due.
    EXPECT_GE(b.logCount("spawns nothing (no infinity table)"), 1u);
}

}  // namespace
}  // namespace world_test
