// Actions: interval timing, instant actions in composites, overshoot carried
// by Sequence and the repeats, the eases' curves, clone and reverse, tags,
// and the stock node actions.
#include <gtest/gtest.h>

#include <cmath>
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

// The step used where a test names no other; durations below are often counted in these frames.
constexpr double kFrame = 1.0 / 60.0;

// Records every update(t) it gets, and its starts and stops.
class Recorder : public eng::IntervalAction {
public:
    // The log is borrowed and may be null, in which case only ts and the counters are kept. The
    // name is stored as a bare pointer, so it has to outlive the recorder; string literals do.
    static Recorder* create(double d, std::vector<std::string>* log = nullptr,
                            const char* name = "r") {
        auto* r = new Recorder();
        r->initWithDuration(d);
        r->log_ = log;
        r->name_ = name;
        return static_cast<Recorder*>(r->autorelease());
    }
    // A clone shares the log and the name but starts with empty ts and zero counters.
    Recorder* clone() const override { return create(duration_, log_, name_); }
    // The same as a clone: a recorder has no direction to turn round.
    Recorder* reverse() const override { return create(duration_, log_, name_); }
    void startWithTarget(eng::Ref* t) override {
        IntervalAction::startWithTarget(t);
        ++starts;
        note("start");
    }
    void stop() override {
        ++stops;
        note("stop");
        IntervalAction::stop();
    }
    // The exact value goes to ts for numeric checks. The log gets it rounded to four decimals, so
    // that whole runs can be compared as strings.
    void update(double t) override {
        ts.push_back(t);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4f", t);
        note(buf);
    }
    std::vector<double> ts;
    int starts = 0, stops = 0;

private:
    void note(const std::string& what) {
        if (log_) log_->push_back(std::string(name_) + " " + what);
    }
    std::vector<std::string>* log_ = nullptr;
    const char* name_ = "r";
};

// Runs until its own flag is set, whatever its duration.
class UntilFlag : public eng::IntervalAction {
public:
    static UntilFlag* create() {
        auto* a = new UntilFlag();
        a->initWithDuration(0.1);
        return static_cast<UntilFlag*>(a->autorelease());
    }
    UntilFlag* clone() const override { return create(); }
    // Replaces the test on elapsed time, so the 0.1 s duration has no say in when the action ends.
    bool isDone() const override { return flag; }
    bool flag = false;
};

class ActionTest : public ::testing::Test {
protected:
    // The scheduler's actions, the node and the pool each hold references, so all three let go
    // before the count is taken. The 1 added to live_ is sched_ itself, which lives until the
    // fixture is destroyed.
    void TearDown() override {
        sched_.clear();
        node_ = nullptr;
        pool_.reset();
        // Only the fixture's scheduler is left.
        EXPECT_EQ(eng::Ref::liveCount(), live_ + 1) << "leaked Ref objects";
    }
    // Runs the action on the node; `frames` steps of dt.
    void run(eng::Action* a, int frames, double dt = kFrame) {
        // The false adds the action unpaused. With frames at 0 it is only added and started, which
        // lets a test make the first step itself.
        sched_.actionManager().addAction(a, node_.get(), false);
        step(frames, dt);
    }
    void step(int frames, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) sched_.update(dt);
    }
    size_t running() const { return sched_.actionManager().runningActionCount(node_.get()); }

    // Counted before the fixture's own objects are made.
    int64_t live_ = eng::Ref::liveCount();
    // Members are made in the order they are declared. The pool has to exist before node_, whose
    // create call autoreleases into it, and live_ has to be read before both.
    std::unique_ptr<eng::AutoreleaseScope> pool_ = std::make_unique<eng::AutoreleaseScope>();
    Scheduler sched_;
    RefPtr<eng::Node> node_ = eng::Node::create();
};

