// The level flow over a battle world: waves handed out on kill quotas, the
// scene lock, mob lines that cannot spawn, the portal watch and scene
// changes, passed scenes, destroyed reactors, the queries, random waves and
// random levels, and the level that replaces the one before.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/format/plist.h"
#include "world/level_fixture.h"
#include "world/map.h"
#include "world/portal.h"

namespace world_test {
namespace {

using zib::Level;
using zib::LevelManager;

// Waves of 2, 3 and 1 bandits on forest_a (points 0-2); a second scene on
// forest_b the first one's door leads to, whose door leads back.
constexpr int kWaves = 7101;
constexpr int kWavesFirst = 71011;
constexpr int kWavesSecond = 71012;
// A wave with a short line and a mob that cannot be made, then a wave of one.
constexpr int kBadLines = 7102;
// A scene whose door leads to the world map.
constexpr int kToMenu = 7103;
// The scene whose clearing plays a plot chapter.
constexpr int kPlotScene = 7104;

// Runs for each Waves battle, yet the records are made once: addLevel returns early when the store
// already knows the id, so a later call with other scenes under the same id would change nothing.
void addLevels() {
    zib::SceneData first =
        sceneOf(kWaves, kWavesFirst, "forest_a", {waveOf({0, 1}), waveOf({0, 1, 2}), waveOf({2})});
    // A portal entry names the door, the scene it leads to and the door the hero comes out of
    // there. The two scenes mirror each other, so the hero can go back the way he came.
    first.portals = {{"door_right", kWavesSecond, "door_left"}};
    zib::SceneData second = sceneOf(kWaves, kWavesSecond, "forest_b", {waveOf({0})}, true);
    second.portals = {{"door_left", kWavesFirst, "door_right"}};
    addLevel(kWaves, {first, second});
    // Three lines make up this wave, but one bandit can come of it: "9101,1" lacks its third field
    // and 99999 has no mob behind it.
    addLevel(kBadLines, {sceneOf(kBadLines, 71021, "forest_a",
                                 {waveOf({0}) + "\n9101,1\n99999,1,0", waveOf({2})}, true)});
    zib::SceneData menu = sceneOf(kToMenu, 71031, "forest_a", {});
    menu.portals = {{"door_right", 0, "worldMap"}};
    addLevel(kToMenu, {menu});
    addLevel(kPlotScene,
             {sceneOf(kPlotScene, LevelManager::PLOT_CLEAR_SCENE, "forest_a", {waveOf({0})})});
}

struct Waves : FlowBattle {
    // The comma operator stores the levels before the base constructor runs. That constructor
    // already starts the level, so a call in this constructor's body would come too late.
    explicit Waves(int level = kWaves) : FlowBattle((addLevels(), level)) {}
    size_t mobs() const { return liveMobs().size(); }
};

// A wave is handed out by the flow's update, not by the kill itself, so each kill here is followed
// by a frame before the mobs are counted again.
TEST(LevelFlow, WavesOfTwoThreeAndOneSpawnOnTheirQuotasAndTheLockOpensWhenNoneIsLeft) {
    Waves b;
    EXPECT_EQ(b.flow->getCurrentCutSceneID(), kWavesFirst);
    EXPECT_EQ(b.mobs(), 0u) << "nothing before the first update";
    b.frame();
    EXPECT_EQ(b.mobs(), 2u);
    EXPECT_TRUE(b.flow->isScenelocked());
    b.kill(1);
    // Three frames rather than one, to show that time alone does not bring the next wave while a
    // bandit of the first still stands.
    b.frame(3);
    EXPECT_EQ(b.mobs(), 1u) << "one kill short of the quota";
    b.kill(1);
    b.frame();
    EXPECT_EQ(b.mobs(), 3u) << "the second wave follows the second kill";
    b.kill(3);
    b.frame();
    EXPECT_EQ(b.mobs(), 1u);
    EXPECT_EQ(b.flow->getWavesSpawned(), 3);
    EXPECT_TRUE(b.flow->isScenelocked());
    // Without a count, n starts at -1 and moves away from 0, so the loop in kill runs through
    // every live mob.
    b.kill();
    b.frame(2);
    EXPECT_TRUE(b.flow->isAllMobDied());
    EXPECT_FALSE(b.flow->isScenelocked());
    EXPECT_EQ(b.logCount("wave 1 of 3 spawns 2 mobs"), 1u);
    EXPECT_EQ(b.logCount("wave 3 of 3 spawns 1 mobs"), 1u);
    // All three waves count: 2 + 3 + 1 = 6 kills.
    EXPECT_EQ(b.world->getStatistics().kills, 6);
}

// The first wave is still waiting through both stops, so its two bandits appearing afterwards show
// that a stop delays a wave and does not lose it.
TEST(LevelFlow, APausedOrFinishedLevelOrDisableLevelStopsTheFlow) {
    Waves b;
    b.flow->pauseLevel();
    b.frame(3);
    EXPECT_EQ(b.mobs(), 0u);
    b.flow->getLevel()->setLevelState(Level::RUNNING);
    // This option is global and outlives the battle, so it has to go back to 0 or the levels of
    // later tests would stand still as well.
    zib::option::disableLevel = 1;
    b.frame(3);
    zib::option::disableLevel = 0;
    EXPECT_EQ(b.mobs(), 0u);
    b.frame();
    EXPECT_EQ(b.mobs(), 2u);
    // Finished before the kills: the two deaths would otherwise meet the first wave's quota and
    // bring the wave of three.
    b.flow->finishLevel();
    b.kill();
    b.frame(3);
    EXPECT_EQ(b.mobs(), 0u) << "no second wave once finished";
}

// The scene stays clear for all five frames after the kill, so a count of one shows that the
// chapter is not started again on each update.
TEST(LevelFlow, TheFirstClearOfScene2001PlaysChapter315Once) {
    Waves b(kPlotScene);
    b.frame();
    EXPECT_EQ(b.logCount("plot 315"), 0u);
    b.kill();
    b.frame(5);
    EXPECT_EQ(b.logCount("plot 315"), 1u);
}

// If the two lines that spawn nothing stayed in the quota, the wave would wait for three deaths
// with one bandit to kill, and the level could not go on.
TEST(LevelFlow, AShortLineOrAMobThatCannotBeMadeLeavesTheQuotaSoTheWaveAdvances) {
    Waves b(kBadLines);
    b.frame();
    ASSERT_EQ(b.mobs(), 1u);
    EXPECT_EQ(b.logCount("a mob line without its three fields is left out"), 1u);
    EXPECT_EQ(b.logCount("mob 99999 at point 1 is left out"), 1u);
    b.kill();
    b.frame();
    // The index counts from 0, so 1 is the second wave, while getWavesSpawned counts from 1.
    EXPECT_EQ(b.flow->getWaveIndex(), 1);
    EXPECT_EQ(b.mobs(), 1u) << "the last wave came";
}

TEST(LevelFlow, PortalsLeadNowhereWhileAMobLivesOrAPlotPlaysAndARevisitedSceneSpawnsNothing) {
    Waves b;
    b.frame();
    // The hero stands in the door and uses it (Up or a touch): a door of
    // the map's kind stays usable for the rest of the scene.
    auto use = [&](const char* name) {
        zib::Portal* door = b.world->getPortByName(name);
        EXPECT_NE(door, nullptr) << name;
        // EXPECT_NE records the failure but carries on, so this return keeps a missing door from
        // being dereferenced below.
        if (!door) return;
        // From outside into it.
        b.hero->setPos(door->getRect().maxX + 300, door->getRect().minY + 10, 0);
        // A frame with the hero 300 right of the door comes first, so that the next position is a
        // step into it even if he stood there after an earlier use.
        b.frame();
        b.hero->setPos(door->getRect().minX + 20, door->getRect().minY + 10, 0);
        b.frame();
        auto* active = dynamic_cast<zib::ActivePortal*>(door);
        // A door that is already triggered takes the other branch and is checked by the hero's
        // position, which lets the same door be tried again after a refusal.
        if (active && !active->isTriggered())
            active->trigger();
        else
            b.flow->checkPortals(b.hero->getPositionX(), b.hero->getPositionY());
        // A change is performed at the level flow's next step.
        b.frame();
    };
    use("door_right");
    EXPECT_EQ(b.flow->getCurrentCutSceneID(), kWavesFirst) << "a bandit lives";
    // Every wave down.
    for (int i = 0; i < 3; ++i) {
        // Each pass clears the wave that is out, and its frames bring the next: 2, then 3, then 1
        // bandits.
        b.kill();
        b.frame(2);
    }
    ASSERT_TRUE(b.flow->isAllMobDied());
    // Static state shared by all battles, so it is put back right after the attempt and before the
    // result is checked.
    zib::GameContext::isPloting = true;
    use("door_right");
    zib::GameContext::isPloting = false;
    EXPECT_EQ(b.flow->getCurrentCutSceneID(), kWavesFirst) << "a plot plays";
    use("door_right");
    ASSERT_EQ(b.flow->getCurrentCutSceneID(), kWavesSecond);
    EXPECT_TRUE(b.flow->hasPass(kWavesFirst));
    // Pointers are compared, so the world and the flow must stand on the same scene record, not on
    // equal copies.
    EXPECT_EQ(b.world->getCurrentSceneData(), b.flow->getCurrentSceneData()) << "forest_b";
    EXPECT_TRUE(b.flow->isScenelocked()) << "locked after every change";
    const zib::Portal* back = b.world->getPortByName("door_left");
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(b.hero->getPositionX(), back->getRect().minX);

    // The second scene's wave, then back through its door: the first scene
    // was passed, so nothing spawns and the lock opens at once.
    b.frame();
    EXPECT_EQ(b.mobs(), 1u);
    b.kill();
    b.frame(2);
    use("door_left");
    ASSERT_EQ(b.flow->getCurrentCutSceneID(), kWavesFirst);
    b.frame(3);
    EXPECT_EQ(b.mobs(), 0u);
    // A passed scene loads no waves at all, which is why there is nothing to wait for and the lock
    // opens without a kill.
    EXPECT_EQ(b.flow->getWaveCount(), 0u);
    EXPECT_FALSE(b.flow->isScenelocked());
}

TEST(LevelFlow, AWorldMapPortalLeadsToTheMenuAndAMissingSceneIsRefused) {
    Waves b(kToMenu);
    b.frame(2);
    auto* door = dynamic_cast<zib::ActivePortal*>(b.world->getPortByName("door_right"));
    ASSERT_NE(door, nullptr);
    b.hero->setPos(door->getRect().minX + 20, door->getRect().minY + 10, 0);
    b.frame();
    // The log is checked with no frame in between, so the world map is handled within the trigger,
    // unlike a change of scene, which waits for the flow's next step.
    door->trigger();
    EXPECT_EQ(b.logCount("leads to the world map"), 1u);
    EXPECT_EQ(b.flow->getCurrentCutSceneID(), 71031);

    b.flow->changeScene(424242, "door_left");
    EXPECT_EQ(b.logCount("has no scene 424242; the change to it is refused"), 1u);
    EXPECT_EQ(b.flow->getCurrentCutSceneID(), 71031);
    // A refused change must not mark the current scene as passed, or its waves would be gone on a
    // later visit.
    EXPECT_FALSE(b.flow->hasPass(71031));
}

TEST(LevelFlow, ANewLevelReplacesTheOldAndForgetsItsPassedScenesAndReactors) {
    Waves b;
    // Takes a reactor id alone and files it under the current scene, so the same id in the second
    // scene stays untouched.
    b.flow->reactorDestroyed(7);
    EXPECT_TRUE(b.flow->isReactorDestoryed(kWavesFirst, 7));
    EXPECT_FALSE(b.flow->isReactorDestoryed(kWavesSecond, 7));
    // No bandit has been killed here: leaving a scene is enough to count it as passed, once the
    // frame below has performed the change.
    b.flow->changeScene(kWavesSecond, "door_left");
    b.frame();
    ASSERT_TRUE(b.flow->hasPass(kWavesFirst));
    b.flow->startLevel(kWaves);
    EXPECT_FALSE(b.flow->hasPass(kWavesFirst));
    EXPECT_FALSE(b.flow->isReactorDestoryed(kWavesFirst, 7));
    EXPECT_EQ(b.flow->getCurrentCutSceneID(), kWavesFirst);
    // Three waves again, against none when a passed scene is visited within the same run of the
    // level.
    EXPECT_EQ(b.flow->getWaveCount(), 3u) << "the first scene loads its waves again";
    // The fixture's destructor clears the level once more, so clearing has to work with no level
    // left.
    b.flow->clearLevel(nullptr);
    EXPECT_EQ(b.flow->getCurrentLevelID(), 0);
    EXPECT_EQ(b.flow->getCurrentSceneData(), nullptr);
    EXPECT_EQ(b.flow->getCurrentLevelData(), nullptr);
}

// The expected values fit blocks of five levels, with 5 as the highest chapter: 7 lies in the
// second block, while 30 and 1001 both stay in chapter 5. The number is the remainder by five, so
// 24 gives 4 and 30 gives 0.
TEST(LevelFlow, ChapterAndNumberOfALevelId) {
    struct Case {
        int level;
        unsigned chapter;
        unsigned number;
    };
    Waves b;
    zib::ResourceManager& store = zib::ResourceManager::instance();
    for (const Case c :
         {Case{7, 2, 2}, Case{3, 1, 3}, Case{24, 5, 4}, Case{30, 5, 0}, Case{1001, 5, 1}}) {
        SCOPED_TRACE(c.level);
        if (!store.getLevelData(c.level)) addLevel(c.level, {});
        b.flow->createLevel(static_cast<unsigned>(c.level));
        EXPECT_EQ(b.flow->getCurrentChapterID(), c.chapter);
        EXPECT_EQ(b.flow->getCurrentLevelNumber(), c.number);
    }
}

// ---- Random waves ----------------------------------------------------------------------

TEST(RandomWaves, SixCandidatesSixAWaveHoldAtMostFourKindsFilledUpToSix) {
    // No battle is needed: randMob works on the scene record it is given and draws from the
    // engine's random numbers.
    StageEnv env;
    zib::SceneData scene;
    scene.scene = 1;
    scene.randomMob = "1,0,0\n2,1,0\n3,2,0\n4,0,100\n5,1,0\n6,2,0";
    scene.randomMobWave = 3;
    scene.randomMobNum = 6;
    for (uint32_t seed : {1u, 7u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        env.app.engine().random().seed(seed);
        // The same record goes in for each seed, so a size of 3 every time also shows that old
        // waves are replaced and not added to.
        LevelManager::instance()->randMob(scene);
        ASSERT_EQ(scene.waves.size(), 3u);
        for (const auto& wave : scene.waves) {
            EXPECT_EQ(wave.size(), 6u);
            std::set<int> kinds;
            for (const zib::SpawnMob& m : wave) kinds.insert(m.mobId);
            // Six places with at most four kinds mean that some mobs repeat. The limits hold
            // whatever is drawn, so the check does not depend on the seeds.
            EXPECT_LE(kinds.size(), 4u);
        }
    }
}

TEST(RandomWaves, NoCandidatesMakeNoWaveAndOversizedCountsAreCapped) {
    StageEnv env;
    zib::SceneData none;
    // Text that holds line breaks but no candidate still counts as a random scene, so the wave set
    // up below is thrown away. An empty text, as in the last case here, leaves the waves alone.
    none.randomMob = "\n\n";
    none.randomMobWave = 2;
    none.randomMobNum = 3;
    none.waves.resize(1);
    LevelManager::instance()->randMob(none);
    EXPECT_TRUE(none.waves.empty());

    zib::SceneData big;
    big.randomMob = "1,0,0\n2,0,0";
    big.randomMobWave = 50;
    big.randomMobNum = 1000;
    // Both counts are cut, 50 waves to 10 and 1000 mobs to 100, so one scene makes at most 10 x
    // 100 = 1000 mobs.
    LevelManager::instance()->randMob(big);
    ASSERT_EQ(big.waves.size(), 10u);
    EXPECT_EQ(big.waves[0].size(), 100u);
    // The two searches do not overlap: "100 are made" does not contain "10 are made", so each cap
    // is found once under its own text.
    EXPECT_EQ(env.logCount("10 are made"), 1u);
    EXPECT_EQ(env.logCount("100 are made"), 1u);

    zib::SceneData fixed;
    fixed.waves.resize(2);
    LevelManager::instance()->randMob(fixed);
    EXPECT_EQ(fixed.waves.size(), 2u) << "a scene without candidates keeps its waves";
}

// ---- Random levels ------------------------------------------------------------------------

TEST(RandomLevels, EachSceneDrawsOneMapRowAndTheLevelInPlayIsNotDrawnAgain) {
    FlowBattle b(1001, false);
    zib::ResourceManager& store = zib::ResourceManager::instance();
    for (const char* table : {"randLevelData.plist", "randMapData.plist"})
        store.loadTempData(table, eng::plist::readDictionary(
                                      mob_test::sourceFile(std::string("content/packages/temp/"
                                                                       "temp.zib/") +
                                                           table),
                                      table));
    store.loadRandLevelData();
    LevelManager* flow = b.flow;
    flow->randMap(5001);
    const zib::LevelData* level = store.getLevelData(5001);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->scenes.size(), 2u);
    const zib::SceneData& first = level->scenes.at(50011);
    // Two rows fit the first scene and either may be drawn, so both maps are accepted.
    EXPECT_TRUE(first.map == "forest_a" || first.map == "cave_a") << first.map;
    ASSERT_EQ(first.portals.size(), 1u);
    EXPECT_EQ(first.portals[0].targetScene, 50012);
    const zib::SceneData& last = level->scenes.at(50012);
    EXPECT_EQ(last.map, "forest_b") << "its one row";
    EXPECT_TRUE(zib::isFinalScene(last));
    EXPECT_EQ(last.waves.size(), 1u);

    // In play its scenes are what the battle stands on.
    flow->startLevel(5001);
    // This points into the stored level. A second draw that replaced the record would pull the
    // scene out from under the battle, so it is refused and logged while the level is in play.
    const zib::SceneData* playing = flow->getCurrentSceneData();
    flow->randMap(5001);
    EXPECT_EQ(b.logCount("level 5001 is in play"), 1u);
    EXPECT_EQ(flow->getCurrentSceneData(), playing);
    flow->clearLevel(nullptr);
    flow->setGameScene(b.world.get());
}

}  // namespace
}  // namespace world_test
