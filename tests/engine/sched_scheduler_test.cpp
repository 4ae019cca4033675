// The scheduler's frame rules: order inside a step, when new entries first
// run, the timer rule, time scale, pause sets, nested schedulers, moving
// targets, and callbacks that remove or release their own target.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/autorelease.h"
#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/sched/actions.h"
#include "engine/sched/scheduler.h"

namespace {

using eng::RefPtr;
using eng::Scheduler;

constexpr double kFrame = 1.0 / 60.0;

// A plain target that counts its update calls.
class Probe : public eng::Ref {
public:
    static Probe* make() { return static_cast<Probe*>((new Probe())->autorelease()); }
    void update(float dt) {
        ++updates;
        lastDt = dt;
    }
    int updates = 0;
    float lastDt = 0;
};

// Leak check per test: every Ref made inside the test is gone at its end.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { live_ = eng::Ref::liveCount(); }
    void TearDown() override {
        pool_.reset();
        EXPECT_EQ(eng::Ref::liveCount(), live_) << "leaked Ref objects";
    }
    std::unique_ptr<eng::AutoreleaseScope> pool_ = std::make_unique<eng::AutoreleaseScope>();
    int64_t live_ = 0;
};

// Frames (1-based, counting update calls made after the schedule call) in
// which the timer fired, and the time each call was handed.
struct Fired {
    std::vector<int> frames;
    std::vector<float> handed;
};

Fired runTimer(double interval, unsigned repeat, double delay, double dt, int frames) {
    Scheduler s;
    RefPtr<Probe> target(Probe::make());
    Fired out;
    int frame = 0;
    s.schedule(
        [&](float elapsed) {
            out.frames.push_back(frame);
            out.handed.push_back(elapsed);
        },
        target.get(), interval, repeat, delay, false, "t");
    // The schedule call stands for the input step of frame 1.
    for (frame = 1; frame <= frames; ++frame) s.update(dt);
    return out;
}

TEST_F(SchedulerTest, TimerFiresAtMostOncePerFrameAndKeepsItsAveragePeriod) {
    struct Case {
        const char* what;
        double interval;
        double delay;
        double dt;
        int frames;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // Counting starts in the frame after the schedule; gaps 5, 4, 4, 4, 4.
        {"0.07 s at 60 fps", 0.07, 0, kFrame, 22, {6, 10, 14, 18, 22}},
        // Made in the input step of frame N = 1: N+12 and N+24.
        {"0.2 s at 60 fps", 0.2, 0, kFrame, 26, {13, 25}},
        {"0.01 s is once per frame", 0.01, 0, kFrame, 6, {2, 3, 4, 5, 6}},
        {"interval 0 is every frame", 0, 0, kFrame, 4, {2, 3, 4}},
        // 4 calls every 9 frames.
        {"0.05 s at 45 fps", 0.05, 0, 1.0 / 45.0, 19, {4, 6, 8, 10, 13, 15, 17, 19}},
        {"0.5 s delay, then every 0.07 s", 0.07, 0.5, kFrame, 40, {31, 36, 40}},
    };
    for (const Case& c : cases) {
        Fired f = runTimer(c.interval, Scheduler::kRepeatForever, c.delay, c.dt, c.frames);
        EXPECT_EQ(f.frames, c.expected) << c.what;
    }
}

TEST_F(SchedulerTest, SeventyMillisecondRepeatCallsFiveTimesInTwentyOneFrames) {
    Fired f = runTimer(0.07, Scheduler::kRepeatForever, 0, kFrame, 1 + 21);
    ASSERT_EQ(f.frames.size(), 5u);
    std::vector<int> gaps;
    int prev = 1;  // the frame it was scheduled in
    for (int fr : f.frames) {
        gaps.push_back(fr - prev);
        prev = fr;
    }
    EXPECT_EQ(gaps, (std::vector<int>{5, 4, 4, 4, 4}));
    // Each call is handed the time since the previous one.
    EXPECT_NEAR(f.handed[0], 5 * kFrame, 1e-6);
    for (size_t i = 1; i < f.handed.size(); ++i) EXPECT_NEAR(f.handed[i], 4 * kFrame, 1e-6);
}