TEST_F(ActionTest, IntervalStepsStartAtZeroAndClampToOne) {
    struct Case {
        double duration;
        double dt;
        std::vector<double> ts;
    };
    // The expected values are elapsed time over duration, with elapsed at 0 in the first step. At
    // a step of 0.07 over 0.1 s that gives 0, then 0.7, and 0.14 is clamped to 1.
    const Case cases[] = {
        {0.05, kFrame, {0, 1.0 / 3, 2.0 / 3, 1}},
        {0, kFrame, {1}},  // a duration of 0 is done in its first step
        {0.1, 0.07, {0, 0.7, 1}},
    };
    for (const Case& c : cases) {
        Recorder* r = Recorder::create(c.duration);
        // The manager lets go of a finished action, so this reference is what keeps ts readable
        // after the run.
        RefPtr<Recorder> keep(r);
        // Ten steps are more than a case needs, so the size check also shows that no update comes
        // after the end.
        run(r, 10, c.dt);
        ASSERT_EQ(r->ts.size(), c.ts.size()) << "duration " << c.duration;
        for (size_t i = 0; i < c.ts.size(); ++i) EXPECT_NEAR(r->ts[i], c.ts[i], 1e-6);
        EXPECT_EQ(r->stops, 1);
        EXPECT_EQ(running(), 0u);
    }
}

TEST_F(ActionTest, SubclassIsDoneDecidesTheEnd) {
    RefPtr<UntilFlag> a(UntilFlag::create());
    run(a.get(), 30);  // far past its 0.1 s
    EXPECT_EQ(running(), 1u);
    a->flag = true;
    step(1);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, DelayUnderRootTimeScaleEndsThreeHundredFramesAfterItsFirstStep) {
    // At this scale a frame of 1/60 s counts as 1/300 s, so the delay of 1 s takes 300 frames of
    // advancing.
    sched_.setTimeScale(0.2);
    bool done = false;
    run(eng::Sequence::create(eng::DelayTime::create(1),
                              eng::CallFunc::create([&] { done = true; })),
        0);
    step(1);  // the first step, at elapsed 0
    // Elapsed is now 299/300 s, one frame short of the end.
    step(299);
    EXPECT_FALSE(done);
    step(1);
    EXPECT_TRUE(done);
}

TEST_F(ActionTest, ActionAddedDuringAPassFirstStepsInTheNext) {
    RefPtr<Recorder> late(Recorder::create(1));
    run(eng::CallFunc::create(
            [&] { sched_.actionManager().addAction(late.get(), node_.get(), false); }),
        1);
    // If the pass that added the action also stepped it, ts would hold the 0 already here and a
    // second value after the next step.
    EXPECT_TRUE(late->ts.empty());
    EXPECT_EQ(late->starts, 1);  // started when added
    step(1);
    EXPECT_EQ(late->ts, std::vector<double>{0});
}

TEST_F(ActionTest, SequenceRunsInstantsInItsFirstStepAndCarriesOvershoot) {
    std::vector<std::string> log;
    // The text pointer is captured by value because the callback runs long after this lambda has
    // returned; the log is captured by reference and outlives the actions.
    auto call = [&](const char* what) {
        return eng::CallFunc::create([&log, what] { log.push_back(what); });
    };
    run(eng::Sequence::create(call("a"), call("b"), call("c")), 1);
    // Three instants last no time together, so a single step runs them in order.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));

    log.clear();
    // The second recorder never sees t = 0: it starts within the step that ends the first, and its
    // first update is already 0.04 / 0.1 = 0.4.
    run(eng::Sequence::create(Recorder::create(0.1, &log, "one"), call("between"),
                              Recorder::create(0.1, &log, "two")),
        3, 0.07);
    // Step times 0, 0.07, 0.14: the third ends "one", fires the call and gives
    // "two" the 0.04 beyond.
    EXPECT_EQ(log, (std::vector<std::string>{"one start", "one 0.0000", "one 0.7000", "one 1.0000",
                                             "one stop", "between", "two start", "two 0.4000"}));
}

