#include <gtest/gtest.h>

#include <cstdio>

#include "engine/testing/headless_app.h"
#include "skeleton/animation_state.h"
#include "skeleton/support/fixture.h"

using namespace skel;

namespace {

constexpr float kFrame = 1.0f / 60;

std::shared_ptr<const SkeletonData> data() {
    static auto d = skel_test::fixtureJson(nullptr);
    return d;
}

// A skeleton with its state and a log of every state-level call, each
// tagged with the number of the update that delivered it.
struct Rig {
    Skeleton skeleton{data()};
    AnimationState state{skeleton};
    std::vector<std::string> calls;
    int frame = 0;

    Rig() {
        state.setStartListener([this](int t) { note("start %d", t); });
        state.setInterruptListener([this](int t) { note("interrupt %d", t); });
        state.setEndListener([this](int t) { note("end %d", t); });
        state.setCompleteListener([this](int t, int n) { note("complete %d %d", t, n); });
        state.setEventListener([this](int t, const Event& e) {
            note("event %d %s %d %g %s", t, e.name.c_str(), e.intValue, e.floatValue,
                 e.string ? e.string->c_str() : "(none)");
        });
    }

    template <typename... A>
    void note(const char* fmt, A... args) {
        char buf[200];
        std::snprintf(buf, sizeof buf, fmt, args...);
        calls.push_back("f" + std::to_string(frame) + " " + buf);
    }

    void step(int n = 1, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            state.update(dt);
        }
    }

