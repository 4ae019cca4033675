/*
 * Drives the slow-motion timer by hand with frames of 1/60 s and reads the time scale it sets on
 * the engine's scheduler. start picks a type and a duration, doUpdate counts the duration down and
 * puts the scale back to 1, and reset ends it at once. The tests cover the rules for overlapping
 * starts, where type, time and scale follow separate rules.
 */
#include "util/slow_motion.h"

#include <gtest/gtest.h>

#include "engine/testing/headless_app.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Fixture {
    eng_testing::HeadlessApp app;
    eng::Scheduler* scheduler = &app.engine().scheduler();
    // Declared after the scheduler pointer it is built from, and so destroyed before the app that
    // owns the scheduler.
    zib::SlowMotion slow{scheduler};

    void frames(int n) {
        // Calls the update directly with a fixed frame time, so the slowed scheduler cannot
        // stretch the countdown.
        for (int i = 0; i < n; ++i) slow.doUpdate(kFrame);
    }
    double scale() const { return scheduler->timeScale(); }
};

TEST(SlowMotion, ScaleByType) {
    struct Case {
        int type;
        float scale;
    };
    // Negative types leave the speed at 1, and the types tried above 3 get the same 0.2 as type 2.
    const Case cases[] = {{-5, 1.0f}, {-1, 1.0f}, {0, 0.6f}, {1, 0.4f},
                          {2, 0.2f},  {3, 0.1f},  {4, 0.2f}, {7, 0.2f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(zib::SlowMotion::getSlowMotionTimeScale(c.type), c.scale) << c.type;
}

TEST(SlowMotion, LastsItsDurationOfRealFrameTime) {
    Fixture f;
    f.slow.start(2, 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(f.scale()), 0.2f);
    f.frames(29);
    EXPECT_FLOAT_EQ(static_cast<float>(f.scale()), 0.2f);
    EXPECT_EQ(f.slow.activeType(), 2);
    f.frames(1);  // the 30th frame of 1/60 s uses up 0.5 s
    EXPECT_DOUBLE_EQ(f.scale(), 1.0);
    EXPECT_EQ(f.slow.activeType(), -1);

    f.scheduler->setTimeScale(0.5);  // while inactive the update keeps 1.0
    f.frames(1);
    EXPECT_DOUBLE_EQ(f.scale(), 1.0);
    EXPECT_EQ(f.app.teardown(), 0);
}

TEST(SlowMotion, AHigherTypeTakesOverAndTheSameOrLowerOneExtendsUpToTwoTenths) {
    Fixture f;
    f.slow.start(2, 0.5f);
    f.frames(6);  // 0.1 s later
    // The cap applies to the sum, so a second start can shorten the time left: here 0.4 drops to
    // 0.2.
    f.slow.start(2, 0.1f);
    EXPECT_NEAR(f.slow.remaining(), 0.2f, 1e-6);  // 0.4 + 0.1, capped at 0.2
    EXPECT_EQ(f.slow.activeType(), 2);

    f.slow.reset();
    f.slow.start(1, 0.3f);
    f.slow.start(3, 0.7f);  // higher: active with its own, uncapped duration
    EXPECT_EQ(f.slow.activeType(), 3);
    EXPECT_NEAR(f.slow.remaining(), 0.7f, 1e-6);
    EXPECT_FLOAT_EQ(static_cast<float>(f.scale()), 0.1f);

    f.slow.start(0, 0.1f);  // lower: type 3 stays, time capped, scale of type 0
    // The time is 0.7 + 0.1 = 0.8, capped at 0.2. The active type and the scale now come from
    // different starts.
    EXPECT_EQ(f.slow.activeType(), 3);
    EXPECT_NEAR(f.slow.remaining(), 0.2f, 1e-6);
    EXPECT_FLOAT_EQ(static_cast<float>(f.scale()), 0.6f);

    f.slow.start(-1, 5.0f);  // nothing
    EXPECT_NEAR(f.slow.remaining(), 0.2f, 1e-6);
    EXPECT_FLOAT_EQ(static_cast<float>(f.scale()), 0.6f);

    f.slow.reset();
    f.slow.start(7, 0.1f);
    EXPECT_FLOAT_EQ(static_cast<float>(f.scale()), 0.2f);
    EXPECT_EQ(f.app.teardown(), 0);
}

TEST(SlowMotion, ANegativeDurationHoldsUntilReset) {
    Fixture f;
    f.slow.start(4, -1.0f);
    f.frames(600);
    EXPECT_EQ(f.slow.activeType(), 4);
    EXPECT_FLOAT_EQ(static_cast<float>(f.scale()), 0.2f);
    // A short one meanwhile neither ends the hold nor outlives it.
    f.slow.start(1, 0.1f);
    // Sixty frames are a full second, well past the 0.1 s of the short start.
    f.frames(60);
    EXPECT_EQ(f.slow.activeType(), 4);
    f.slow.reset();
    EXPECT_EQ(f.slow.activeType(), -1);
    EXPECT_FLOAT_EQ(static_cast<float>(f.scale()), 1.0f);
    // The next timed one counts down again.
    f.slow.start(2, 0.5f);
    f.frames(30);
    EXPECT_EQ(f.slow.activeType(), -1);
}

}  // namespace