TEST_F(ActionTest, SpawnFinishesShorterMembersAndLastsForTheLongest) {
    RefPtr<Recorder> shortOne(Recorder::create(0.1)), longOne(Recorder::create(0.3));
    RefPtr<eng::Spawn> sp(eng::Spawn::create(shortOne.get(), longOne.get()));
    // The spawn lasts as long as its longest member.
    EXPECT_DOUBLE_EQ(sp->duration(), 0.3);
    run(sp.get(), 3, 0.1);  // elapsed 0, 0.1, 0.2
    // The shorter member has been finished and stopped once, while the spawn still runs for the
    // other.
    EXPECT_EQ(shortOne->stops, 1);
    EXPECT_EQ(longOne->stops, 0);
    EXPECT_NEAR(longOne->ts.back(), 2.0 / 3, 1e-9);
    step(1, 0.1);
    EXPECT_EQ(longOne->stops, 1);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, RepeatsCarryTheOvershootOfEachRound) {
    // 10 units per 0.1 s, stepped by 0.07 s: every position is on the line.
    run(eng::Repeat::create(eng::MoveBy::create(0.1, {10, 0}), 3), 1, 0.07);
    // The speed is 100 units per second. At k = 2 the elapsed 0.14 s gives 14 units, 10 from the
    // first round and 4 from the second; dropping the 0.04 s left over would show as a lag.
    for (int k = 1; k <= 4; ++k) {
        step(1, 0.07);
        EXPECT_NEAR(node_->position().x, 100 * 0.07 * k, 1e-3) << "step " << k;
    }
    step(1, 0.07);  // 0.35 > 0.3: clamped at the end
    EXPECT_NEAR(node_->position().x, 30, 1e-3);
    EXPECT_EQ(running(), 0u);

    // MoveBy is relative, so the 30 units left by the first part have to go before positions are
    // compared again.
    node_->setPosition({0, 0});
    run(eng::RepeatForever::create(eng::MoveBy::create(0.1, {10, 0})), 1, 0.07);
    step(10, 0.07);
    // The first step only starts the action at elapsed 0; the ten after it make 0.7 s, which is 70
    // units.
    EXPECT_NEAR(node_->position().x, 70, 1e-3);
    step(1, 0.45);  // a long frame covers four whole rounds and a half
    // Elapsed is 0.7 + 0.45 = 1.15 s, which is 115 units at the same speed.
    EXPECT_NEAR(node_->position().x, 115, 1e-3);
    EXPECT_EQ(running(), 1u);
}

