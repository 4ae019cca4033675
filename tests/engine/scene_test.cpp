// Scene replacement, transitions and the order of one frame's steps.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/input/event_hub.h"
#include "engine/support/probe.h"
#include "engine/testing/headless_app.h"

namespace {

using probe::HookLog;
using probe::ProbeNode;
using probe::ProbeScene;

class SceneTest : public ::testing::Test {
protected:
    // Teardown runs here, while log still exists: the probes hold a pointer to it, and members are
    // destroyed in reverse order, log before app. A result other than 0 means counted objects were
    // left over.
    void TearDown() override { EXPECT_EQ(app.teardown(), 0); }
    eng::Engine& engine() { return app.engine(); }
    eng_testing::HeadlessApp app;
    HookLog log;
};

TEST_F(SceneTest, DirectReplacementGivesEnterThenTransitionFinishedAlsoToNodesAddedThen) {
    auto* s = ProbeScene::create("s", &log);
    // The loading view builds its content in its transition-finished call.
    s->afterEnterTransitionFinished = [this](ProbeScene* self) {
        auto* late = ProbeNode::create("late", &log);
        self->addChild(late);
    };
    engine().replaceScene(s);
    EXPECT_EQ(engine().runningScene(), nullptr);  // deferred to the next frame
    EXPECT_EQ(log.joined(), "");
    app.step();
    EXPECT_EQ(engine().runningScene(), s);
    // The late node joins a scene that is already running and has finished its transition, so it
    // gets both hooks at once, after the scene's own etf.
    EXPECT_EQ(log.joined(), "s:enter s:etf late:enter late:etf");
    auto* late = s->getChildByName("late");
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->isRunning());
    EXPECT_TRUE(late->isTransitionFinished());
}

TEST_F(SceneTest, OldSceneLeavesBeforeTheNewOneEnters) {
    auto* a = ProbeScene::create("a", &log);
    engine().replaceScene(a);
    app.step();
    // Drops a's own enter and etf, so that the log below holds the replacement alone.
    log.clear();
    auto* b = ProbeScene::create("b", &log);
    engine().replaceScene(b);
    app.step();
    // The old scene goes through ets, exit and cleanup completely before the new one sees its
    // first hook. Even without a transition it is told that one starts.
    EXPECT_EQ(log.joined(), "a:ets a:exit a:cleanup b:enter b:etf");
    EXPECT_EQ(engine().runningScene(), b);
}

TEST_F(SceneTest, TheLastReplacementOfAFrameWinsAndTheOtherGetsNoHooks) {
    auto* first = ProbeScene::create("first", &log);
    auto* second = ProbeScene::create("second", &log);
    // Without this reference the losing scene could be freed during the step, and the checks on it
    // below would read a dead object.
    first->retain();
    engine().replaceScene(first);
    engine().replaceScene(second);
    app.step();
    EXPECT_EQ(engine().runningScene(), second);
    EXPECT_EQ(log.joined(), "second:enter second:etf");
    // The loser was let go: only the test's own reference is left.
    EXPECT_EQ(first->refCount(), 1);
    EXPECT_FALSE(first->isRunning());
    first->release();
}

TEST_F(SceneTest, AScenePutInPlaceFromItsOwnCallbackWaitsForTheNextFrame) {
    auto* a = ProbeScene::create("a", &log);
    auto* b = ProbeScene::create("b", &log);
    // The test's own reference keeps b valid over both steps, whatever the pool does in between.
    b->retain();
    a->afterEnterTransitionFinished = [this, b](ProbeScene*) { engine().replaceScene(b); };
    engine().replaceScene(a);
    app.step();
    // The request came from inside the step that was putting a in place. It is not served there,
    // so a stays for the whole frame.
    EXPECT_EQ(engine().runningScene(), a);
    app.step();
    EXPECT_EQ(engine().runningScene(), b);
    EXPECT_EQ(log.joined(), "a:enter a:etf a:ets a:exit a:cleanup b:enter b:etf");
    b->release();
}

