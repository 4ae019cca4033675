// Node-bound scheduling: per-node schedulers, pausing, and the stage rules.
#include <gtest/gtest.h>

#include "engine/base/autorelease.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "engine/sched/scheduler.h"
#include "engine/testing/headless_app.h"

namespace {

using eng::Node;
using eng::Scheduler;

class NodeSchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        app.engine().replaceScene(scene);
        app.step();
    }
    void TearDown() override { EXPECT_EQ(app.teardown(), 0); }
    eng_testing::HeadlessApp app;
    eng::Scene* scene = nullptr;
};

// A container in the manner of the game's battle node: every child, by
// either form of addChild, runs on the container's scheduler while it stays.
class GameNode : public Node {
public:
    using Node::addChild;
    static GameNode* create(Scheduler* s) {
        auto* n = eng::createAuto<GameNode>();
        if (n) n->game = s;
        return n;
    }
    void addChild(Node* child, int z, int tag) override {
        child->setSchedulerFromParent(game);
        Node::addChild(child, z, tag);
    }
    void addChild(Node* child, int z, const std::string& name) override {
        child->setSchedulerFromParent(game);
        Node::addChild(child, z, name);
    }
    Scheduler* game = nullptr;
};

// A scene in the manner of the battle scene: it runs on its own scheduler and
// hands it to every child.
class BattleLikeScene : public eng::Scene {
public:
    using Node::addChild;
    static BattleLikeScene* create(Scheduler* s) {
        auto* n = eng::createAuto<BattleLikeScene>();
        if (n) n->setScheduler(s);
        return n;
    }
    void addChild(Node* child, int z, int tag) override {
        child->setSchedulerFromParent(scheduler());
        Node::addChild(child, z, tag);
    }
    void addChild(Node* child, int z, const std::string& name) override {
        child->setSchedulerFromParent(scheduler());
        Node::addChild(child, z, name);
    }
};

// Counts its update calls.
class Ticker : public Node {
public:
    static Ticker* create() { return eng::createAuto<Ticker>(); }
    void update(float dt) override {
        total += dt;
        ++calls;
    }
    double total = 0;
    int calls = 0;
};

// A game scheduler stepped by the root at system priority, as the game's.
struct GameScheduler {
    explicit GameScheduler(eng_testing::HeadlessApp& app) : root(app.engine().scheduler()) {
        root.scheduleUpdate(game.get(), Scheduler::kSystemPriority, false);
    }
    ~GameScheduler() { root.unscheduleUpdate(game.get()); }
    Scheduler& root;
    eng::RefPtr<Scheduler> game{Scheduler::create()};
};

TEST_F(NodeSchedulingTest, PausingTheGameSchedulerFreezesItsNodesButNotTheRest) {
    auto& root = app.engine().scheduler();
    eng::RefPtr<Scheduler> game(Scheduler::create());
    root.scheduleUpdate(game.get(), Scheduler::kSystemPriority, false);

    GameNode* battle = GameNode::create(game.get());
    scene->addChild(battle);
    // The child starts its move and its timer before it is added, as a panel
    // does in its init.
    Node* unit = Node::create();
    int ticks = 0;
    unit->runAction(eng::MoveBy::create(10, {600, 0}));
    unit->schedule([&](float) { ++ticks; }, 0, "tick");
    battle->addChild(unit);
    EXPECT_EQ(unit->scheduler(), game.get());
    Node* ui = Node::create();
    ui->runAction(eng::MoveBy::create(10, {600, 0}));
    scene->addChild(ui);
    EXPECT_EQ(ui->scheduler(), &root);

    app.step(10);
    const float unitX = unit->position().x, uiX = ui->position().x;
    EXPECT_GT(unitX, 0);
    EXPECT_GT(ticks, 0);

    std::vector<eng::TargetId> paused = game->pauseAllTargets();
    const int ticksAtPause = ticks;
    app.step(10);
    EXPECT_FLOAT_EQ(unit->position().x, unitX);
    EXPECT_EQ(ticks, ticksAtPause);
    EXPECT_GT(ui->position().x, uiX);

    game->resumeTargets(paused);
    app.step();
    EXPECT_GT(unit->position().x, unitX);
    EXPECT_EQ(ticks, ticksAtPause + 1);
    // The container itself was added to an ordinary node and kept the root.
    EXPECT_EQ(battle->scheduler(), &root);
    root.unscheduleUpdate(game.get());
}

TEST_F(NodeSchedulingTest, ASchedulerIsNotInheritedByGrandchildren) {
    eng::RefPtr<Scheduler> game(Scheduler::create());
    GameNode* battle = GameNode::create(game.get());
    Node* child = Node::create();
    Node* grandchild = Node::create();
    child->addChild(grandchild);
    battle->addChild(child);
    EXPECT_EQ(child->scheduler(), game.get());
    EXPECT_EQ(grandchild->scheduler(), &app.engine().scheduler());
}

