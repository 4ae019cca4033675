// The game node and slow motion under a headless director that steps the
// root scheduler, which steps the game scheduler at system priority.
#include "app/game_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_context.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"
#include "util/act_custom.h"
#include "util/slow_motion.h"

namespace {

using zib::GameContext;

// Game time an action has seen, read through its progress callback.
struct Clockwork {
    double duration = 1000;
    double seen = 0;
    ActCustom* make() {
        return ActCustom::create(static_cast<float>(duration),
                                 [this](float t) { seen = t * duration; });
    }
};

struct Battle {
    eng_testing::HeadlessApp app;
    eng::Scene* scene = nullptr;
    zib::GameNode* game = nullptr;
    eng::Node* plain = nullptr;

    Battle() {
        GameContext::initSchedulers();
        app.onTeardown([] { GameContext::releaseSchedulers(); });
        scene = eng::Scene::create();
        game = zib::GameNode::create();
        plain = eng::Node::create();
        scene->addChild(game);
        scene->addChild(plain);
        app.engine().replaceScene(scene);
        app.step();
    }
};

TEST(GameNode, RunsOnTheGameSchedulerAndHandsItToItsChildren) {
    Battle b;
    ASSERT_NE(GameContext::gameScheduler, nullptr);
    EXPECT_EQ(b.game->scheduler(), GameContext::gameScheduler);
    EXPECT_EQ(b.plain->scheduler(), GameContext::rootScheduler);

    // Every form of adding a child goes through the overrides.
    eng::Node* a = eng::Node::create();
    eng::Node* c = eng::Node::create();
    eng::Node* d = eng::Node::create();
    eng::Node* e = eng::Node::create();
    b.game->addChild(a);
    b.game->addChild(c, 2);
    b.game->addChild(d, 3, 44);
    b.game->addChild(e, 4, std::string("e"));
    for (eng::Node* n : {a, c, d, e}) EXPECT_EQ(n->scheduler(), GameContext::gameScheduler);

    // Only direct children: a grandchild added through an ordinary node keeps
    // the root.
    eng::Node* grand = eng::Node::create();
    a->addChild(grand);
    EXPECT_EQ(grand->scheduler(), GameContext::rootScheduler);

    // A child refused because it has a parent keeps its scheduler.
    b.game->addChild(grand);
    EXPECT_EQ(grand->scheduler(), GameContext::rootScheduler);
    EXPECT_EQ(b.app.teardown(), 0);
}

TEST(GameNode, PausingTheGameSchedulerFreezesItsChildrenWhileOrdinaryNodesRunOn) {
    Battle b;
    eng::Node* hero = eng::Node::create();
    eng::Node* hud = eng::Node::create();
    Clockwork heroAct, hudAct, earlyAct;
    int heroTicks = 0, hudTicks = 0;
    // An action started before the node joins the game node moves with it.
    eng::Node* late = eng::Node::create();
    late->runAction(earlyAct.make());
    b.game->addChild(hero);
    b.game->addChild(late);
    b.plain->addChild(hud);
    hero->runAction(heroAct.make());
    hud->runAction(hudAct.make());
    hero->schedule([&](float) { ++heroTicks; }, 0, "tick");
    hud->schedule([&](float) { ++hudTicks; }, 0, "tick");
    b.app.step(10);
    ASSERT_GT(heroAct.seen, 0);
    ASSERT_GT(earlyAct.seen, 0);
    ASSERT_GT(heroTicks, 0);

    std::vector<eng::TargetId> paused = GameContext::gameScheduler->pauseAllTargets();
    const double heroAt = heroAct.seen, hudAt = hudAct.seen, earlyAt = earlyAct.seen;
    const int heroTicksAt = heroTicks, hudTicksAt = hudTicks;
    b.app.step(30);
    EXPECT_EQ(heroAct.seen, heroAt);
    EXPECT_EQ(earlyAct.seen, earlyAt);
    EXPECT_EQ(heroTicks, heroTicksAt);
    EXPECT_NEAR(hudAct.seen - hudAt, 0.5, 1e-4);
    EXPECT_EQ(hudTicks, hudTicksAt + 30);

    GameContext::gameScheduler->resumeTargets(paused);
    b.app.step(30);
    EXPECT_NEAR(heroAct.seen - heroAt, 0.5, 1e-4);
    EXPECT_EQ(heroTicks, heroTicksAt + 30);
    EXPECT_EQ(b.app.teardown(), 0);
}

TEST(GameNode, SlowMotionScalesTheGameForItsRealTimeThenReturnsToFullSpeed) {
    struct Case {
        int type;
        double scale;
    };
    const Case cases[] = {{0, 0.6}, {1, 0.4}, {2, 0.2}, {3, 0.1}};
    for (const Case& c : cases) {
        Battle b;
        zib::SlowMotion slow(GameContext::rootScheduler);
        Clockwork gameAct, plainAct;
        b.game->runAction(gameAct.make());
        b.plain->runAction(plainAct.make());
        b.app.step(2);  // the first step is at elapsed 0
        const double dt = b.app.engine().animationInterval();

        slow.start(c.type, 0.5f);
        std::vector<double> perFrame;
        for (int i = 0; i < 40; ++i) {
            double before = gameAct.seen;
            b.app.step();
            // As the battle world does: once per frame, with real time.
            slow.doUpdate(static_cast<float>(b.app.engine().deltaTime()));
            perFrame.push_back(gameAct.seen - before);
        }
        for (int i = 0; i < 30; ++i)
            EXPECT_NEAR(perFrame[i], dt * c.scale, 1e-6) << "type " << c.type << " frame " << i;
        for (int i = 30; i < 40; ++i)
            EXPECT_NEAR(perFrame[i], dt, 1e-6) << "type " << c.type << " frame " << i;
        // The root scale reaches everything, not only the battle, and the game
        // scheduler's own scale is left alone.
        EXPECT_NEAR(plainAct.seen, gameAct.seen, 1e-6);
        EXPECT_DOUBLE_EQ(GameContext::gameScheduler->timeScale(), 1.0);
        EXPECT_EQ(b.app.teardown(), 0);
    }
}

TEST(GameContext, StepsTheGameSchedulerOncePerFrameBeforeEveryOtherUpdate) {
    eng_testing::HeadlessApp app;
    app.onTeardown([] { GameContext::releaseSchedulers(); });
    GameContext::initSchedulers();
    eng::Scheduler* first = GameContext::gameScheduler;
    GameContext::initSchedulers();  // a second archive reuses it
    EXPECT_EQ(GameContext::gameScheduler, first);

    struct Recorder : eng::Node {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void update(float) override { log->push_back(name); }
    };
    std::vector<std::string> log;
    eng::Scene* scene = eng::Scene::create();
    auto* early = eng::createAuto<Recorder>();
    early->log = &log;
    early->name = "root";
    zib::GameNode* game = zib::GameNode::create();
    auto* inGame = eng::createAuto<Recorder>();
    inGame->log = &log;
    inGame->name = "game";
    scene->addChild(early);
    scene->addChild(game);
    game->addChild(inGame);
    early->scheduleUpdate(eng::Scheduler::kSystemPriority + 1);
    inGame->scheduleUpdate(0);
    app.engine().replaceScene(scene);
    app.step(4);
    log.clear();
    app.step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"game", "root", "game", "root", "game", "root"}));
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
