// The harness itself: launching, background callbacks, find, leak check,
// running until idle, the call logs and the draw-list helpers.
#include "engine/testing/headless_app.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_player.h"
#include "engine/java/bridge.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http_client.h"
#include "engine/nodes/label.h"
#include "engine/sched/actions.h"
#include "engine/ui/button.h"

namespace {

// Appends one word per callback to a string owned by the test, so the order of calls can be
// compared as one text. Only the pointer is kept, so the string has to outlive the app; the test
// declares it first for that reason, as locals are destroyed in reverse order.
class CountingApp : public eng::Application {
public:
    explicit CountingApp(std::string* log) : log_(log) {}
    void initGLContextAttrs() override { *log_ += "attrs "; }
    // Builds scene, Root, GrpCenter, a node without a name, then BtnOk. The unnamed level makes a
    // path look-up prove that it searches deeper than direct children.
    bool launch() override {
        *log_ += "launch ";
        auto* s = eng::Scene::create();
        auto* root = eng::Node::create();
        root->setName("Root");
        auto* grp = eng::Node::create();
        grp->setName("GrpCenter");
        auto* deep = eng::Node::create();
        auto* btn = eng::ColorLayer::create();
        btn->setName("BtnOk");
        deep->addChild(btn);
        grp->addChild(deep);
        root->addChild(grp);
        s->addChild(root);
        eng::Engine::get().replaceScene(s);
        return true;
    }
    void enterBackground() override { *log_ += "background "; }
    void enterForeground() override { *log_ += "foreground "; }

private:
    std::string* log_;
};

TEST(HeadlessApp, LaunchesFindsByPathAndCallsTheApplication) {
    std::string log;
    eng_testing::HeadlessApp app;
    ASSERT_TRUE(app.launch(std::make_unique<CountingApp>(&log)));
    app.step();
    // Names are searched below each step, not only among direct children.
    EXPECT_NE(app.find<eng::ColorLayer>("Root/GrpCenter/BtnOk"), nullptr);
    // Skips both GrpCenter and the unnamed node. The steps of a path still have to run downwards,
    // which the reversed path two lines on shows by finding nothing.
    EXPECT_NE(app.find("Root/BtnOk"), nullptr);
    EXPECT_EQ(app.find<eng::Scene>("Root/GrpCenter/BtnOk"), nullptr);  // wrong type
    EXPECT_EQ(app.find("GrpCenter/Root"), nullptr);
    app.background();
    app.foreground();
    EXPECT_EQ(log, "attrs launch background foreground ");
    // The callbacks only: stopping the animation is the application's job.
    EXPECT_TRUE(app.engine().isAnimating());
    EXPECT_EQ(app.teardown(), 0);
}

TEST(HeadlessApp, TeardownReportsLeakedObjects) {
    eng_testing::HeadlessApp app;
    eng::Node* leaked = eng::Node::create();
    // This extra reference outlives the frame's autorelease, so the node is still alive when
    // teardown counts. The release after teardown balances it and frees the node.
    leaked->retain();
    app.step();
    // The node, and the scheduler it holds on to.
    EXPECT_GE(app.teardown(), 1);
    leaked->release();
}

TEST(HeadlessApp, RunsUntilIdleOverTimersActionsHttpAndQueuedTasksButNotEndlessWork) {
    eng_testing::HeadlessApp app;
    eng::Scene* scene = eng::Scene::create();
    app.engine().replaceScene(scene);
    app.step();
    // An empty text means nothing is waiting. Checking it before any work is added shows that the
    // scene alone does not count as pending.
    EXPECT_EQ(app.pendingWork(), "");
    EXPECT_TRUE(app.runUntilIdle());

    eng::Node* n = eng::Node::create();
    scene->addChild(n);
    bool fired = false, replied = false, queued = false;
    // This timer and the 0.2 second move below are the "2 timers or actions" expected in the
    // pending text. The repeating timer, the endless rotation and the per-frame update on the same
    // node are left out of that count.
    n->scheduleOnce([&](float) { fired = true; }, 0.5f, "once");
    n->runAction(eng::MoveBy::create(0.2, {10, 0}));
    // Work that never ends by itself does not keep the harness stepping.
    n->schedule([](float) {}, 0.1f, "forever");
    n->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 90)));
    n->scheduleUpdate();
    // The cast is unchecked, so it holds only while the headless app installs a FakeTransport. The
    // reply has to be registered before the request is sent.
    auto* fake = static_cast<eng::net::FakeTransport*>(app.engine().http().transport());
    fake->reply(eng::net::HttpMethod::Get, "/time", 200, "1", 40);
    eng::net::HttpRequest r;
    r.url = "http://127.0.0.1/time";
    r.completion = [&](eng::net::HttpResponse*) { replied = true; };
    app.engine().http().send(std::move(r));
    app.engine().mainQueue().post([&] { queued = true; });
    // Taken before any step, while the task, the request, the timer and the move are all still
    // waiting.
    const std::string pending = app.pendingWork();
    for (const char* what : {"queued task", "1 HTTP request", "2 timers or actions"})
        EXPECT_NE(pending.find(what), std::string::npos) << pending;

    const uint64_t start = app.engine().frameCount();
    EXPECT_TRUE(app.runUntilIdle());
    EXPECT_TRUE(fired && replied && queued);
    // The move ran to its full 10 units, so going idle did not cut the action short.
    EXPECT_EQ(n->position().x, 10);
    // The reply came last, 40 frames after the send; nothing was stepped after.
    EXPECT_LE(app.engine().frameCount() - start, 42u);

    // A source that never empties hits the cap, and the log says what is left.
    size_t jobs = 3;
    // The callback reads jobs by reference each time it is asked, so setting jobs to 0 further
    // down is enough to let the same app go idle.
    app.addPendingSource("loader jobs", [&] { return jobs; });
    EXPECT_FALSE(app.runUntilIdle(5));
    EXPECT_EQ(app.countLog("still pending after 5 frames: 3 loader jobs"), 1u);
    jobs = 0;
    EXPECT_TRUE(app.runUntilIdle(5));
    EXPECT_EQ(app.teardown(), 0);
}