    size_t count(const std::string& text) const {
        size_t n = 0;
        for (const auto& c : calls)
            if (c.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

TEST(AnimationState, RepeatedEntryCompletesEachPassThenEndsOnceAndLeaves) {
    Rig rig;
    auto entry = rig.state.setAnimation(0, "short", false, 3);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->passes(), 3);
    rig.step(200);
    // "short" lasts 0.5 s, 30 frames; its "sound" key sits at the very end.
    std::vector<std::string> want = {
        "f1 start 0",       "f30 event 0 sound 0 0 swing",
        "f30 complete 0 1", "f60 event 0 sound 0 0 swing",
        "f60 complete 0 2", "f90 event 0 sound 0 0 swing",
        "f90 complete 0 3", "f90 end 0",
    };
    EXPECT_EQ(rig.calls, want);
    EXPECT_EQ(rig.state.current(0), nullptr);
    EXPECT_FALSE(rig.state.hasEntries());
    EXPECT_TRUE(entry->hasEnded());
    // The last pose stays: the arm keeps the end rotation.
    EXPECT_NEAR(rig.skeleton.findBone("arm")->rotation, -30, 1e-4);
}

TEST(AnimationState, PassCountsFollowLoopRepeatAndEndless) {
    struct Row {
        bool loop;
        int repeat;
        bool endless;
        int completes;
        bool ends;
    } rows[] = {
        {false, 0, false, 1, true},  {true, 0, false, 10, false}, {false, 3, false, 3, true},
        {true, 3, false, 3, true},   {false, 0, true, 10, false}, {true, 2, true, 10, false},
        {false, -1, false, 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.loop << " " << row.repeat << " " << row.endless);
        Rig rig;
        rig.state.setAnimation(0, "short", row.loop, row.repeat, row.endless);
        rig.step(300);  // 5 s: ten passes of "short"
        EXPECT_EQ(rig.count("complete"), static_cast<size_t>(row.completes));
        EXPECT_EQ(rig.count(" end "), row.ends ? 1u : 0u);
        EXPECT_EQ(rig.state.hasEntries(), !row.ends);
    }
}

TEST(AnimationState, EventsArriveInTimeOrderWithTheirValuesBeforeCompletion) {
    Rig rig;
    rig.state.setAnimation(0, "a", false);
    rig.step(60);
    std::vector<std::string> want = {
        "f1 start 0",
        "f1 event 0 hit 3 0.5 spark",  // a key at time 0 fires on the first update
        "f15 event 0 attack_begin 0 0 ba",
        "f30 event 0 hit 7 1.5 boom",
        "f45 event 0 attack_begin 0 0 ba",
        "f60 event 0 attack_end 0 0 (none)",  // no text in key or default
        "f60 complete 0 1",
        "f60 end 0",
    };
    EXPECT_EQ(rig.calls, want);
}

TEST(AnimationState, KeysAcrossAPassEndFireOnceInOrder) {
    Rig rig;
    rig.state.setAnimation(0, "a", true);
    rig.step(4, 0.3f);  // 1.2 s: over the end of the first pass
    std::vector<std::string> want = {
        "f1 start 0",
        "f1 event 0 hit 3 0.5 spark",
        "f1 event 0 attack_begin 0 0 ba",
        "f2 event 0 hit 7 1.5 boom",
        "f3 event 0 attack_begin 0 0 ba",
        "f4 event 0 attack_end 0 0 (none)",
        "f4 complete 0 1",
        "f4 event 0 hit 3 0.5 spark",  // the new pass's key at time 0
    };
    EXPECT_EQ(rig.calls, want);
    // At 1/60 s frames the pass ends exactly on a frame: the time-0 key of
    // the next pass comes with the next update, still exactly once.
    Rig exact;
    exact.state.setAnimation(0, "a", true);
    exact.step(61);
    EXPECT_EQ(exact.count("hit 3"), 2u);
    EXPECT_EQ(exact.calls.back(), "f61 event 0 hit 3 0.5 spark");
    EXPECT_EQ(exact.count("attack_begin"), 2u);
}

TEST(AnimationState, ABoxMeasuredInAnEventCallbackSeesThatUpdatesPose) {
    Rig rig;
    Slot* slot = rig.skeleton.findSlot("bd");
    const auto* box = static_cast<const BoxAttachment*>(slot->attachment);
    std::vector<float> inCallback;
    float rotationInCallback = -1;
    rig.state.setEventListener([&](int, const Event& e) {
        if (e.name != "attack_begin" || !inCallback.empty()) return;
        inCallback = box->worldVertices(*slot);
        rotationInCallback = rig.skeleton.findBone("body")->worldRotation();
    });
    rig.state.setAnimation(0, "a", false);
    rig.step(15);  // the key at 0.25 s fires on this update
    ASSERT_FALSE(inCallback.empty());
    // "a" turns the body 90 degrees over 1 s: 22.5 at 0.25 s.
    EXPECT_NEAR(rotationInCallback, 22.5, 1e-3);
    std::vector<float> after = box->worldVertices(*slot);
    ASSERT_EQ(after.size(), inCallback.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_FLOAT_EQ(inCallback[i], after[i]);
}

TEST(AnimationState, RootDeltaOverOneLoopEqualsTheRootTranslation) {
    Rig rig;
    rig.state.lockRootMotion();
    rig.state.setAnimation(0, "a", true);
    rig.step(30);
    // The root stays animated.
    EXPECT_NEAR(rig.skeleton.rootBone()->x, 60, 1e-3);
    rig.step(30);
    EXPECT_TRUE(rig.state.rootMoved());
    RootDelta d = rig.state.readRootDelta();
    EXPECT_NEAR(d.x, 120, 1e-3);
    EXPECT_NEAR(d.y, 0, 1e-6);
    EXPECT_FALSE(rig.state.rootMoved()) << "reading clears moved";
    EXPECT_NEAR(rig.state.readRootDelta().x, 120, 1e-3) << "but keeps the delta";

    // Across a pass end the delta keeps counting: 0.9 s + 0.6 s = 1.5 s.
    rig.state.resetRootMotion();
    EXPECT_EQ(rig.state.readRootDelta().x, 0);
    rig.step(1, 0.9f);
    rig.step(1, 0.6f);
    EXPECT_NEAR(rig.state.readRootDelta().x, 180, 1e-3);

    rig.state.freeRootMotion();
    rig.step(30);
    EXPECT_FALSE(rig.state.rootMoved());
    EXPECT_EQ(rig.state.readRootDelta().x, 0);
}

TEST(AnimationState, TimeScaleZeroFreezesAndOthersMultiply) {
    struct Row {
        float stateScale, entryScale;
        int framesToComplete;  // 0: never within 120 frames
    } rows[] = {{0, 1, 0}, {1, 0, 0}, {2, 1, 15}, {1, 2, 15}, {0.5f, 1, 60}, {2, 0.5f, 30}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.stateScale << " x " << row.entryScale);
        Rig rig;
        rig.state.timeScale = row.stateScale;
        rig.state.setAnimation(0, "short", true)->timeScale = row.entryScale;
        rig.step(120);
        if (row.framesToComplete == 0) {
            EXPECT_EQ(rig.count("complete"), 0u);
            EXPECT_EQ(rig.count("event"), 0u);
            EXPECT_EQ(rig.state.current(0)->trackTime(), 0);
        } else {
            ASSERT_GE(rig.count("complete"), 1u);
            EXPECT_EQ(rig.count("f" + std::to_string(row.framesToComplete) + " complete 0 1"), 1u);
        }
    }
}

TEST(AnimationState, QueuedEntriesStartByTheDelayRules) {
    struct Row {
        const char* what;
        bool firstLoops;
        float delay;
        const char* startFrame;  // of the queued "a"
        const char* before;      // the call just before that start
    } rows[] = {
        {"after a finite entry's last pass", false, 0, "f30 start 0", "f30 end 0"},
        {"after an unlimited entry's current pass", true, 0, "f30 start 0", "f30 end 0"},
        {"a delay after the entry started", true, 0.2f, "f12 start 0", "f12 end 0"},
        {"a delay beyond a finite entry's end", false, 2, "f30 start 0", "f30 end 0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Rig rig;
        rig.state.setAnimation(0, "short", row.firstLoops);
        auto queued = rig.state.addAnimation(0, "a", false, row.delay);
        ASSERT_NE(queued, nullptr);
        rig.step(40);
        auto it = std::find(rig.calls.begin(), rig.calls.end(), row.startFrame);
        ASSERT_NE(it, rig.calls.end());
        ASSERT_NE(it, rig.calls.begin());
        EXPECT_EQ(*(it - 1), row.before);
        EXPECT_EQ(rig.state.current(0), queued);
        EXPECT_EQ(rig.count(" end "), 1u);
        // The unlimited entry was cut short: interrupt before its end.
        EXPECT_EQ(rig.count("interrupt"), row.firstLoops ? 1u : 0u);
    }
    // On an empty track a queued entry starts at the next update.
    Rig rig;
    rig.state.addAnimation(0, "a", false, 5);
    rig.step();
    EXPECT_EQ(rig.calls.front(), "f1 start 0");
    EXPECT_EQ(rig.state.current(0)->animationName(), "a");
}

TEST(AnimationState, ClearingAndReplacingEndEachEntryOnce) {
    Rig rig;
    auto first = rig.state.setAnimation(0, "a", true);
    rig.state.addAnimation(0, "b", false, 0);
    rig.state.setAnimation(1, "short", true);
    rig.step(5);
    rig.calls.clear();
    auto replaced = rig.state.setAnimation(0, "short", false);
    // Outside an update the calls come at once: the current entry is
    // interrupted and ends, the queued one ends without having started.
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"f5 end 0", "f5 interrupt 0", "f5 end 0"}));
    EXPECT_TRUE(first->hasEnded());
    rig.calls.clear();
    rig.state.clearTrack(0);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"f5 end 0"}));
    EXPECT_EQ(rig.state.current(0), nullptr);
    EXPECT_TRUE(rig.state.hasEntries()) << "track 1 still plays";
    rig.state.clearTracks();
    EXPECT_FALSE(rig.state.hasEntries());
    EXPECT_EQ(rig.count("end 1"), 1u);
    rig.calls.clear();
    rig.step(60);
    EXPECT_TRUE(rig.calls.empty()) << "nothing more from the ended entries";
    (void)replaced;
}

