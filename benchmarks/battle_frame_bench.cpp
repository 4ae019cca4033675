// One battle frame of the world's units: each unit's states, physics and
// platform contact on a stage of many platforms, units walking back and
// forth across boxes and falling between them. No displays: this measures
// the units' own work.
//
// The stress frame: the battle scene of level 1001 on the demo's forest map
// with its hero attacking, N bandits of the demo content and 200 fire waves
// in flight (refilled as they end); one engine frame, which is the world's
// update and the scene's visit.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_application.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/base/autorelease.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"
#include "unit/base_controller.h"
#include "unit/joystick.h"
#include "unit/mob.h"
#include "unit/player.h"
#include "unit/projectile.h"
#include "unit/state.h"
#include "unit/state_manager.h"
#include "unit/unit.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/map.h"
#include "world/plat_form.h"

namespace {

class Walker : public zib::Unit {
public:
    explicit Walker(int id) : Unit(MOB, id) {
        setCamp(CAMP_MOB);
        setPhysics(std::make_unique<zib::UnitPhysics>(this));
    }
    void update(float dt) override {
        getStateManager()->update(dt);
        Unit::update(dt);
        zib::UnitPhysics* p = getPhysics();
        p->refresh(dt);
        // Turn at the ends of the stage.
        if (p->x < 100) p->keyMinusX = !(p->keyPlusX = true);
        if (p->x > 5900) p->keyPlusX = !(p->keyMinusX = true);
    }
};

void BM_BattleFrame(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    const int platforms = static_cast<int>(state.range(1));
    eng_testing::HeadlessApp app;
    zib::GameContext::initSchedulers();
    {
        zib::GameScene world(1001, nullptr);
        world.battleState = zib::GameScene::RUNNING;
        auto map = zib::Map::createFlat(6000.0f, 100.0f);
        for (int i = 0; i < platforms; ++i) {
            const float x = 100.0f + i * (5800.0f / platforms);
            map->addPlatform(
                std::make_unique<zib::PlatForm>(x, 100.0f + (i % 3) * 60.0f, 60.0f, 30.0f, 4));
        }
        world.setMap(std::move(map));
        for (int i = 0; i < units; ++i) {
            auto* u = new Walker(i + 1);
            u->changeController(new zib::BaseController());
            u->changeState(zib::STATE_RUN);
            u->setPos(100.0f + i * (5800.0f / units), 400.0f, 0.0f);
            u->getPhysics()->keyPlusX = true;
            u->enterScene(&world);
        }
        const float dt = 1.0f / 60.0f;
        for (auto _ : state) world.update(dt);
        state.counters["units"] = units;
        state.counters["platforms"] = platforms;
    }
    zib::GameContext::releaseSchedulers();
}
BENCHMARK(BM_BattleFrame)->Args({10, 20})->Args({40, 60})->Args({40, 200});

// One measured frame, kept out of line so that an instruction count (valgrind
// --tool=callgrind --toggle-collect='*stressStep*') takes only the frames.
// With whole set: the engine's frame (its scheduler, the visit, the
// headless back end's recording of the draw commands); else only what the
// world and the scene do: the scheduler's update (the battle frame, the
// skeletons' animation, the actions) and the visit, the commands dropped.
template <typename Refill>
[[gnu::noinline]] void stressStep(eng_testing::HeadlessApp& app, Refill& refill, bool whole) {
    refill();
    if (whole) {
        app.step(1);
        return;
    }
    eng::Engine& engine = app.engine();
    const double dt = engine.animationInterval();
    engine.scheduler().update(dt);
    engine.runningScene()->visit(engine.renderer(), eng::Affine::identity());
    engine.renderer().flush(nullptr);
    eng::AutoreleasePool::current().drain();
}

constexpr int kFireWave = 300;
constexpr int kInFlight = 200;
constexpr int kBandit = 1101;

void BM_StressFrame(benchmark::State& state) {
    const int mobs = static_cast<int>(state.range(0));
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    app.engine().files().setSearchPaths(GameApplication::searchPaths());
    app.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::FixedHeight);
    VisibleRect::init(false);
    zib::GameContext::initSchedulers();
    zib::ResourceManager& store = zib::ResourceManager::instance();
    store.loadPreLoadConfig();
    zib::PackageLoader::instance()->init();
    zib::PackageLoader::instance()->loadTempPackage(9);
    zib::PackageLoader::instance()->loadTempPackage(7);
    store.loadSkillData();
    store.loadActionData();
    store.loadAction2Skill();
    store.loadBuffData();
    store.loadMobData();
    store.loadProjctileData();
    store.loadLevelDescData();
    store.loadLevelData();
    zib::BattleScene* scene = zib::BattleScene::create(1001);
    app.engine().replaceScene(scene);
    zib::GameContext::curScene = scene;
    app.runUntil([&] {
        const zib::GameScene* w = scene->getGameScene();
        return scene->isReady() && w && w->heroUnit() && w->heroUnit()->onGround;
    });
    zib::GameScene* world = scene->getGameScene();
    auto* hero = dynamic_cast<zib::Player*>(world->heroUnit());
    // Out of their reach: the bandits stand and the hero swings on.
    for (int i = 0; i < mobs; ++i)
        world->genMob(kBandit, 600.0f + static_cast<float>(i % 60) * 15.0f, 64.0f, 0, "", -1);
    zib::Joystick::instance()->pressButton(zib::Joystick::ATTACK);
    auto refill = [&] {
        for (size_t n = world->getProjectiles().size(); n < kInFlight; ++n) {
            zib::Projectile* p = zib::ProjectileFactory::make(
                kFireWave, hero, hero->getPositionX() + static_cast<float>(n % 10) * 20.0f,
                hero->getPositionY() + 40.0f, 0.0f);
            if (!p) return;
            p->startCast(1, 1.0f, 1);
            p->enterScene(world);
        }
    };
    // Into the fight before measuring: the first frames, before the waves
    // reach the bandits, cost far less than the frames that follow.
    for (int i = 0; i < 30; ++i) {
        refill();
        app.step(1);
    }
    const bool whole = state.range(1) != 0;
    for (auto _ : state) stressStep(app, refill, whole);
    state.counters["mobs"] = static_cast<double>(world->getMobs().size());
    state.counters["projectiles"] = static_cast<double>(world->getProjectiles().size());
    zib::Joystick::instance()->clear();
    zib::GameContext::shutdown();
    store.autoReleaseSkeleton(true);
    store.autoReleaseAtlas(true);
}
// {mobs, whole frame}.
BENCHMARK(BM_StressFrame)
    ->Args({60, 0})
    ->Args({600, 0})
    ->Args({60, 1})
    ->Args({600, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
