/*
 * Feeds elapsed times to single cooldowns and to the manager that keeps them by id, and checks the
 * state, remaining time and progress after each update. A cooldown goes from running to finished
 * to ready, and finished lasts until the next update, so code that reacts to it must look between
 * two updates.
 */
#include "util/cooldown.h"

#include <gtest/gtest.h>

namespace {

using zib::Cooldown;

TEST(Cooldown, RunsFinishesForOneUpdateThenIsReady) {
    Cooldown cd;
    cd.start(7, 1000, 5000);
    EXPECT_EQ(cd.id, 7);
    EXPECT_EQ(cd.state, Cooldown::kRunning);
    EXPECT_EQ(cd.startTime, 5000);
    EXPECT_EQ(cd.duration, 1000);
    EXPECT_FLOAT_EQ(cd.progress, 0.0f);

    cd.update(400);
    cd.update(400);
    EXPECT_EQ(cd.state, Cooldown::kRunning);
    EXPECT_EQ(cd.remaining, 200);
    // Two updates of 400 out of 1000 leave 200, and 800 / 1000 gives progress 0.8.
    EXPECT_FLOAT_EQ(cd.progress, 0.8f);

    cd.update(200);  // elapsed reaches the remaining time: finished
    EXPECT_EQ(cd.state, Cooldown::kFinished);
    EXPECT_FLOAT_EQ(cd.progress, 1.0f);
    EXPECT_EQ(cd.remaining, 0);

    cd.update(16);
    EXPECT_EQ(cd.state, Cooldown::kReady);
    cd.update(16);
    EXPECT_EQ(cd.state, Cooldown::kReady);
    EXPECT_FLOAT_EQ(cd.progress, 1.0f);
}

TEST(Cooldown, ZeroDurationAndABackwardClockStayFinite) {
    Cooldown zero;
    // With a duration of 0 there is nothing to divide by, so progress has to come out as 1 and not
    // as 0 / 0.
    zero.start(1, 0, 0);
    zero.update(-5);  // a clock that went back counts as no time
    EXPECT_EQ(zero.state, Cooldown::kFinished);
    EXPECT_FLOAT_EQ(zero.progress, 1.0f);

    Cooldown cd;
    cd.start(2, 500, 0);
    cd.update(-100);
    EXPECT_EQ(cd.remaining, 500);
    EXPECT_FLOAT_EQ(cd.progress, 0.0f);
}

TEST(CooldownManager, MakesCooldownsOnFirstUseAndUpdatesThemAll) {
    zib::CooldownManager mgr;
    EXPECT_EQ(mgr.getCooldown(10), nullptr);

    mgr.reset(10);  // an id never started is created ready
    ASSERT_NE(mgr.getCooldown(10), nullptr);
    EXPECT_EQ(mgr.getCooldown(10)->id, 10);
    EXPECT_EQ(mgr.getCooldown(10)->state, Cooldown::kReady);

    mgr.start(20, 300, 100);
    mgr.start(30, 1000, 100);
    // The 300 uses up id 20 exactly and leaves id 30 with 1000 - 300 = 700. The start time of 100
    // plays no part in the countdown.
    mgr.update(300);
    EXPECT_EQ(mgr.getCooldown(20)->state, Cooldown::kFinished);
    EXPECT_EQ(mgr.getCooldown(30)->remaining, 700);
    EXPECT_EQ(mgr.getCooldown(10)->state, Cooldown::kReady);

    mgr.start(20, 300, 400);  // a restart runs again from the full time
    EXPECT_EQ(mgr.getCooldown(20)->state, Cooldown::kRunning);
    EXPECT_EQ(mgr.getCooldown(20)->remaining, 300);

    mgr.resetAll();
    for (int id : {10, 20, 30}) {
        EXPECT_EQ(mgr.getCooldown(id)->state, Cooldown::kReady) << id;
        EXPECT_EQ(mgr.getCooldown(id)->remaining, 0) << id;
    }
}

}  // namespace