TEST_F(SchedulerTest, LongFrameFiresOnceAndDropsTheWholeIntervalsItSkipped) {
    Scheduler s;
    RefPtr<Probe> target(Probe::make());
    std::vector<float> handed;
    s.schedule([&](float e) { handed.push_back(e); }, target.get(), 0.1, false, "t");
    s.update(kFrame);  // the frame it was scheduled in: no time counted
    s.update(0.35);    // 3.5 intervals: one call, 0.25 left, reduced to 0.05
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_NEAR(handed[0], 0.35, 1e-6);
    s.update(0.04);
    EXPECT_EQ(handed.size(), 1u);  // 0.09 of 0.1
    s.update(0.01);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_NEAR(handed[1], 0.05, 1e-6);
}

TEST_F(SchedulerTest, RepeatCountsTheCallsAfterTheFirst) {
    EXPECT_EQ(runTimer(0.1, 2, 0, 0.1, 10).frames, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(runTimer(0, 0, 0.25, 0.1, 10).frames, (std::vector<int>{4}));  // a one-shot

    Scheduler s;
    RefPtr<Probe> target(Probe::make());
    int calls = 0;
    s.scheduleOnce([&](float) { ++calls; }, target.get(), 0.1, false, "once");
    EXPECT_TRUE(s.isScheduled("once", target.get()));
    for (int i = 0; i < 5; ++i) s.update(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.isScheduled("once", target.get()));
    EXPECT_FALSE(s.hasTarget(target.get()));
}

TEST_F(SchedulerTest, TimerScheduledInsideAPassOfFrameNFiresAtNPlus12AndNPlus24) {
    Scheduler s;
    RefPtr<Probe> presser(Probe::make());
    int frame = 0;
    std::vector<int> fired;
    const int pressFrame = 5;
    // A per-frame handler (standing in for the input of the press) arms the
    // 0.2 s repeat during frame 5's pass.
    s.scheduleUpdate(presser.get(), 0, false, [&](float) {
        if (frame == pressFrame)
            s.schedule([&](float) { fired.push_back(frame); }, presser.get(), 0.2, false, "attack");
    });
    for (frame = 1; frame <= 40; ++frame) s.update(kFrame);
    ASSERT_GE(fired.size(), 2u);
    EXPECT_EQ(fired[0], pressFrame + 12);
    EXPECT_EQ(fired[1], pressFrame + 24);
}

TEST_F(SchedulerTest, EntriesMadeInAFrameFirstRunInTheNext) {
    Scheduler s;
    RefPtr<Probe> a(Probe::make()), b(Probe::make());
    int frame = 0;
    int bFirst = 0;
    // a's update registers b's in frame 2; b's first update is in frame 3.
    s.scheduleUpdate(a.get(), 0, false, [&](float) {
        if (frame == 2)
            s.scheduleUpdate(b.get(), -5, false, [&](float) {
                if (!bFirst) bFirst = frame;
            });
    });
    for (frame = 1; frame <= 4; ++frame) s.update(kFrame);
    EXPECT_EQ(bFirst, 3);

    // Registered outside a pass (the input step of frame 1): first run in frame 2.
    Scheduler s2;
    RefPtr<Probe> c(Probe::make());
    s2.scheduleUpdate(c.get(), 0, false);
    s2.update(kFrame);
    EXPECT_EQ(c->updates, 0);
    s2.update(kFrame);
    EXPECT_EQ(c->updates, 1);
}

TEST_F(SchedulerTest, OrderIsActionsThenUpdatesByPriorityThenTimersByTarget) {
    Scheduler s;
    std::vector<std::string> order;
    RefPtr<Probe> p[6];
    for (auto& x : p) x = Probe::make();
    auto upd = [&](const char* name) { return [&order, name](float) { order.push_back(name); }; };
    // Timers: target p[4] registered before p[5]; per target in schedule order.
    s.schedule(upd("timer p4 first"), p[4].get(), 0, false, "x");
    s.schedule(upd("timer p5"), p[5].get(), 0, false, "x");
    s.schedule(upd("timer p4 second"), p[4].get(), 0, false, "y");
    s.scheduleUpdate(p[0].get(), 5, false, upd("update 5"));
    s.scheduleUpdate(p[1].get(), 0, false, upd("update 0 first"));
    s.scheduleUpdate(p[2].get(), Scheduler::kSystemPriority, false, upd("update system"));
    s.scheduleUpdate(p[3].get(), 0, false, upd("update 0 second"));
    s.scheduleUpdate(p[5].get(), -3, false, upd("update -3"));
    s.actionManager().addAction(
        eng::RepeatForever::create(eng::CallFunc::create([&] { order.push_back("action"); })),
        p[4].get(), false);
    s.update(kFrame);  // the frame they were made in
    order.clear();
    s.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "update system", "update -3",
                                               "update 0 first", "update 0 second", "update 5",
                                               "timer p4 first", "timer p4 second", "timer p5"}));
}