TEST_F(SceneTest, FadeRunsTheHooksInOrderAndShowsBothScenes) {
    auto* a = ProbeScene::create("a", &log);
    // Held so that isRunning can still be asked after the fade has let the old scene go.
    a->retain();
    auto* child = ProbeNode::create("child", &log);
    a->addChild(child);
    engine().replaceScene(a);
    app.step();
    log.clear();

    auto* b = ProbeScene::create("b", &log);
    auto* fade = eng::FadeTransition::create(0.1f, b);
    ASSERT_NE(fade, nullptr);
    engine().replaceScene(fade);
    app.step();
    // At its start: old ets, then new enter; the new scene answers at once.
    EXPECT_EQ(log.joined(), "a:ets child:ets b:enter");
    // During the fade the engine names the scene being entered, not the transition object that was
    // passed to replaceScene.
    EXPECT_EQ(engine().runningScene(), b);
    EXPECT_TRUE(engine().isTransitionRunning());
    EXPECT_TRUE(a->isRunning());
    log.clear();

    // 0.1 s at 1/60 s is 6 frames of advancing; the last one ends it.
    app.step(5);
    EXPECT_EQ(log.joined(), "");
    EXPECT_TRUE(engine().isTransitionRunning());
    app.step();
    // Exit passes through the whole old subtree before cleanup begins, and the new scene hears
    // that the transition finished only after both.
    EXPECT_EQ(log.joined(), "a:exit child:exit a:cleanup child:cleanup b:etf");
    EXPECT_FALSE(engine().isTransitionRunning());
    EXPECT_FALSE(a->isRunning());
    a->release();
}

TEST_F(SceneTest, FadeDrawsTheOldSceneThenTheNewBehindAColourQuad) {
    auto* a = eng::ColorLayer::create({255, 0, 0, 255});
    auto* sa = eng::Scene::create();
    sa->addChild(a);
    engine().replaceScene(sa);
    app.step();
    auto* sb = eng::Scene::create();
    auto* b = eng::ColorLayer::create({0, 0, 255, 255});
    sb->addChild(b);
    engine().replaceScene(eng::FadeTransition::create(0.1f, sb, {255, 255, 255}));
    // Each entry pairs the node drawn first, which tells the scene, with the alpha of the colour
    // quad drawn over it.
    std::vector<std::pair<const eng::Node*, int>> shown;
    // The start frame and five advancing frames show the fade.
    for (int i = 0; i < 6; ++i) {
        app.step();
        auto list = app.drawList();
        // One scene layer and the colour quad: the two scenes are never drawn in the same frame.
        ASSERT_EQ(list.size(), 2u);
        shown.emplace_back(list[0].node, list[1].color.a);
        EXPECT_EQ(list[1].color.rgb(), (eng::Color3B{255, 255, 255}));
    }
    EXPECT_EQ(shown[0].first, a);
    EXPECT_EQ(shown[0].second, 0);
    EXPECT_EQ(shown[5].first, b);
    // The old scene while the colour rises, then the new one while it falls.
    size_t turn = 0;
    while (turn < shown.size() && shown[turn].first == a) ++turn;
    // At least two frames of the old scene are needed for the rising alpha to be compared at all.
    ASSERT_GE(turn, 2u);
    for (size_t i = 1; i < turn; ++i) EXPECT_GT(shown[i].second, shown[i - 1].second);
    for (size_t i = turn; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, b);
        // The first frame of the new scene is left out, because the peak may lie on either side of
        // the switch and its alpha may be above or below the one before.
        if (i > turn) {
            EXPECT_LT(shown[i].second, shown[i - 1].second);
        }
    }
    // The peak can fall between two frames, so the larger alpha of the two around the switch only
    // has to come near full cover.
    EXPECT_GE(std::max(shown[turn - 1].second, shown[turn].second), 200);
    // After the end only the new scene draws.
    app.step();
    ASSERT_EQ(app.drawList().size(), 1u);
    EXPECT_EQ(app.drawList()[0].node, b);
}

TEST_F(SceneTest, HeldTouchIsCancelledBeforeTheOldSceneExits) {
    auto* a = ProbeScene::create("a", &log);
    auto* button = ProbeNode::create("button", &log);
    a->addChild(button);
    auto* l = eng::TouchListener::create();
    // Returning true claims the touch, so what follows for it comes to this listener.
    l->onBegan = [this](eng::Touch*, eng::Event*) {
        log.add("began");
        return true;
    };
    l->onCancelled = [this, button](eng::Touch*, eng::Event*) {
        // The running state is read at the moment of the call, which shows that the cancel reaches
        // a button still on the stage.
        log.add(std::string("cancelled running=") + (button->isRunning() ? "1" : "0"));
    };
    l->onEnded = [this](eng::Touch*, eng::Event*) { log.add("ended"); };
    engine().eventHub().addWithNodePriority(l, button);
    engine().replaceScene(a);
    app.step();
    app.touchBegin(1, 10, 10);
    app.step();
    log.clear();
    engine().replaceScene(ProbeScene::create("b", &log));
    app.touchEnd(1, 10, 10);  // too late: the claim ends with the scene
    app.step();
    EXPECT_EQ(log.joined(),
              "cancelled running=1 a:ets button:ets a:exit button:exit a:cleanup button:cleanup "
              "b:enter b:etf");
    // No claim may be left behind, or the touch would still count as active in the new scene.
    EXPECT_EQ(engine().eventHub().activeTouchCount(), 0u);
}

