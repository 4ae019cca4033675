// One frame of a large scene: a tree of 10,000 nodes with 2,000 running
// actions and 1,000 timers, stepped through Engine::mainLoop (update and
// visit). A second benchmark shows how the timer pass scales.
//
// Instructions per frame: the measured frames go through measuredFrame, so
//   valgrind --tool=callgrind --toggle-collect='*measuredFrame*' engine_frame_bench
//            --benchmark_filter='BM_EngineFrame$' --benchmark_min_time=0.05
// (one command line) counts only them; divide by the frames_all_runs counter
// of the last run it prints.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "engine/testing/headless_app.h"

namespace {

struct Tree {
    eng::Scene* scene = nullptr;
    std::vector<eng::Node*> nodes;
};

// 100 groups of 99 leaves under the scene: 10,000 nodes with the scene.
Tree buildTree(eng_testing::HeadlessApp& app, int actions, int timers, long* fired) {
    Tree t;
    t.scene = eng::Scene::create();
    t.nodes.reserve(10000);
    for (int g = 0; g < 100; ++g) {
        eng::Node* group = eng::Node::create();
        group->setPosition(static_cast<float>(g * 8), 0);
        t.scene->addChild(group, g % 3 - 1);
        t.nodes.push_back(group);
        for (int i = 0; i < 99; ++i) {
            eng::Node* leaf = eng::Node::create();
            leaf->setContentSize({4, 4});
            leaf->setPosition(static_cast<float>(i), static_cast<float>(g));
            group->addChild(leaf, i % 5 - 2);
            t.nodes.push_back(leaf);
        }
    }
    for (int i = 0; i < actions; ++i)
        t.nodes[static_cast<size_t>(i * 4 + 1)]->runAction(
            eng::RepeatForever::create(eng::RotateBy::create(1.0, 90)));
    for (int i = 0; i < timers; ++i)
        t.nodes[static_cast<size_t>((i * 7 + 3) % 10000)]->schedule([fired](float) { ++*fired; },
                                                                    0.05f, "t" + std::to_string(i));
    app.engine().replaceScene(t.scene);
    app.step();  // the scene enters
    return t;
}

eng_testing::HeadlessOptions quietOptions() {
    eng_testing::HeadlessOptions o;
    o.backend = eng_testing::Backend::Null;
    return o;
}

// Not inlined, so a profiler can count the measured frames apart from the
// set-up.
[[gnu::noinline]] void measuredFrame(eng_testing::HeadlessApp& app) {
    app.step();
}

// Frames measured by every run of BM_EngineFrame in this process.
double g_measuredFrames = 0;

void BM_EngineFrame(benchmark::State& state) {
    eng_testing::HeadlessApp app(quietOptions());
    long fired = 0;
    buildTree(app, 2000, 1000, &fired);
    for (auto _ : state) measuredFrame(app);
    g_measuredFrames += static_cast<double>(state.iterations());
    state.counters["frames_all_runs"] = g_measuredFrames;
    state.counters["nodes"] = 10000;
    state.counters["actions"] =
        static_cast<double>(app.engine().scheduler().actionManager().totalActionCount());
    state.counters["timers"] = static_cast<double>(app.engine().scheduler().timerCount());
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameTimers(benchmark::State& state) {
    eng_testing::HeadlessApp app(quietOptions());
    long fired = 0;
    buildTree(app, 0, static_cast<int>(state.range(0)), &fired);
    for (auto _ : state) app.step();
    state.SetComplexityN(state.range(0));
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_EngineFrameTimers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