TEST_F(SchedulerTest, ReschedulingARunningKeyOnlyChangesItsInterval) {
    Scheduler s;
    RefPtr<Probe> target(Probe::make());
    std::vector<std::string> calls;
    s.schedule([&](float) { calls.push_back("first"); }, target.get(), 0.1, false, "k");
    s.update(0.1);   // scheduled in this frame
    s.update(0.05);  // half way
    s.schedule([&](float) { calls.push_back("second"); }, target.get(), 0.2, false, "k");
    s.update(0.1);  // 0.15 of 0.2: elapsed was kept, not restarted
    EXPECT_TRUE(calls.empty());
    s.update(0.05);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(s.timerCount(), 1u);
}

TEST_F(SchedulerTest, UnscheduleAndRescheduleOfOneKeyInAPassLeavesOneLiveTimer) {
    Scheduler s;
    RefPtr<Probe> target(Probe::make());
    int oldCalls = 0, newCalls = 0;
    bool rearmed = false;
    s.schedule(
        [&](float) {
            ++oldCalls;
            if (rearmed) return;
            rearmed = true;
            s.unschedule("tick", target.get());
            EXPECT_FALSE(s.isScheduled("tick", target.get()));  // marked at once
            s.schedule([&](float) { ++newCalls; }, target.get(), 0, false, "tick");
            EXPECT_TRUE(s.isScheduled("tick", target.get()));
        },
        target.get(), 0, false, "tick");
    for (int i = 0; i < 5; ++i) s.update(kFrame);
    EXPECT_EQ(oldCalls, 1);
    EXPECT_EQ(newCalls, 3);  // made in frame 2, runs in frames 3, 4, 5
    EXPECT_EQ(s.timerCount(), 1u);
    EXPECT_TRUE(s.isScheduled("tick", target.get()));
}

TEST_F(SchedulerTest, CallbackCanUnscheduleLaterTimersOfTheSamePass) {
    Scheduler s;
    RefPtr<Probe> a(Probe::make()), b(Probe::make());
    int bCalls = 0;
    s.schedule([&](float) { s.unscheduleAll(b.get()); }, a.get(), 0, false, "a");
    s.schedule([&](float) { ++bCalls; }, b.get(), 0, false, "b");
    s.update(kFrame);
    s.update(kFrame);
    EXPECT_EQ(bCalls, 0);
    EXPECT_FALSE(s.hasTarget(b.get()));
}

TEST_F(SchedulerTest, TimeScaleMultipliesEveryDt) {
    Scheduler s;
    s.setTimeScale(0.5);
    RefPtr<Probe> target(Probe::make());
    s.scheduleUpdate(target.get(), 0, false);
    int frame = 0, firedAt = 0;
    s.scheduleOnce([&](float) { firedAt = frame; }, target.get(), 0.2, false, "k");
    for (frame = 1; frame <= 30; ++frame) s.update(kFrame);
    EXPECT_FLOAT_EQ(target->lastDt, static_cast<float>(kFrame * 0.5));
    EXPECT_EQ(firedAt, 1 + 24);  // twice the 12 frames
}

TEST_F(SchedulerTest, PausedTargetStopsCountingAndResumesWhereItWas) {
    Scheduler s;
    RefPtr<Probe> target(Probe::make());
    s.scheduleUpdate(target.get(), 0, false);
    int frame = 0, firedAt = 0;
    s.scheduleOnce([&](float) { firedAt = frame; }, target.get(), 0.2, false, "k");
    for (frame = 1; frame <= 6; ++frame) s.update(kFrame);  // 5 frames counted
    s.pauseTarget(target.get());
    EXPECT_TRUE(s.isTargetPaused(target.get()));
    for (; frame <= 50; ++frame) s.update(kFrame);
    EXPECT_EQ(target->updates, 5);
    EXPECT_EQ(firedAt, 0);
    s.resumeTarget(target.get());
    for (; frame <= 60; ++frame) s.update(kFrame);
    EXPECT_EQ(firedAt, 51 + 6);  // the 7 frames left
    // A later entry of a paused target joins its state.
    s.pauseTarget(target.get());
    s.schedule([](float) {}, target.get(), 0, false, "late");
    EXPECT_TRUE(s.isTargetPaused(target.get()));
}