TEST(AnimationState, ListenersClearedOrReplacedInsideTheirOwnCallback) {
    Rig rig;
    int first = 0, second = 0, events = 0;
    auto entry = rig.state.setAnimation(0, "short", true);
    entry->setCompleteListener([&, e = entry.get()](int, int) {
        ++first;
        e->setCompleteListener([&](int, int) { ++second; });
    });
    rig.state.setEventListener([&](int, const Event&) {
        ++events;
        rig.state.setEventListener(nullptr);
    });
    rig.step(90);  // three passes
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(events, 1);
}

TEST(AnimationState, EntryReplacedInsideItsOwnCompleteGetsOneEnd) {
    Rig rig;
    int ends = 0;
    auto entry = rig.state.setAnimation(0, "short", false, 2);
    entry->setEndListener([&](int) { ++ends; });
    entry->setCompleteListener([&](int, int n) {
        if (n == 1) rig.state.setAnimation(0, "a", false);
    });
    rig.step(120);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(rig.count("complete 0 1"), 2u) << "one for short, one for a";
    EXPECT_EQ(rig.count("complete 0 2"), 0u);

    // Cleared inside the complete of its last pass: it already left, one end.
    Rig last;
    int lastEnds = 0;
    auto e2 = last.state.setAnimation(0, "short", false);
    e2->setEndListener([&](int) { ++lastEnds; });
    e2->setCompleteListener([&](int, int) { last.state.clearTracks(); });
    last.step(60);
    EXPECT_EQ(lastEnds, 1);

    // An endless entry cleared from its complete: its later calls of that
    // update are dropped and it ends once.
    Rig endless;
    auto e3 = endless.state.setAnimation(0, "a", false, 0, true);
    e3->setCompleteListener([&](int, int) { endless.state.clearTrack(0); });
    endless.step(1, 1.3f);  // over the pass end, into the next pass
    EXPECT_EQ(endless.count("complete"), 1u);
    EXPECT_EQ(endless.count(" end 0"), 1u) << testing::PrintToString(endless.calls);
    EXPECT_EQ(endless.calls.back(), "f1 end 0") << "the next pass's time-0 key was dropped";
}