TEST_F(NodeSchedulingTest, OffStageNodesHoldTheirActionsAndTimersUntilTheyEnter) {
    Node* n = Node::create();
    n->retain();
    int calls = 0;
    n->runAction(eng::MoveBy::create(1, {60, 0}));
    n->schedule([&](float) { ++calls; }, 0, "t");
    app.step(5);
    EXPECT_EQ(n->position().x, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(n->runningActionCount(), 1u);

    scene->addChild(n);
    app.step(5);
    EXPECT_GT(n->position().x, 0);
    EXPECT_GT(calls, 0);

    // Leaving pauses (without cleanup); coming back resumes.
    n->removeFromParent(false);
    const float x = n->position().x;
    const int c = calls;
    app.step(5);
    EXPECT_EQ(n->position().x, x);
    EXPECT_EQ(calls, c);
    scene->addChild(n);
    app.step();
    EXPECT_GT(n->position().x, x);
    EXPECT_EQ(calls, c + 1);

    // Removal with cleanup clears them.
    n->removeFromParent();
    EXPECT_EQ(n->runningActionCount(), 0u);
    EXPECT_FALSE(n->isScheduled("t"));
    n->release();
}

TEST_F(NodeSchedulingTest, PauseAndResumeCoverUpdateTimersActionsAndListeners) {
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->scheduleUpdate();
    int timer = 0, heard = 0;
    t->schedule([&](float) { ++timer; }, 0, "t");
    t->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 60)));
    auto* l = eng::CustomListener::create("ev", [&](eng::EventCustom*) { ++heard; });
    app.engine().eventHub().addWithNodePriority(l, t);
    app.step(2);
    t->pause();
    const double total = t->total;
    const float rot = t->rotation();
    const int ticks = timer;
    app.step(3);
    app.engine().eventHub().dispatchCustom("ev");
    EXPECT_EQ(t->total, total);
    EXPECT_EQ(t->rotation(), rot);
    EXPECT_EQ(timer, ticks);
    EXPECT_EQ(heard, 0);
    // A timer scheduled while paused waits too.
    int late = 0;
    t->schedule([&](float) { ++late; }, 0, "late");
    app.step();
    EXPECT_EQ(late, 0);
    t->resume();
    app.step(2);
    app.engine().eventHub().dispatchCustom("ev");
    EXPECT_GT(t->total, total);
    EXPECT_GT(t->rotation(), rot);
    EXPECT_GT(late, 0);
    EXPECT_EQ(heard, 1);
}

TEST_F(NodeSchedulingTest, SetSchedulerMovesRunningStateAlong) {
    eng::RefPtr<Scheduler> other(Scheduler::create());
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->runAction(eng::MoveBy::create(1, {60, 0}));
    n->schedule([&](float) { ++calls; }, 0, "t");
    app.step(30);
    const float x = n->position().x;
    n->setScheduler(other.get());
    EXPECT_EQ(app.engine().scheduler().hasTarget(n), false);
    EXPECT_TRUE(n->isScheduled("t"));
    EXPECT_EQ(n->runningActionCount(), 1u);
    // The other scheduler is not stepped: the node stands still.
    app.step(5);
    EXPECT_EQ(n->position().x, x);
    other->update(1.0 / 60);
    other->update(1.0 / 60);
    EXPECT_GT(n->position().x, x);
    EXPECT_LT(n->position().x, 60);  // continued, not restarted
}

// A battle pause must hold whatever a paused node does to its own entries
// (a unit's selfUpdate, a re-armed timer) and wherever it is moved inside
// the battle.
TEST_F(NodeSchedulingTest, ABattlePauseHoldsThroughRearmedEntriesAndReparenting) {
    GameScheduler g(app);
    GameNode* battle = GameNode::create(g.game.get());
    GameNode* otherLayer = GameNode::create(g.game.get());
    scene->addChild(battle);
    scene->addChild(otherLayer);
    Ticker* rearmed = Ticker::create();
    Ticker* moved = Ticker::create();
    Ticker* sibling = Ticker::create();
    int timerCalls = 0;
    for (Ticker* t : {rearmed, moved, sibling}) {
        battle->addChild(t);
        t->scheduleUpdate();
    }
    moved->runAction(eng::MoveBy::create(10, {600, 0}));
    sibling->schedule([&](float) { ++timerCalls; }, 0, "tick");
    app.step(3);
    ASSERT_GT(rearmed->calls, 0);

    std::vector<eng::TargetId> paused = g.game->pauseAllTargets();
    // Its only entry removed and made again, at once and in a later frame.
    rearmed->unscheduleUpdate();
    rearmed->scheduleUpdate();
    sibling->unschedule("tick");
    app.step();
    sibling->schedule([&](float) { ++timerCalls; }, 0, "tick");
    // Re-parented into another layer of the battle, and out and back in.
    moved->retain();
    moved->removeFromParent(false);
    otherLayer->addChild(moved);
    moved->release();
    const int rearmedAt = rearmed->calls, movedAt = moved->calls, timerAt = timerCalls;
    const float xAt = moved->position().x;
    app.step(10);
    EXPECT_EQ(rearmed->calls, rearmedAt);
    EXPECT_EQ(moved->calls, movedAt);
    EXPECT_EQ(moved->position().x, xAt);
    EXPECT_EQ(timerCalls, timerAt);
    EXPECT_TRUE(g.game->isTargetPaused(moved));

    // A second pause (the pause panel over the hero's death) still holds
    // them all, and resuming with it brings every one back.
    paused = g.game->pauseAllTargets();
    app.step(2);
    EXPECT_EQ(rearmed->calls, rearmedAt);
    g.game->resumeTargets(paused);
    app.step(2);
    EXPECT_EQ(rearmed->calls, rearmedAt + 2);
    EXPECT_EQ(moved->calls, movedAt + 2);
    EXPECT_GT(moved->position().x, xAt);
    EXPECT_EQ(timerCalls, timerAt + 2);
}