TEST_F(SchedulerTest, PausingTwiceAndResumingTheSecondSetBringsEveryTargetBack) {
    Scheduler s;
    std::vector<RefPtr<Probe>> targets;
    for (int i = 0; i < 4; ++i) targets.emplace_back(Probe::make());
    s.scheduleUpdate(targets[0].get(), 0, false);
    s.scheduleUpdate(targets[1].get(), 10, false);
    s.schedule([](float) {}, targets[2].get(), 0, false, "only a timer");
    s.actionManager().addAction(eng::DelayTime::create(100), targets[3].get(), false);

    std::vector<eng::TargetId> first = s.pauseAllTargets();
    EXPECT_EQ(first.size(), 4u);
    std::vector<eng::TargetId> second = s.pauseAllTargets();  // the death, then the pause panel
    EXPECT_EQ(second, first) << "already-paused targets are returned too";
    s.resumeTargets(second);
    for (auto& t : targets) EXPECT_FALSE(s.isTargetPaused(t.get()));
}

TEST_F(SchedulerTest, PauseAllSparesUpdatesBelowTheMinimumPriorityAndAddedTargetsRun) {
    Scheduler s;
    RefPtr<Probe> system(Probe::make()), normal(Probe::make()), later(Probe::make());
    s.scheduleUpdate(system.get(), Scheduler::kSystemPriority, false);
    s.scheduleUpdate(normal.get(), 0, false);
    auto paused = s.pauseAllTargets(Scheduler::kSystemPriority + 1);
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0], normal->targetId());
    // Added while the scheduler is paused: it runs.
    s.scheduleUpdate(later.get(), 0, false);
    for (int i = 0; i < 3; ++i) s.update(kFrame);
    EXPECT_EQ(system->updates, 2);  // from the frame after it was made
    EXPECT_EQ(normal->updates, 0);
    EXPECT_EQ(later->updates, 2);
}

TEST_F(SchedulerTest, ResumeBySetSkipsTargetsGoneMeanwhileAndNodesOffTheStage) {
    Scheduler s;
    RefPtr<Probe> gone(Probe::make());
    RefPtr<eng::Node> offStage(eng::Node::create());  // never added: not running
    s.scheduleUpdate(gone.get(), 0, false);
    s.scheduleUpdate(offStage.get(), 0, false);
    auto set = s.pauseAllTargets();
    ASSERT_EQ(set.size(), 2u);
    s.unscheduleUpdate(gone.get());
    EXPECT_FALSE(s.hasTarget(gone.get()));
    s.resumeTargets(set);
    EXPECT_FALSE(s.isTargetPaused(gone.get()));  // unknown here: not paused, not re-created
    EXPECT_FALSE(s.hasTarget(gone.get()));
    EXPECT_TRUE(s.isTargetPaused(offStage.get()));
    s.clear();
}

TEST_F(SchedulerTest, APauseSetHoldsATargetThatLostAllItsEntriesUntilTheSetIsResumed) {
    Scheduler s, other;
    RefPtr<Probe> a(Probe::make()), b(Probe::make());
    s.scheduleUpdate(a.get(), 0, false);
    s.scheduleUpdate(b.get(), 0, false);
    s.pauseAllTargets();
    s.unscheduleUpdate(a.get());  // purged at once: nothing of it is left here
    EXPECT_FALSE(s.hasTarget(a.get()));
    EXPECT_TRUE(s.isTargetPaused(a.get()));
    s.scheduleUpdate(a.get(), 0, false);
    // Neither the new entry's flag nor a resumeTarget (a node entering the
    // stage) lifts a set's pause.
    s.resumeTarget(a.get());
    for (int i = 0; i < 3; ++i) s.update(kFrame);
    EXPECT_EQ(a->updates, 0);

    // Moved to another scheduler, the set stays behind: it runs there; moved
    // back while the set still holds, it is held again.
    s.moveTarget(b.get(), other);
    other.update(kFrame);
    EXPECT_EQ(b->updates, 1);
    EXPECT_FALSE(other.isTargetPaused(b.get()));
    other.moveTarget(b.get(), s);
    EXPECT_TRUE(s.isTargetPaused(b.get()));

    // A later set lists the targets an earlier one holds; resuming it frees all.
    s.unscheduleUpdate(a.get());
    auto second = s.pauseAllTargets();
    EXPECT_NE(std::find(second.begin(), second.end(), a->targetId()), second.end());
    s.resumeTargets(second);
    EXPECT_FALSE(s.isTargetPaused(a.get()));
    s.scheduleUpdate(a.get(), 0, false);
    for (int i = 0; i < 3; ++i) s.update(kFrame);
    EXPECT_EQ(a->updates, 2);
    EXPECT_GT(b->updates, 1);
    s.clear();
    other.clear();
}