TEST(AnimationState, StateDestroyedInsideACallbackIsSafe) {
    auto skeleton = std::make_unique<Skeleton>(data());
    auto state = std::make_unique<AnimationState>(*skeleton);
    int calls = 0;
    state->setEventListener([&](int, const Event&) {
        ++calls;
        state.reset();
    });
    state->setAnimation(0, "a", false);
    state->update(0.6f);  // three keys due; the first callback destroys the state
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(state, nullptr);
}

TEST(AnimationState, UnknownNamesLogOncePerNameAndLeaveTheTrack) {
    eng_testing::HeadlessApp app;
    Rig rig;
    auto a = rig.state.setAnimation(0, "a", true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.state.setAnimation(0, "missing", true), nullptr);
        EXPECT_EQ(rig.state.addAnimation(0, "missing", true, 0), nullptr);
        rig.step();
    }
    EXPECT_EQ(rig.state.setAnimation(0, "other", true), nullptr);
    EXPECT_EQ(rig.state.setAnimation(-1, "a", true), nullptr);
    EXPECT_EQ(app.logLines().size(), 3u);
    EXPECT_EQ(rig.state.current(0), a);
    EXPECT_EQ(rig.count(" end "), 0u);
}

TEST(AnimationState, MixingFadesInOverTheMixTimeAndDefaultsToAHardSwitch) {
    for (float mix : {0.0f, 0.5f}) {
        SCOPED_TRACE(mix);
        Rig rig;
        rig.state.setMix("short", "a", mix);
        rig.state.setAnimation(0, "short", true);
        rig.step(1, 0.1f);
        rig.state.setAnimation(0, "a", true);
        rig.step(1, 0.25f);
        // "a" turns the body to 22.5 degrees at 0.25 s; "short" leaves the
        // body alone, so half-way through the mix it is half-way there.
        float want = mix > 0 ? 11.25f : 22.5f;
        EXPECT_NEAR(rig.skeleton.findBone("body")->rotation, want, 1e-3);
        rig.step(1, 0.25f);
        EXPECT_NEAR(rig.skeleton.findBone("body")->rotation, 45, 1e-3) << "the mix is over";
        // Events across the switch: the incoming entry's fire once each at
        // their times, the outgoing one's no more.
        rig.step(1, 0.5f);
        EXPECT_EQ(rig.count("attack_begin"), 2u);
        EXPECT_EQ(rig.count("hit 3"), 1u);
        EXPECT_EQ(rig.count("hit 7"), 1u);
        EXPECT_EQ(rig.count("sound"), 0u) << "short never reached its end key";
    }
}