// The shared overlays move from scene to scene: in a battle they run on the
// game scheduler, in the menu on the root again.
TEST_F(NodeSchedulingTest, AnOverlayMovedIntoAnotherSceneRunsOnThatScenesScheduler) {
    GameScheduler g(app);
    BattleLikeScene* battle = BattleLikeScene::create(g.game.get());
    app.engine().replaceScene(battle);
    app.step();
    Ticker* overlay = Ticker::create();
    overlay->retain();  // kept across scenes, as the game keeps its layers
    battle->addChild(overlay);
    overlay->scheduleUpdate();
    overlay->runAction(eng::MoveBy::create(10, {600, 0}));
    EXPECT_EQ(overlay->scheduler(), g.game.get());
    app.step(2);
    std::vector<eng::TargetId> paused = g.game->pauseAllTargets();

    // Moved into the next scene before it is put in place, as the game does.
    eng::Scene* menu = eng::Scene::create();
    overlay->removeFromParent(false);
    menu->addChild(overlay);
    app.engine().replaceScene(menu);
    app.step();
    EXPECT_EQ(overlay->scheduler(), &app.engine().scheduler());
    EXPECT_FALSE(g.game->hasTarget(overlay));
    const int calls = overlay->calls;
    const float x = overlay->position().x;
    app.step(3);
    EXPECT_EQ(overlay->calls, calls + 3);
    EXPECT_GT(overlay->position().x, x);

    // Back into a battle it follows the battle's pause again from there on.
    BattleLikeScene* next = BattleLikeScene::create(g.game.get());
    g.game->resumeTargets(paused);
    overlay->removeFromParent(false);
    next->addChild(overlay);
    app.engine().replaceScene(next);
    app.step();
    EXPECT_EQ(overlay->scheduler(), g.game.get());
    app.step();
    paused = g.game->pauseAllTargets();
    const int frozen = overlay->calls;
    app.step(3);
    EXPECT_EQ(overlay->calls, frozen);
    g.game->resumeTargets(paused);
    overlay->removeFromParent();
    overlay->release();
}

TEST_F(NodeSchedulingTest, AHandedSchedulerEndsWithItsParentAndAnOwnOneStays) {
    eng::RefPtr<Scheduler> game(Scheduler::create());
    eng::RefPtr<Scheduler> mine(Scheduler::create());
    Scheduler* root = &app.engine().scheduler();
    GameNode* battle = GameNode::create(game.get());
    Node* plain = Node::create();
    scene->addChild(battle);
    scene->addChild(plain);
    struct Case {
        const char* what;
        Scheduler* own;  // null: the default (root)
        Scheduler* afterMove;
    };
    const Case cases[] = {
        {"a node of its own", nullptr, root},
        {"a node that set its own scheduler", mine.get(), mine.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        if (c.own) n->setScheduler(c.own);
        n->schedule([](float) {}, 0, "t");
        battle->addChild(n);
        EXPECT_EQ(n->scheduler(), game.get());
        EXPECT_EQ(n->ownScheduler(), c.own ? c.own : root);
        n->retain();
        n->removeFromParent(false);
        // Off the stage it stays where it was until it is added again.
        EXPECT_EQ(n->scheduler(), game.get());
        plain->addChild(n);
        n->release();
        EXPECT_EQ(n->scheduler(), c.afterMove);
        EXPECT_TRUE(n->isScheduled("t")) << "its timer moved with it";
        EXPECT_FALSE(game->hasTarget(n));
        n->removeFromParent();
    }
    // A child left behind when its parent goes also ends its handed scheduler.
    Node* orphan = Node::create();
    orphan->retain();
    {
        eng::AutoreleaseScope pool;  // the parent goes with it; the child is detached
        GameNode::create(game.get())->addChild(orphan);
    }
    EXPECT_EQ(orphan->parent(), nullptr);
    plain->addChild(orphan);
    EXPECT_EQ(orphan->scheduler(), root);
    orphan->release();
}

TEST_F(NodeSchedulingTest, ANodeRemovingItselfFromItsOwnCallbacksIsSafe) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    bool timerRan = false;
    a->runAction(eng::Sequence::create(eng::DelayTime::create(0.05),
                                       eng::CallFunc::create([a] { a->removeFromParent(); })));
    b->scheduleOnce(
        [b, &timerRan](float) {
            timerRan = true;
            b->removeFromParent();
        },
        0.05f, "bye");
    app.step(10);
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(scene->childCount(), 0u);
}

}  // namespace