TEST(HeadlessApp, EveryCallLogEntryCarriesTheFrameItWasMadeIn) {
    eng_testing::HeadlessApp app({.content = ZIB_FIXTURES_DIR});
    app.step(3);
    // The posted task runs inside the next step, so its entries should carry the current count
    // plus one. The number has to be taken before that step.
    const uint64_t frame = app.engine().frameCount() + 1;
    // Made during the next frame's queue step.
    app.engine().mainQueue().post([&] {
        eng::Engine& e = eng::Engine::get();
        e.audio().playEffect("missing.mp3", false, 1, 0, 1);
        e.java().findStatic("org/zib/Main", "vibrate", "(J)V");
        eng::net::HttpRequest r;
        r.url = "http://127.0.0.1/x";
        e.http().send(std::move(r));
        e.preferences().setInt("MusicOn", 1);
        e.preferences().flush();
    });
    app.step();
    // Holds a reference to the app's log rather than a copy, so the cases must not be used after
    // the app is gone. The first text is only a label for failure messages.
    struct Case {
        const char* log;
        const eng::CallLog& entries;
        const char* name;
    };
    const Case cases[] = {
        {"audio", app.audioLog(), "playEffect"}, {"java", app.javaLog(), "lookup"},
        {"http", app.httpLog(), "send"},         {"prefs", app.prefsLog(), "set"},
        {"prefs", app.prefsLog(), "flush"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.log) + " " + c.name);
        std::vector<eng::CallLogEntry> found;
        // Logs are filtered by entry name because one log can hold several kinds: setInt leaves a
        // "set" and flush a "flush" in the same preferences log.
        for (const auto& e : c.entries.entries())
            if (e.name == c.name) found.push_back(e);
        // Fatal, since the next line reads found[0] and must not run on an empty list.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].frame, frame);
    }
    EXPECT_EQ(app.teardown(), 0);
}

