// The stage of a scene change: reading a chapter-1 map ("forest_a", 60 x 15
// tiles, every group) and staging it on the battle scene's planes, then
// taking it off again, which the player waits for behind the scene-change
// cover; and one battle frame of a staged map's portals and moving
// platforms with a hero standing among them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <fstream>
#include <sstream>

#include "app/game_application.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/files.h"
#include "engine/testing/headless_app.h"
#include "gui/light_layer.h"
#include "skeleton/json_reader.h"
#include "unit/base_controller.h"
#include "unit/unit.h"
#include "unit/unit_physics.h"
#include "world/game_scene.h"
#include "world/map.h"

namespace {

// The skeletons the stage makes, as the package loader would have them.
void loadStageSkeletons() {
    zib::ResourceManager& store = zib::ResourceManager::instance();
    for (const char* name : {"portal_gate", "portal_go", "plat_board", "plat_crush", "plat_vanish",
                             "deco_torch", "deco_grass"}) {
        // The store is a single shared instance, so a skeleton loaded by one benchmark, or by an
        // earlier call of the same one, is not parsed again.
        if (store.isSkelDataLoaded(name)) continue;
        std::ifstream in(std::string(ZIB_CONTENT_DIR) + "/spine/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        store.loadSkelData(name, skel::JsonReader::read(text.str(), nullptr), -1);
    }
}

// Plain pointers, with nothing released here; the benchmark adds all seven to its scene before the
// app takes a step.
struct Planes {
    eng::Node* far = eng::Node::create();
    eng::Node* mid1 = eng::Node::create();
    eng::Node* mid2 = eng::Node::create();
    eng::Node* battle = eng::Node::create();
    zib::LightLayer* light = zib::LightLayer::create();
    eng::Node* front = eng::Node::create();
    eng::Node* front2 = eng::Node::create();
};

void BM_ReadAndStageMap(benchmark::State& state) {
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    app.engine().files().setSearchPaths(GameApplication::searchPaths());
    loadStageSkeletons();
    eng::Scene* scene = eng::Scene::create();
    Planes p;
    // The cast is needed because a braced list in a range-for must have one element type, and
    // LightLayer* beside Node* would not deduce.
    for (eng::Node* n :
         {p.far, p.mid1, p.mid2, p.battle, static_cast<eng::Node*>(p.light), p.front, p.front2})
        scene->addChild(n);
    app.engine().replaceScene(scene);
    app.step();
    for (auto _ : state) {
        auto map = zib::Map::create("forest_a");
        map->addFarLayerToStage(p.far);
        map->addMidLayer1ToStage(p.mid1);
        map->addMidLayer2ToStage(p.mid2);
        map->addLayerToStage(p.battle);
        map->addLightLayerToStage(p.light);
        map->addFrontLayerToStage(p.front);
        map->addFront2LayerToStage(p.front2);
        // Guards the measurement: a map staged without its two decorations would give a time for
        // less work, so the run is reported as an error instead.
        if (map->getSpineObjects().size() != 2) state.SkipWithError("decorations missing");
        benchmark::DoNotOptimize(map->getPlatforms().size());
        // Dropping the map before the step, rather than at the end of the loop body, puts its
        // removal ahead of the frame, and both are timed.
        map.reset();
        app.step();
    }
}
BENCHMARK(BM_ReadAndStageMap)->Unit(benchmark::kMillisecond);

// A hero with physics but no behaviour of its own, enough to stand on the map.
class Stander : public zib::Unit {
public:
    explicit Stander(int id) : Unit(HERO, id) {
        setCamp(CAMP_HERO);
        setPhysics(std::make_unique<zib::UnitPhysics>(this));
    }
    void update(float dt) override {
        // The base update runs first, so the physics refresh works on the unit's state for this
        // frame.
        Unit::update(dt);
        getPhysics()->refresh(dt);
    }
};

void BM_StagedMapFrame(benchmark::State& state) {
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    app.engine().files().setSearchPaths(GameApplication::searchPaths());
    loadStageSkeletons();
    // The schedulers must outlive the world: it is made after this call, and the inner braces
    // destroy it before they are released.
    zib::GameContext::initSchedulers();
    {
        zib::GameScene world(1001, nullptr);
        world.battleState = zib::GameScene::RUNNING;
        world.changeMap("forest_a");
        auto* hero = new Stander(1);
        // Controller and position are set before the hero enters the scene, so the first update
        // already finds it in place.
        hero->changeController(new zib::BaseController());
        hero->setPos(1800.0f, 59.0f, 0.0f);
        hero->enterScene(&world);
        // A fixed step: each iteration advances the game by 1/60 s whatever it costs to compute,
        // so 60 iterations play one second of platform movement.
        const float dt = 1.0f / 60.0f;
        for (auto _ : state) world.update(dt);
    }
    zib::GameContext::releaseSchedulers();
}
BENCHMARK(BM_StagedMapFrame);

}  // namespace

BENCHMARK_MAIN();
