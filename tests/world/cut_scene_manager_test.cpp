// The cut-scene stepper in the level flow: a cut scene without its record
// hands the battle back at once, a record's steps are shown one at a time
// and moved on by the dialog's end, and its end leads to the target scene;
// the quest records the store never holds.
#include <gtest/gtest.h>

#include "app/ui_observer.h"
#include "data/level_data.h"
#include "util/event_ui.h"
#include "world/level_fixture.h"
#include "world/quest.h"

namespace world_test {
namespace {

constexpr int kLevel = 7301;
constexpr int kFirst = 73011;
constexpr int kSecond = 73012;

void addCutSceneLevel() {
    zib::SceneData first = sceneOf(kLevel, kFirst, "forest_a", {waveOf({0})});
    zib::SceneData second = sceneOf(kLevel, kSecond, "forest_b", {}, true);
    addLevel(kLevel, {first, second});
}

struct CutSceneBattle : FlowBattle {
    CutSceneBattle() : FlowBattle((addCutSceneLevel(), kLevel)) {}
};

TEST(CutScenes, WithoutItsRecordTheBossDialogHandsTheBattleBackAtOnce) {
    CutSceneBattle b;
    b.flow->startCutscene(zib::LevelManager::BOSS_CUT_SCENE, 1);
    ASSERT_NE(b.flow->getStepType(), 0);
    b.frame();
    EXPECT_TRUE(b.liveMobs().empty()) << "no wave in cut-scene mode";
    b.frame(6);
    EXPECT_EQ(b.flow->getStepType(), 0);
    EXPECT_EQ(b.logCount("cut scene 101 has no record; back to the battle"), 1u);
    b.frame();
    EXPECT_EQ(b.liveMobs().size(), 1u) << "the waves go on";
}

TEST(CutScenes, EachStepShowsOnceUntilTheDialogEndsAndTheLastLeadsToTheTargetScene) {
    CutSceneBattle b;
    zib::CutSceneData record;
    record.id = 7;
    for (int step : {1, 2}) {
        zib::CutSceneData line;
        line.id = step;
        line.lines = "line " + std::to_string(step);
        record.steps.push_back(line);
    }
    zib::CutSceneManager& stepper = b.flow->getCutSceneManager();
    stepper.initWithData(7, &record, kSecond, "door_left");
    b.flow->changeSceneState(1);
    b.frame(3);
    EXPECT_FALSE(stepper.isDialogShown()) << "steps every 0.1 s";
    b.frame(4);
    EXPECT_TRUE(stepper.isDialogShown());
    EXPECT_EQ(stepper.getStep(), 1);
    b.frame(12);
    EXPECT_EQ(stepper.getStep(), 1) << "the dialog has not ended";
    // The dialog's end arrives as flow 7.
    zib::UIObserver::getInstance()->init();
    zib::UIObserver::dispatchEventUI(zib::EventUI::FLOW, -1, 7);
    EXPECT_EQ(stepper.getStep(), 2);
    b.frame(7);
    EXPECT_TRUE(stepper.isDialogShown());
    stepper.nextStep();
    b.frame(7);
    EXPECT_EQ(b.flow->getStepType(), 0);
    EXPECT_EQ(b.flow->getCurrentCutSceneID(), kSecond);
    EXPECT_EQ(stepper.getTargetScene(), 0) << "the target is used once";
    zib::UIObserver::destroyInstance();
}

TEST(Quests, AQuestKeepsItsNumbersAndTheStoreHoldsNoRecords) {
    StageEnv env;
    zib::Quest* quest = zib::Quest::create(5, 9);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->getId(), 5);
    EXPECT_EQ(quest->getValue(), 9);
    EXPECT_EQ(zib::Quest::getData(5), nullptr);
    EXPECT_EQ(zib::Quest::getType(5), -1);
    EXPECT_TRUE(zib::QuestMgr::instance()->canGetReward(1, 1));
}

}  // namespace
}  // namespace world_test
