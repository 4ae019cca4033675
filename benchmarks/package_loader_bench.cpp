// The battle preload of the demo's largest level (the one whose preload
// queues the most items), from the start of the load to its finish, with
// frames run back to back: skeletons from packages on the main thread
// against the multi-thread path (pictures on the engine's texture worker,
// skeletons parsed on workers), side by side. Each iteration starts from a
// fresh engine, store and loader, made outside the timing.
//
// Counters: frames (frames the load took), items (queue items handled),
// most_items_per_frame (the most queue items one frame handled; the loader
// promises 1), skeletons (skeletons the store holds at the end),
// longest_frame_us (the longest single frame over all iterations: what the
// loading view's animation feels).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/game_options.h"
#include "data/level_data.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/testing/headless_app.h"

namespace {

using zib::PackageLoader;
using zib::ResourceManager;

const std::vector<std::string> kSearchPaths = {
    "map",   "map/spine", "map/tile",     "ui",           "uicfg",     "config",
    "temp",  "player",    "effect",       "shader",       "mob",       "frame",
    "fonts", "sound",     "sound/common", "sound/effect", "sound/ui",  "reactor",
    "spine", "icon",      "particles",    "npc",          "projectile"};

const std::vector<std::string> kSkeletonNames = {
    "warriornew", "bandit",    "wolf",      "bandit_archer", "taotie",    "crate",
    "spikes",     "chest",     "arrow",     "baodian_fx",    "hit_slash", "slash_fx",
    "hit_bite",   "hit_arrow", "hit_heavy", "taotie_fx"};

struct Rig {
    Rig() : app({.content = ZIB_CONTENT_DIR, .backend = eng_testing::Backend::Null}) {
        eng::setLogLevel(eng::LogLevel::Error);
        app.engine().files().setSearchPaths(kSearchPaths);
        loader = PackageLoader::make(*store);
        loader->init();
        app.step();
        loader->setLoadingView(nullptr, [this] { finished = true; });
        store->loadPreLoadConfig();
        loader->loadTempPackage(9);
        loader->loadTempPackage(7);
        store->loadLevelDescData();
        store->loadBuffData();
        store->loadLevelData();
        store->loadMobData();
        store->loadReactorData();
        store->loadProjctileData();
        store->loadSkillData();
    }
    ~Rig() {
        loader->stop();
        loader = nullptr;
        store.reset();
        app.teardown();
    }

    // Queue items a battle load of the level starts with.
    size_t queued(int levelId) {
        loader->startRealLoad(PackageLoader::LOAD_BATTLE, levelId, 0);
        const zib::LoaderData* d = loader->data();
        const size_t n = d->skeletons.size() + d->mobSkeletons.size() + d->effectNames.size() +
                         d->reactorSkeletons.size() + d->soundEffects.size();
        loader->init();  // drop that load
        return n;
    }

    eng_testing::HeadlessApp app;
    std::unique_ptr<ResourceManager> store = std::make_unique<ResourceManager>();
    eng::RefPtr<PackageLoader> loader;
    bool finished = false;
};

int largestLevel() {
    static const int level = [] {
        Rig rig;
        int best = 0;
        size_t most = 0;
        for (int id : {1001, 1002, 1003}) {
            // A fresh loader each time, so the fixed assets count for all.
            rig.loader->stop();
            rig.loader = PackageLoader::make(*rig.store);
            rig.loader->init();
            if (const size_t n = rig.queued(id); n > most) {
                most = n;
                best = id;
            }
        }
        return best;
    }();
    return level;
}

void BM_BattlePreload(benchmark::State& state) {
    const bool multiThread = state.range(0) != 0;
    const int levelId = largestLevel();
    uint64_t frames = 0, items = 0;
    int mostPerFrame = 0, skeletons = 0;
    double longestFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The option is read when the loader starts (its workers with it).
        zib::option::multiThread = multiThread ? 1 : 0;
        auto rig = std::make_unique<Rig>();
        state.ResumeTiming();

        rig->loader->startRealLoad(PackageLoader::LOAD_BATTLE, levelId, 0);
        uint64_t before = rig->loader->itemsHandled();
        int runFrames = 0;
        // Frames back to back until the load ends; a worker the machine keeps
        // waiting only costs time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!rig->finished && std::chrono::steady_clock::now() < deadline) {
            const auto frameStart = std::chrono::steady_clock::now();
            rig->app.step();
            const double us = std::chrono::duration<double, std::micro>(
                                  std::chrono::steady_clock::now() - frameStart)
                                  .count();
            longestFrame = std::max(longestFrame, us);
            ++runFrames;
            const uint64_t now = rig->loader->itemsHandled();
            mostPerFrame = std::max(mostPerFrame, static_cast<int>(now - before));
            before = now;
        }

        state.PauseTiming();
        if (!rig->finished) {
            state.SkipWithError("the load did not finish");
            break;
        }
        frames = static_cast<uint64_t>(runFrames);
        items = rig->loader->itemsHandled();
        skeletons = 0;
        for (const std::string& name : kSkeletonNames)
            skeletons += rig->store->isSkelDataLoaded(name);
        rig.reset();
        zib::option::restoreDefaults();
        state.ResumeTiming();
    }
    state.SetLabel((multiThread ? "multi-thread, level " : "single-thread, level ") +
                   std::to_string(levelId));
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["items"] = static_cast<double>(items);
    state.counters["most_items_per_frame"] = mostPerFrame;
    state.counters["skeletons"] = skeletons;
    state.counters["longest_frame_us"] = longestFrame;
}

}  // namespace

BENCHMARK(BM_BattlePreload)->ArgName("multiThread")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
