/*
 * Runs timed actions on a node of a live scene and counts how often their progress and end
 * callbacks fire. Each test builds its own Stage, starts one or more actions and moves time on
 * with app.step, so the results depend only on the number and length of the steps. The callbacks
 * write to locals by reference, and the closing teardown check expects 0.
 */
#include "util/act_custom.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"

namespace {

// A running scene with one node to run actions on.
struct Stage {
    eng_testing::HeadlessApp app;
    eng::Node* node = nullptr;

    Stage() {
        eng::Scene* scene = eng::Scene::create();
        node = eng::Node::create();
        scene->addChild(node);
        app.engine().replaceScene(scene);
        // One step after replaceScene lets the new scene take over before a test attaches an
        // action to its node.
        app.step();
    }
};

TEST(ActCustom, HandsItsProgressToTheCallbackThenEndsOnceAndGoesAUpdateLater) {
    Stage s;
    std::vector<float> ticks;
    int ends = 0;
    ActCustom* act = ActCustom::create(
        0.1f, [&](float t) { ticks.push_back(t); }, [&] { ++ends; });
    ASSERT_NE(act, nullptr);
    s.node->runAction(act);
    s.app.step(1, 0.025);  // the first step is at elapsed 0
    s.app.step(4, 0.025);  // 0.025, 0.05, 0.075, 0.1
    // Five updates give progress 0, 0.25, 0.5, 0.75 and 1, so ticks[2] is 0.05 / 0.1 = 0.5.
    ASSERT_EQ(ticks.size(), 5u);
    EXPECT_FLOAT_EQ(ticks.front(), 0.0f);
    EXPECT_FLOAT_EQ(ticks[2], 0.5f);
    EXPECT_FLOAT_EQ(ticks.back(), 1.0f);
    EXPECT_EQ(ends, 1);  // in the update that reached the end
    EXPECT_EQ(s.node->runningActionCount(), 1u);
    s.app.step(1, 0.025);  // done one update after the end call
    EXPECT_EQ(s.node->runningActionCount(), 0u);
    s.app.step(3, 0.025);
    EXPECT_EQ(ticks.size(), 5u);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(s.app.teardown(), 0);
}

TEST(ActCustom, ZeroDurationCallsOnlyItsEndOnTheFirstUpdate) {
    Stage s;
    int progress = 0, ends = 0;
    s.node->runAction(ActCustom::create(
        0.0f, [&](float) { ++progress; }, [&] { ++ends; }));
    // Three updates leave time for the end call and for the finished action to leave the node.
    s.app.step(3);
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(s.node->runningActionCount(), 0u);
    EXPECT_EQ(s.app.teardown(), 0);
}

TEST(ActCustom, EachFormRunsTheCallbacksItWasGiven) {
    Stage s;
    int progressOnly = 0, endOnly = 0;
    s.node->runAction(ActCustom::create(0.05f, [&](float) { ++progressOnly; }));
    // The lambda's parameters pick the form: one taking a float is the progress callback, one
    // taking nothing is the end callback.
    s.node->runAction(ActCustom::create(0.05f, [&] { ++endOnly; }));
    s.app.step(10);
    EXPECT_GT(progressOnly, 0);  // and it ended without an end call to make
    EXPECT_EQ(endOnly, 1);
    EXPECT_EQ(s.node->runningActionCount(), 0u);
    EXPECT_EQ(s.app.teardown(), 0);
}

TEST(ActCustom, StoppedEarlyRunsNeitherCallbackAgain) {
    Stage s;
    int progress = 0, ends = 0;
    ActCustom* act = ActCustom::create(
        1.0f, [&](float) { ++progress; }, [&] { ++ends; });
    s.node->runAction(act);
    s.app.step(5);
    // The count is taken just before the stop, so the check holds however many progress calls came
    // earlier.
    int seen = progress;
    s.node->stopAction(act);
    s.app.step(100);
    EXPECT_EQ(progress, seen);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(s.app.teardown(), 0);
}

}  // namespace