// A test that runs a second engine for a while must not lose the first one's
// scheduled work when the second goes.
TEST(HeadlessApp, ANestedEngineClearsOnlyItsOwnSchedulersAtItsEnd) {
    eng_testing::HeadlessApp outer;
    eng::RefPtr<eng::Scheduler> game(eng::Scheduler::create());
    // Chains the game scheduler under the outer engine's own, so each outer step drives it and,
    // through it, the node's timer.
    outer.engine().scheduler().scheduleUpdate(game.get(), eng::Scheduler::kSystemPriority, false);
    eng::Node* n = eng::Node::create();
    // Has to come before schedule, so that the "tick" timer lands in the game scheduler and not in
    // the engine's.
    n->setScheduler(game.get());
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0, "tick");
    outer.engine().runWithScene(eng::Scene::create());
    // The scene given to runWithScene is the running one only after a step, and the next line
    // needs runningScene to be set.
    outer.step();
    outer.engine().runningScene()->addChild(n);
    outer.step(2);
    // An interval of 0 fires once per frame, so two steps with the node in the scene give two
    // calls.
    ASSERT_EQ(calls, 2);
    {
        // While this block lasts a second engine exists. Its own two steps must not reach the
        // outer timer, and its end must make the outer engine current again.
        eng_testing::HeadlessApp inner;
        inner.step(2);
        EXPECT_EQ(inner.teardown(), 0);
    }
    EXPECT_EQ(eng::Engine::current(), &outer.engine());
    outer.step(2);
    // Two calls before the inner engine and two after it. A timer lost in between would leave the
    // count at 2.
    EXPECT_EQ(calls, 4);
    // The order matters: the scheduler is taken off the outer engine first, then the last
    // reference held here is dropped, so teardown finds nothing alive.
    outer.engine().scheduler().unscheduleUpdate(game.get());
    game = nullptr;
    EXPECT_EQ(outer.teardown(), 0);
}

TEST(HeadlessApp, TheDrawListTellsWhatANodeAndItsSubtreeDrewAndTheTextsShown) {
    eng_testing::HeadlessApp app;
    eng::Scene* scene = eng::Scene::create();
    auto* button = eng::ui::Button::create();
    button->setTitleText("OK");
    auto* badge = eng::Label::createWithSystemFont("NEW", "Arial", 12);
    button->addChild(badge);
    auto* other = eng::Label::createWithSystemFont("elsewhere", "Arial", 12);
    scene->addChild(button);
    scene->addChild(other);
    app.engine().replaceScene(scene);
    app.step();
    eng_testing::DrawList list = app.drawList();
    // In drawing order: the title sits above the button's children.
    EXPECT_EQ(list.texts(), (std::vector<std::string>{"NEW", "OK", "elsewhere"}));
    // A part of a shown text is enough: "else" is found within "elsewhere".
    EXPECT_TRUE(list.showsText("else"));
    EXPECT_FALSE(list.showsText("Cancel"));
    // The call of() gives what the node itself drew, while under(), used below, also takes in its
    // whole subtree.
    ASSERT_EQ(list.of(badge).size(), 1u);
    EXPECT_TRUE(list.of(button).empty()) << "its pictures are drawn by its renderers";
    // The title (a protected renderer) and the badge, not the other label.
    std::vector<std::string> under;
    for (const auto& c : list.under(button)) under.push_back(c.text);
    EXPECT_EQ(under, (std::vector<std::string>{"NEW", "OK"}));
    // Null matches nodes that use the default program, here the three that drew the three texts.
    EXPECT_EQ(list.nodesWithProgram(nullptr).size(), 3u);
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
