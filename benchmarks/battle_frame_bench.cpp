// One battle frame of the world's units: each unit's states, physics and
// platform contact on a stage of many platforms, units walking back and
// forth across boxes and falling between them. No displays: this measures
// the units' own work.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_context.h"
#include "engine/testing/headless_app.h"
#include "unit/base_controller.h"
#include "unit/state.h"
#include "unit/state_manager.h"
#include "unit/unit.h"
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

}  // namespace

BENCHMARK_MAIN();
