// The drawing back end on the software rasteriser: one frame of the menu
// scene (the world map stand-in with its home bar), and what --shot adds to
// a frame (reading the picture back and encoding the PNG). For the record;
// there is no target.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/data_loading_scene.h"
#include "app/game_application.h"
#include "app/game_context.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/format/png.h"
#include "engine/gles/gles_backend.h"
#include "engine/java/bridge.h"
#include "engine/testing/headless_app.h"
#include "host/java/simulated_java_side.h"
#include "platform/platform_interface.h"

namespace {

// The game brought to the menu scene at 1280x720, drawing with the back end.
struct Menu {
    std::shared_ptr<eng::GlesBackend> backend;
    std::unique_ptr<eng_testing::HeadlessApp> app;

    bool open(benchmark::State& state) {
        std::string error;
        backend = eng::GlesBackend::create(&error);
        if (!backend) {
            state.SkipWithError(("no drawing back end: " + error).c_str());
            return false;
        }
        eng_testing::HeadlessOptions o;
        o.width = 1280;
        o.height = 720;
        o.content = ZIB_CONTENT_DIR;
        o.renderBackend = backend;
        app = std::make_unique<eng_testing::HeadlessApp>(o);
        app->onTeardown([] {
            zib::GameContext::shutdown();
            zib::PlatformInterface::forget();
        });
        app->engine().java().setJavaSide(std::make_shared<host::SimulatedJavaSide>());
        app->launch(createGameApplication());
        if (auto* l = dynamic_cast<zib::DataLoadingScene*>(app->engine().pendingScene()))
            l->waitForWorker();
        auto in = [&](const char* name) {
            eng::Scene* s = app->runningScene();
            return s && s->name() == name && !app->engine().isTransitionRunning() &&
                   !app->engine().pendingScene();
        };
        if (!app->runUntil([&] { return in("WelcomeScene"); }, 1200)) return false;
        app->tap(400, 240);
        app->step(10);
        app->tap(200, 240);
        if (!app->runUntil([&] { return in("MenuScene"); }, 1200)) return false;
        app->step(40);
        return true;
    }
};

void BM_MenuFrame(benchmark::State& state) {
    Menu menu;
    if (!menu.open(state)) return;
    for (auto _ : state) {
        menu.app->step();
        // The frame is only done once its pixels are: wait for them.
        benchmark::DoNotOptimize(menu.backend->readScreen());
    }
    state.SetLabel(menu.backend->rendererName());
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

void BM_ShotOfOneFrame(benchmark::State& state) {
    Menu menu;
    if (!menu.open(state)) return;
    for (auto _ : state) {
        menu.app->step();
        eng::Image img = menu.backend->readScreen();
        auto png = eng::png::encode({img.width(), img.height(), img.rgba()});
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_ShotOfOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