TEST_F(ActionTest, RepeatOfInstantsRunsEveryRoundAtOnceAndForeverRunsOncePerStep) {
    int calls = 0;
    run(eng::Repeat::create(eng::CallFunc::create([&] { ++calls; }), 3), 1);
    EXPECT_EQ(calls, 3);
    calls = 0;
    run(eng::RepeatForever::create(eng::CallFunc::create([&] { ++calls; })), 5);
    // An instant uses up no time, so running rounds until the step's time is spent would never
    // end. One round per step is the rule instead.
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, EasesFollowTheirFormulas) {
    // make and f are plain function pointers, so the lambdas in the table cannot capture anything.
    struct Case {
        const char* name;
        eng::ActionEase* (*make)(eng::IntervalAction*);
        double (*f)(double);
    };
    const Case cases[] = {
        {"EaseIn 2",
         [](eng::IntervalAction* a) -> eng::ActionEase* { return eng::EaseIn::create(a, 2); },
         [](double t) { return t * t; }},
        {"EaseOut 2",
         [](eng::IntervalAction* a) -> eng::ActionEase* { return eng::EaseOut::create(a, 2); },
         [](double t) { return std::sqrt(t); }},
        {"ExponentialIn",
         [](eng::IntervalAction* a) -> eng::ActionEase* { return eng::ExponentialIn::create(a); },
         [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
        {"ExponentialOut",
         [](eng::IntervalAction* a) -> eng::ActionEase* { return eng::ExponentialOut::create(a); },
         [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
        {"ExponentialInOut",
         [](eng::IntervalAction* a) -> eng::ActionEase* {
             return eng::ExponentialInOut::create(a);
         },
         [](double t) {
             // The ends are set apart because the formula misses them: at t = 0 it gives 0.5 *
             // 2^-10, about 0.0005, and at t = 1 about 0.9995.
             if (t == 0 || t == 1) return t;
             return t < 0.5 ? 0.5 * std::pow(2, 10 * (2 * t - 1))
                            : 0.5 * (2 - std::pow(2, -10 * (2 * t - 1)));
         }},
        {"BackIn",
         [](eng::IntervalAction* a) -> eng::ActionEase* { return eng::BackIn::create(a); },
         [](double t) { return t * t * ((1.70158 + 1) * t - 1.70158); }},
        {"BackOut",
         [](eng::IntervalAction* a) -> eng::ActionEase* { return eng::BackOut::create(a); },
         [](double t) { return (t - 1) * (t - 1) * ((1.70158 + 1) * (t - 1) + 1.70158) + 1; }},
    };
    for (const Case& c : cases) {
        // The recorder is the inner action, so its ts hold the eased values that are passed on,
        // not the raw progress.
        RefPtr<Recorder> inner(Recorder::create(1));
        run(c.make(inner.get()), 6, 0.2);  // t = 0, 0.2, ..., 1
        ASSERT_EQ(inner->ts.size(), 6u) << c.name;
        for (int i = 0; i <= 5; ++i)
            EXPECT_NEAR(inner->ts[i], c.f(0.2 * i), 1e-9) << c.name << " t=" << 0.2 * i;
        EXPECT_NEAR(inner->ts.front(), 0, 1e-12) << c.name << " starts at 0";
        EXPECT_NEAR(inner->ts.back(), 1, 1e-12) << c.name << " ends at 1";
        EXPECT_EQ(inner->stops, 1) << c.name;
    }
    // The back eases overshoot: BackIn dips below 0, BackOut passes 1.
    EXPECT_LT(eng::BackIn::create(Recorder::create(1))->ease(0.2), 0);
    // By the formula above BackOut gives about 1.046 at 0.8, and BackIn mirrors it with about
    // -0.046 at 0.2.
    EXPECT_GT(eng::BackOut::create(Recorder::create(1))->ease(0.8), 1);
    // A rate of 0 is refused: create returns null and no action is made.
    EXPECT_EQ(eng::EaseIn::create(Recorder::create(1), 0), nullptr);
}

// An eased spawn of a scale and a move (the victory grade), or an eased
// sequence, must overshoot and settle exactly as the same ease over one move.
TEST_F(ActionTest, AnOvershootingEaseOverASequenceOrSpawnOvershootsAsOverOneAction) {
    using Ease = eng::ActionEase* (*)(eng::IntervalAction*);
    const Ease backOut = [](eng::IntervalAction* a) -> eng::ActionEase* {
        return eng::BackOut::create(a);
    };
    const Ease backIn = [](eng::IntervalAction* a) -> eng::ActionEase* {
        return eng::BackIn::create(a);
    };
    struct Case {
        const char* name;
        Ease ease;
        bool spawn;          // else a sequence of two moves and a call
        bool overshootsEnd;  // else dips below the start
    };
    const Case cases[] = {
        {"BackOut spawn", backOut, true, true},
        {"BackOut sequence", backOut, false, true},
        {"BackIn spawn", backIn, true, false},
        {"BackIn sequence", backIn, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One node gets the ease over a single move, the other the same ease over the composite;
        // they are compared frame by frame.
        RefPtr<eng::Node> single(eng::Node::create());
        RefPtr<eng::Node> composed(eng::Node::create());
        int calls = 0;
        // Both forms move 100 units in 0.5 s at a steady 200 units per second (40 in 0.2 s, then
        // 60 in 0.3 s), so before the ease they follow the same line as the single move.
        eng::IntervalAction* composite =
            c.spawn ? static_cast<eng::IntervalAction*>(eng::Spawn::create(
                          eng::MoveBy::create(0.5, {100, 0}), eng::ScaleTo::create(0.25, 2)))
                    : eng::Sequence::create(eng::MoveBy::create(0.2, {40, 0}),
                                            eng::MoveBy::create(0.3, {60, 0}),
                                            eng::CallFunc::create([&calls] { ++calls; }));
        sched_.actionManager().addAction(c.ease(eng::MoveBy::create(0.5, {100, 0})), single.get(),
                                         false);
        sched_.actionManager().addAction(c.ease(composite), composed.get(), false);
        float lowest = 0, highest = 0;
        // The 0.5 s take 31 steps, the first at elapsed 0, so 40 frames also cover the time after
        // the end.
        for (int frame = 0; frame < 40; ++frame) {
            step(1);
            const float x = composed->position().x;
            EXPECT_NEAR(x, single->position().x, 1e-3) << "frame " << frame;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
            // The call at the sequence's end waits for the real end.
            if (x != 100) {
                // BackOut crosses 100 on its way to the overshoot, well before it settles. A call
                // fired at that crossing would be caught here.
                EXPECT_EQ(calls, 0) << "frame " << frame;
            }
        }
        // Compared exactly, since the last update has to land on the end and not merely near it.
        EXPECT_EQ(composed->position().x, 100);
        if (c.overshootsEnd) {
            // This ease goes about a tenth beyond its end, to roughly 110, so 105 leaves room for
            // frames that miss the peak.
            EXPECT_GT(highest, 105);
        } else {
            EXPECT_LT(lowest, -5);
        }
        if (c.spawn) {
            // The scale lasts only half as long as the move, yet it too has to settle on its end
            // value after overshooting.
            EXPECT_FLOAT_EQ(composed->scaleX(), 2);
        } else {
            EXPECT_EQ(calls, 1);
        }
        EXPECT_EQ(sched_.actionManager().runningActionCount(composed.get()), 0u);
    }
}

TEST_F(ActionTest, CloneStartsFreshAndKeepsTheTag) {
    RefPtr<eng::Action> original(
        eng::Sequence::create(eng::MoveBy::create(0.1, {10, 0}), eng::DelayTime::create(0.1)));
    original->setTag(7);
    // The original is left part of the way through, so the copy is taken from a running action.
    run(original.get(), 3, 0.05);
    RefPtr<eng::Action> copy(original->clone());
    EXPECT_EQ(copy->tag(), 7);
    // The clone takes the tag and the durations but none of the running state, so it has no target
    // yet.
    EXPECT_EQ(copy->target(), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<eng::FiniteTimeAction*>(copy.get())->duration(), 0.2);
    node_->setPosition({0, 0});
    // The original has to stop first, or it would go on acting on the node while the copy is
    // measured.
    sched_.actionManager().stopAllActions(node_.get());
    run(copy.get(), 20, 0.05);
    // The full 10 units show that the copy ran from its beginning and did not resume where the
    // original stood.
    EXPECT_NEAR(node_->position().x, 10, 1e-4);
}

TEST_F(ActionTest, ReverseUndoesRelativeActionsAndAbsoluteOnesHaveNone) {
    // The start values differ from a node's usual ones, so a reverse that went back to defaults
    // instead of to the start would fail.
    node_->setPosition({5, 5});
    node_->setScale(2);
    node_->setRotation(30);
    RefPtr<eng::FiniteTimeAction> forward(
        eng::Spawn::create(eng::Sequence::create(eng::MoveBy::create(0.2, {10, -4}),
                                                 eng::JumpBy::create(0.2, {3, 0}, 20, 2)),
                           eng::ScaleBy::create(0.1, 1.5f, 0.5f), eng::RotateBy::create(0.3, 90)));
    // A reverse comes back null if a member has none; the members used here are relative, so one
    // exists.
    RefPtr<eng::FiniteTimeAction> back(forward->reverse());
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->duration(), forward->duration());
    // The spawn lasts 0.4 s, the length of its inner sequence, so there and back take 0.8 s. Sixty
    // steps of 0.05 s go well past that.
    run(eng::Sequence::create(forward.get(), back.get()), 60, 0.05);
    EXPECT_NEAR(node_->position().x, 5, 1e-3);
    EXPECT_NEAR(node_->position().y, 5, 1e-3);
    EXPECT_NEAR(node_->scaleX(), 2, 1e-5);
    EXPECT_NEAR(node_->scaleY(), 2, 1e-5);
    EXPECT_NEAR(node_->rotation(), 30, 1e-4);

    // An absolute target does not say where the node came from, so there is nothing to return to.
    // One such member is enough to make a whole sequence return null, as the next check shows.
    EXPECT_EQ(eng::MoveTo::create(1, {0, 0})->reverse(), nullptr);
    EXPECT_EQ(
        eng::Sequence::create(eng::MoveBy::create(1, {1, 1}), eng::FadeTo::create(1, 3))->reverse(),
        nullptr);
    // Fades and visibility instants reverse into their partner, so the type is checked and not
    // only that something came back.
    EXPECT_NE(dynamic_cast<eng::FadeOut*>(eng::FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<eng::Hide*>(eng::Show::create()->reverse()), nullptr);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    RefPtr<Recorder> a(Recorder::create(1)), b(Recorder::create(1)), c(Recorder::create(1));
    a->setTag(5566);
    b->setTag(100);
    c->setTag(100);
    auto& m = sched_.actionManager();
    for (auto* x : {a.get(), b.get(), c.get()}) m.addAction(x, node_.get(), false);
    EXPECT_EQ(running(), 3u);
    // Two actions carry this tag, and the one added first is found.
    EXPECT_EQ(m.getActionByTag(100, node_.get()), b.get());
    // Only the first match is stopped, so c still runs under the same tag.
    m.stopActionByTag(100, node_.get());
    EXPECT_EQ(b->stops, 1);
    EXPECT_EQ(m.getActionByTag(100, node_.get()), c.get());
    EXPECT_EQ(running(), 2u);
    m.stopAction(a.get());
    EXPECT_EQ(m.getActionByTag(5566, node_.get()), nullptr);
    m.addAction(c.get(), node_.get(), false);  // already running: refused
    EXPECT_EQ(running(), 1u);
    m.stopAllActions(node_.get());
    EXPECT_EQ(c->stops, 1);
    EXPECT_EQ(running(), 0u);
    // With its last action gone, the node is no longer a target of the scheduler.
    EXPECT_FALSE(sched_.hasTarget(node_.get()));
}

TEST_F(ActionTest, StoppingAllActionsInsideAStepIsSafe) {
    RefPtr<Recorder> other(Recorder::create(1));
    sched_.actionManager().addAction(other.get(), node_.get(), false);
    // The callback removes the very sequence that is calling it, along with an action that stands
    // earlier in the list. The sequence must stay alive until its own step has returned.
    run(eng::Sequence::create(
            eng::CallFunc::create([&] { sched_.actionManager().stopAllActions(node_.get()); }),
            eng::MoveBy::create(1, {100, 0})),
        3);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(other->stops, 1);
    EXPECT_EQ(node_->position().x, 0);  // the move never started
}

TEST_F(ActionTest, RemoveSelfAndCallFuncThatReleaseTheirNodeAreSafe) {
    RefPtr<eng::Node> parent(eng::Node::create());
    // Variant 0 uses the stock action, variant 1 a callback that removes the node by hand.
    for (int variant = 0; variant < 2; ++variant) {
        eng::Node* child = eng::Node::create();
        parent->addChild(child);
        // The callback captures the child as a bare pointer, so it adds no reference that would
        // keep the node alive and hide the case under test.
        eng::FiniteTimeAction* bye =
            variant == 0 ? static_cast<eng::FiniteTimeAction*>(eng::RemoveSelf::create())
                         : eng::CallFunc::create([child] { child->removeFromParent(); });
        // No engine runs in this fixture, so the child is given the scheduler by hand.
        child->setScheduler(&sched_);
        // Added straight to the manager, unpaused: the parent is not on a stage.
        sched_.actionManager().addAction(eng::Sequence::create(eng::DelayTime::create(0.05), bye,
                                                               eng::MoveBy::create(1, {1, 1})),
                                         child, false);
        // Only the parent and the manager hold it now.
        pool_.reset();
        // A new pool is needed at once: the next round and the update steps may autorelease into
        // it.
        pool_ = std::make_unique<eng::AutoreleaseScope>();
        // Counted after the drain, so a lower count later can only come from the steps.
        int64_t before = eng::Ref::liveCount();
        step(10);
        EXPECT_EQ(parent->childCount(), 0u);
        // The node has gone in the middle of its own sequence, and the move that follows in it
        // must not reach it.
        EXPECT_LT(eng::Ref::liveCount(), before) << "variant " << variant;
        EXPECT_EQ(sched_.actionManager().totalActionCount(), 0u);
    }
}

TEST_F(ActionTest, NodeActionsReachTheirEnds) {
    node_->setPosition({10, 10});
    node_->setOpacity(255);
    node_->setRotation(350);
    run(eng::Spawn::create(eng::MoveTo::create(0.5, {110, 60}), eng::FadeTo::create(0.5, 55),
                           eng::RotateTo::create(0.5, 20), eng::ScaleTo::create(0.5, 3, -1)),
        1);
    // The run above made one step at elapsed 0; fifteen more make 0.25 of the 0.5 s.
    step(15);  // half way
    EXPECT_NEAR(node_->position().x, 60, 1e-3);
    EXPECT_EQ(node_->opacity(), 155);
    EXPECT_NEAR(node_->rotation(), 365, 1e-3);  // the short way: through 360
    step(15);
    EXPECT_NEAR(node_->position().x, 110, 1e-3);
    EXPECT_NEAR(node_->position().y, 60, 1e-3);
    EXPECT_EQ(node_->opacity(), 55);
    // The turn goes from 350 up by 30 degrees, yet it ends on the 20 that was asked for and not on
    // 380.
    EXPECT_FLOAT_EQ(node_->rotation(), 20);
    EXPECT_FLOAT_EQ(node_->scaleX(), 3);
    EXPECT_FLOAT_EQ(node_->scaleY(), -1);

    // Two moves at once add up.
    node_->setPosition({0, 0});
    // Added without a step, so that both moves make their first step together. The 31 frames of
    // the next run are that one plus the 30 that fill 0.5 s.
    run(eng::MoveBy::create(0.5, {100, 0}), 0);
    run(eng::MoveBy::create(0.5, {0, 40}), 31);
    EXPECT_NEAR(node_->position().x, 100, 1e-3);
    EXPECT_NEAR(node_->position().y, 40, 1e-3);

    // A jump rises and lands where its delta says.
    node_->setPosition({0, 0});
    run(eng::JumpBy::create(1, {60, 0}, 50, 2), 16);  // a quarter: top of the first arc
    EXPECT_NEAR(node_->position().y, 50, 1e-2);
    // The 45 frames complete the 1 s after the 15 that advanced it to a quarter.
    step(45);
    EXPECT_NEAR(node_->position().x, 60, 1e-3);
    EXPECT_NEAR(node_->position().y, 0, 1e-3);
}

TEST_F(ActionTest, BlinkRestoresVisibilityAndInstantsApply) {
    node_->setVisible(true);
    std::vector<bool> seen;
    // Two blinks in 1 s make slices of 0.5 s. The seven samples fall at 0.125 to 0.875 s: 0.25
    // already counts as shown, and 0.5 opens the next slice hidden. Steps of 0.125 are exact in
    // binary, so these borders do not drift.
    run(eng::Blink::create(1, 2), 1, 0.125);
    for (int i = 0; i < 7; ++i) {
        step(1, 0.125);
        seen.push_back(node_->isVisible());
    }
    // Hidden in the first half of each 0.5 s slice.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, true, true}));
    step(1, 0.125);
    EXPECT_TRUE(node_->isVisible());

    // Stopped early, it restores too.
    run(eng::Blink::create(1, 5), 2, 0.05);
    // Five blinks in 1 s make slices of 0.2 s, and the elapsed 0.05 s lies in the hidden half of
    // the first.
    EXPECT_FALSE(node_->isVisible());
    sched_.actionManager().stopAllActions(node_.get());
    EXPECT_TRUE(node_->isVisible());

    run(eng::Sequence::create(eng::Hide::create(), eng::Place::create({7, 8})), 1);
    EXPECT_FALSE(node_->isVisible());
    EXPECT_EQ(node_->position(), (eng::Vec2{7, 8}));
    run(eng::Show::create(), 1);
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(ActionTest, NodeActionOnAPlainTargetDoesNothing) {
    // A counted object that is not a node, so a node action finds nothing on it to move.
    struct Plain : eng::Ref {};
    RefPtr<Plain> plain(static_cast<Plain*>((new Plain())->autorelease()));
    sched_.actionManager().addAction(eng::MoveBy::create(0.1, {1, 1}), plain.get(), false);
    step(10);
    // The action still ends after its 0.1 s and is removed, so the target does not stay
    // registered.
    EXPECT_FALSE(sched_.hasTarget(plain.get()));
}

}  // namespace