TEST(Animation, CurvesSteppedBezierAndLinear) {
    Curve linear;
    EXPECT_FLOAT_EQ(linear.apply(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Curve::stepped().apply(0.9f), 0);
    Curve ease = Curve::bezier(0.25f, 0, 0.75f, 1);
    EXPECT_NEAR(ease.apply(0.5f), 0.5f, 1e-6);
    for (float p : {0.1f, 0.2f, 0.33f}) {
        EXPECT_NEAR(ease.apply(p) + ease.apply(1 - p), 1, 1e-5) << p;
        EXPECT_LT(ease.apply(p), p) << "eases in";
    }
    Curve straight = Curve::bezier(1 / 3.f, 1 / 3.f, 2 / 3.f, 2 / 3.f);
    EXPECT_NEAR(straight.apply(0.37f), 0.37f, 1e-5);
    EXPECT_FLOAT_EQ(ease.apply(0), 0);
    EXPECT_FLOAT_EQ(ease.apply(1), 1);

    // "b" holds the body at 0 until 0.5 s (stepped), then eases to 90.
    Skeleton sk(data());
    const Animation& b = *data()->findAnimation("b");
    b.apply(sk, 0.45f, 1);
    EXPECT_FLOAT_EQ(sk.findBone("body")->rotation, 0);
    b.apply(sk, 0.75f, 1);
    EXPECT_NEAR(sk.findBone("body")->rotation, 67.5, 1e-3);
    b.apply(sk, 2.0f, 1);
    EXPECT_FLOAT_EQ(sk.findBone("body")->rotation, 90);
    // Attachment keys: "ba" shown from 0, nothing from 0.5 s.
    sk.setSkin("skin1");
    b.apply(sk, 0.1f, 1);
    EXPECT_NE(sk.findSlot("ba")->attachment, nullptr);
    b.apply(sk, 0.5f, 1);
    EXPECT_EQ(sk.findSlot("ba")->attachment, nullptr);
    // Draw order keys: "bd" in front from 0.2 s, the setup order from 0.6 s.
    b.apply(sk, 0.3f, 1);
    EXPECT_EQ(sk.drawOrder()[0]->data().name, "bd");
    b.apply(sk, 0.7f, 1);
    EXPECT_EQ(sk.drawOrder()[0]->data().name, "body");
}

TEST(AnimationState, AbsurdStepsNeitherHangNorOverflow) {
    Rig rig;
    auto entry = rig.state.setAnimation(0, "short", true);
    rig.state.update(1e9f);  // two billion passes of half a second
    EXPECT_GT(entry->completedPasses(), 1000);
    EXPECT_LE(rig.count("complete"), 2000u) << "skipped passes make no calls";
    rig.calls.clear();
    rig.state.update(INFINITY);
    rig.state.update(NAN);
    EXPECT_EQ(rig.count("complete"), 0u) << "a step that is no number plays nothing";
    auto finite = rig.state.setAnimation(0, "short", false, 5);
    rig.state.update(1e9f);
    EXPECT_EQ(finite->completedPasses(), 5);
    EXPECT_TRUE(finite->hasEnded());
}