TEST_F(SceneTest, InputIsDroppedWhileATransitionRuns) {
    auto* a = eng::Scene::create();
    engine().replaceScene(a);
    app.step();
    int keys = 0;
    auto* l = eng::KeyListener::create();
    // The comparison adds 1 for Back and 0 for another key.
    l->onKeyReleased = [&](eng::Key k, eng::Event*) { keys += k == eng::Key::Back; };
    engine().eventHub().addWithFixedPriority(l, 1);
    engine().replaceScene(eng::FadeTransition::create(0.1f, eng::Scene::create()));
    app.step();
    app.keyRelease(eng::Key::Back);
    app.step();
    EXPECT_EQ(keys, 0);
    // Ten steps are more than the six that a 0.1 s fade needs, so it is over before the next key.
    app.step(10);
    app.keyRelease(eng::Key::Back);
    app.step();
    // One and not two: the release sent during the fade was discarded, not held back until its
    // end.
    EXPECT_EQ(keys, 1);
}

// A node that writes to the log when it is drawn and emits no render command, which makes the
// drawing step visible next to the hooks.
class DrawLogger : public eng::Node {
public:
    static DrawLogger* create(HookLog* log) {
        auto* n = eng::createAuto<DrawLogger>();
        // createAuto returns null when init fails, so the log is attached only to a live node.
        if (n) n->log = log;
        return n;
    }
    void draw(eng::Renderer&, const eng::Affine&) override { log->add("draw"); }
    HookLog* log = nullptr;
};

TEST_F(SceneTest, FrameStepsRunInOrder) {
    // Scene changes (1), input (2), queued tasks (3), the scheduler (4),
    // drawing (5).
    auto* s = ProbeScene::create("s", &log);
    s->addChild(DrawLogger::create(&log));
    s->afterEnter = [this](ProbeScene* self) {
        engine().scheduler().schedule([this](float) { log.add("timer"); }, self, 0, false, "t");
    };
    auto* l = eng::KeyListener::create();
    l->onKeyPressed = [this](eng::Key, eng::Event*) { log.add("input"); };
    engine().eventHub().addWithFixedPriority(l, -1);
    engine().replaceScene(s);
    app.step();
    // The timer was scheduled in this very frame, when the scene entered, and does not fire until
    // the next one.
    EXPECT_EQ(log.joined(), "s:enter s:etf draw");
    log.clear();
    app.keyPress(eng::Key::Menu);
    engine().mainQueue().post([this] { log.add("queue"); });
    app.step();
    EXPECT_EQ(log.joined(), "input queue timer draw");
    EXPECT_EQ(engine().frameCount(), 2u);
}

TEST_F(SceneTest, ScenesAreAsLargeAsTheVisibleArea) {
    eng_testing::HeadlessOptions o;
    o.width = 1280;
    o.height = 720;
    // A second app with its own window size runs beside the fixture's, so it needs its own
    // teardown check below.
    eng_testing::HeadlessApp big(o);
    big.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::FixedHeight);
    auto* s = eng::Scene::create();
    // The height is fixed at 480, so the scale is 720 / 480 = 1.5 and the visible width is 1280 /
    // 1.5 = 853.333.
    EXPECT_NEAR(s->contentSize().width, 853.333f, 1e-2);
    EXPECT_FLOAT_EQ(s->contentSize().height, 480);
    EXPECT_EQ(s->convertToWorldSpace({0, 0}), (eng::Vec2{0, 0}));
    // The scene is never put in place, so only the pool holds it, and the drain in this step frees
    // it.
    big.step();
    EXPECT_EQ(big.teardown(), 0);
}

}  // namespace