TEST_F(SchedulerTest, TargetIdsAreNeverReused) {
    std::vector<eng::TargetId> ids;
    for (int i = 0; i < 100; ++i) {
        RefPtr<Probe> p(Probe::make());
        pool_.reset();  // destroy it before the next one takes its address
        pool_ = std::make_unique<eng::AutoreleaseScope>();
        ids.push_back(p->targetId());
        EXPECT_EQ(p->targetId(), ids.back());
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(SchedulerTest, SecondSchedulerPausedFreezesItsActionsAndTimersWhileTheRootRuns) {
    Scheduler root;
    RefPtr<Scheduler> game(Scheduler::create());
    root.scheduleUpdate(game.get(), Scheduler::kSystemPriority, false);
    RefPtr<eng::Node> inGame(eng::Node::create()), inRoot(eng::Node::create());
    int gameTicks = 0, rootTicks = 0;
    game->actionManager().addAction(eng::MoveBy::create(10, {100, 0}), inGame.get(), false);
    game->schedule([&](float) { ++gameTicks; }, inGame.get(), 0, false, "t");
    root.actionManager().addAction(eng::MoveBy::create(10, {100, 0}), inRoot.get(), false);
    root.schedule([&](float) { ++rootTicks; }, inRoot.get(), 0, false, "t");
    for (int i = 0; i < 10; ++i) root.update(0.1);
    // The game scheduler is first stepped in frame 2 (made in frame 1).
    EXPECT_NEAR(inGame->position().x, 8.0f, 1e-4);
    EXPECT_NEAR(inRoot->position().x, 9.0f, 1e-4);
    EXPECT_EQ(gameTicks, 9);

    root.pauseTarget(game.get());
    for (int i = 0; i < 10; ++i) root.update(0.1);
    EXPECT_NEAR(inGame->position().x, 8.0f, 1e-4);
    EXPECT_EQ(gameTicks, 9);
    EXPECT_NEAR(inRoot->position().x, 19.0f, 1e-4);
    EXPECT_EQ(rootTicks, 19);

    // The root's time scale reaches through the game scheduler, which adds its own.
    root.resumeTarget(game.get());
    root.setTimeScale(0.5);
    game->setTimeScale(0.4);
    root.update(0.1);
    EXPECT_NEAR(inGame->position().x, 8.0f + 0.2f, 1e-4);
    game->clear();
    root.clear();
}

TEST_F(SchedulerTest, MovingATargetKeepsItsStateAndNeverRunsTwiceInOneFrame) {
    // Both stepped by a root, as in a frame: a, then b.
    Scheduler a, b;
    Scheduler root;
    root.scheduleUpdate(&a, 0, false);
    root.scheduleUpdate(&b, 1, false);
    RefPtr<Probe> target(Probe::make());
    int frame = 0;
    std::vector<int> fired;
    a.schedule([&](float) { fired.push_back(frame); }, target.get(), 0.2, false, "t");
    a.scheduleUpdate(target.get(), 3, false);
    a.actionManager().addAction(eng::DelayTime::create(1), target.get(), false);
    // b steps after a in every frame; the move happens inside a's pass.
    bool moved = false;
    RefPtr<Probe> mover(Probe::make());
    a.schedule(
        [&](float) {
            if (frame == 7 && !moved) {
                moved = true;
                a.moveTarget(target.get(), b);
            }
        },
        mover.get(), 0, false, "mover");
    for (frame = 1; frame <= 30; ++frame) root.update(kFrame);
    EXPECT_EQ(fired, (std::vector<int>{13, 25}));
    EXPECT_EQ(target->updates, 29);  // once per frame from frame 2, in a then in b
    EXPECT_FALSE(a.hasTarget(target.get()));
    EXPECT_TRUE(b.isScheduled("t", target.get()));
    EXPECT_TRUE(b.isUpdateScheduled(target.get()));
    EXPECT_EQ(b.actionManager().runningActionCount(target.get()), 1u);
    auto* delay = static_cast<eng::DelayTime*>(
        b.actionManager().getActionByTag(eng::Action::kInvalidTag, target.get()));
    ASSERT_NE(delay, nullptr);
    EXPECT_NEAR(delay->elapsed(), 28 * kFrame,
                1e-6);  // stepped once per frame from frame 2 (first at 0)

    // The pause state moves with the target.
    b.pauseTarget(target.get());
    b.moveTarget(target.get(), a);
    EXPECT_TRUE(a.isTargetPaused(target.get()));
    a.clear();
}

TEST_F(SchedulerTest, SchedulerRetainsTargetsWhileTheyHaveEntries) {
    Scheduler s;
    Probe* raw = Probe::make();
    s.scheduleUpdate(raw, 0, false);
    EXPECT_EQ(raw->refCount(), 2);
    pool_.reset();  // drops the autoreleased reference
    pool_ = std::make_unique<eng::AutoreleaseScope>();
    EXPECT_EQ(raw->refCount(), 1);
    int64_t before = eng::Ref::liveCount();
    s.unscheduleUpdate(raw);  // outside a pass: released at once
    EXPECT_EQ(eng::Ref::liveCount(), before - 1);
}

TEST_F(SchedulerTest, TargetReleasingItselfInsideItsOwnCallbacksIsSafe) {
    Scheduler s;
    // Each holds the only reference to itself and lets go inside its callback.
    struct Self : eng::Ref {
        Scheduler* s = nullptr;
        int calls = 0;
        void update(float) {
            ++calls;
            s->unscheduleAll(this);
            release();
            // Still valid here: the scheduler holds it for the call.
            EXPECT_GE(refCount(), 1);
            ++calls;
        }
    };
    auto* viaUpdate = new Self();
    viaUpdate->s = &s;
    s.scheduleUpdate(viaUpdate, 0, false);

    auto* viaTimer = new Self();
    viaTimer->s = &s;
    s.schedule([viaTimer](float) { viaTimer->update(0); }, viaTimer, 0, false, "t");

    int64_t before = eng::Ref::liveCount();
    s.update(kFrame);
    s.update(kFrame);
    EXPECT_EQ(eng::Ref::liveCount(), before - 2);
    s.update(kFrame);  // nothing left to call
}

TEST_F(SchedulerTest, NodeRemovingAndReleasingItselfInItsTimerAndCallFuncIsSafe) {
    Scheduler s;
    RefPtr<eng::Node> parent(eng::Node::create());
    eng::Node* byTimer = eng::Node::create();
    eng::Node* byAction = eng::Node::create();
    for (eng::Node* n : {byTimer, byAction}) {
        n->setScheduler(&s);
        parent->addChild(n);  // the parent holds the only lasting reference
    }
    s.schedule([byTimer](float) { byTimer->removeFromParent(); }, byTimer, 0, false, "bye");
    s.actionManager().addAction(
        eng::Sequence::create(eng::CallFunc::create([byAction] { byAction->removeFromParent(); }),
                              eng::DelayTime::create(1)),
        byAction, false);
    pool_.reset();
    pool_ = std::make_unique<eng::AutoreleaseScope>();
    for (int i = 0; i < 3; ++i) s.update(kFrame);
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_EQ(s.timerCount(), 0u);
    EXPECT_EQ(s.actionManager().totalActionCount(), 0u);
}

TEST_F(SchedulerTest, ClearAllSchedulersBreaksNodeSchedulerCycles) {
    RefPtr<Scheduler> game(Scheduler::create());
    eng::Node* n = eng::Node::create();
    n->setScheduler(game.get());  // the node holds the scheduler...
    n->scheduleUpdate();          // ...which holds the node
    n->runAction(eng::DelayTime::create(5));
    game = nullptr;
    pool_.reset();
    pool_ = std::make_unique<eng::AutoreleaseScope>();
    EXPECT_GT(eng::Ref::liveCount(), live_);
    Scheduler::clearAllSchedulers();
}

}  // namespace
