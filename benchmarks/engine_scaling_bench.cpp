// How engine operations grow with their size: each benchmark does one
// operation N times (N = 1k, 4k, 16k) on one parent, target, node or hub, so
// a linear cost shows as 4x per 4x step and a quadratic one as 16x.
//
//   engine_scaling_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//
// Children are added to a parent in a running scene and looked at once at the
// end (the order is settled then), so the figures include putting them in
// order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/base/autorelease.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/sched/basic_actions.h"
#include "engine/testing/headless_app.h"

namespace {

eng_testing::HeadlessOptions quietOptions() {
    eng_testing::HeadlessOptions o;
    o.backend = eng_testing::Backend::Null;
    return o;
}

// A running scene holding one parent, and N children made once.
struct Stage {
    eng_testing::HeadlessApp app{quietOptions()};
    eng::Scene* scene = nullptr;
    eng::Node* parent = nullptr;
    eng::RefVector<eng::Node> children;
    std::vector<size_t> shuffled;  // a random order of 0..N-1

    explicit Stage(size_t n) {
        scene = eng::Scene::create();
        parent = eng::Node::create();
        scene->addChild(parent);
        app.engine().replaceScene(scene);
        app.step();
        for (size_t i = 0; i < n; ++i) children.pushBack(eng::Node::create());
        shuffled.resize(n);
        std::iota(shuffled.begin(), shuffled.end(), size_t{0});
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    }
};

// Listeners that only the hub holds once added (not autoreleased, so
// nothing piles up in a pool over the iterations).
eng::CustomListener* newListener(const std::string& name) {
    auto* l = new eng::CustomListener();
    l->init(name, [](eng::EventCustom*) {});
    return l;
}
void addFixed(eng::EventHub& hub, const std::string& name, const void* owner) {
    eng::CustomListener* l = newListener(name);
    hub.addWithFixedPriority(l, 1, owner);
    l->release();
}
void addForNode(eng::EventHub& hub, eng::Node* node) {
    eng::CustomListener* l = newListener("tap");
    hub.addWithNodePriority(l, node);
    l->release();
}

std::vector<int> mixedZ(size_t n) {
    std::mt19937 gen(9);
    std::vector<int> z(n);
    for (int& v : z) v = static_cast<int>(gen() % 101) - 50;
    return z;
}

void addChildren(benchmark::State& state, const std::vector<int>& z) {
    const size_t n = static_cast<size_t>(state.range(0));
    Stage s(n);
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i) s.parent->addChild(s.children[i], z[i]);
        benchmark::DoNotOptimize(s.parent->children().data());
        state.PauseTiming();
        s.parent->removeAllChildren();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_AddChildFallingZ(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    std::vector<int> z(n);
    for (size_t i = 0; i < n; ++i) z[i] = static_cast<int>(n - i);
    addChildren(state, z);
}

void BM_AddChildMixedZ(benchmark::State& state) {
    addChildren(state, mixedZ(static_cast<size_t>(state.range(0))));
}

void fill(Stage& s, const std::vector<int>& z) {
    for (size_t i = 0; i < z.size(); ++i) s.parent->addChild(s.children[i], z[i]);
    (void)s.parent->children();
}

void BM_RemoveAllChildren(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    Stage s(n);
    const auto z = mixedZ(n);
    for (auto _ : state) {
        state.PauseTiming();
        fill(s, z);
        state.ResumeTiming();
        s.parent->removeAllChildren();
        benchmark::DoNotOptimize(s.parent->children().data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_RemoveFromParentRandomOrder(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    Stage s(n);
    const auto z = mixedZ(n);
    for (auto _ : state) {
        state.PauseTiming();
        fill(s, z);
        state.ResumeTiming();
        for (size_t i : s.shuffled) s.children[i]->removeFromParent();
        benchmark::DoNotOptimize(s.parent->children().data());
    }
    state.SetComplexityN(state.range(0));
}

// N timers under N keys on one node, then unscheduled in a random order.
void BM_TimersOnOneTarget(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    Stage s(n);
    std::vector<std::string> keys(n);
    for (size_t i = 0; i < n; ++i) keys[i] = "timer_" + std::to_string(i);
    long fired = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i)
            s.parent->schedule([&fired](float) { ++fired; }, 1.0f, keys[i]);
        for (size_t i : s.shuffled) s.parent->unschedule(keys[i]);
    }
    benchmark::DoNotOptimize(fired);
    state.SetComplexityN(state.range(0));
}

// N actions on one node, then stopped one by one in a random order.
void BM_StopActionAmongMany(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    Stage s(n);
    std::vector<eng::Action*> actions(n);
    for (auto _ : state) {
        state.PauseTiming();
        {
            eng::AutoreleaseScope pool;
            for (size_t i = 0; i < n; ++i)
                actions[i] = s.parent->runAction(eng::DelayTime::create(100));
        }  // the node's scheduler holds them now
        state.ResumeTiming();
        for (size_t i : s.shuffled) s.parent->stopAction(actions[i]);
    }
    state.SetComplexityN(state.range(0));
}

// N custom listeners (64 event names, one owner each), removed by name and
// owner in a random order.
void BM_RemoveCustomListeners(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    Stage s(n);
    eng::EventHub& hub = s.app.engine().eventHub();
    std::vector<std::string> names(n);
    std::vector<int> owners(n);
    for (size_t i = 0; i < n; ++i) names[i] = "event_" + std::to_string(i % 64);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < n; ++i) addFixed(hub, names[i], &owners[i]);
        state.ResumeTiming();
        for (size_t i : s.shuffled) hub.removeCustom(names[i], &owners[i]);
    }
    state.SetComplexityN(state.range(0));
}

// N listeners under N event names, registered afresh, then each name
// dispatched once (in registration order, or shuffled).
void BM_DispatchEachNameOnce(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    Stage s(n);
    eng::EventHub& hub = s.app.engine().eventHub();
    std::vector<std::string> names(n);
    for (size_t i = 0; i < n; ++i) names[i] = "event_" + std::to_string(i);
    for (auto _ : state) {
        state.PauseTiming();
        hub.removeAll();
        for (size_t i = 0; i < n; ++i) addFixed(hub, names[i], &hub);
        state.ResumeTiming();
        if (state.range(1))
            for (size_t i : s.shuffled) hub.dispatchCustom(names[i]);
        else
            for (const std::string& name : names) hub.dispatchCustom(name);
    }
    state.SetComplexityN(state.range(0));
}

// A node holding N children with a node-priority listener each, destroyed
// (each child's listener goes with it).
void BM_DestroyNodesWithListeners(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    Stage s(0);
    eng::EventHub& hub = s.app.engine().eventHub();
    for (auto _ : state) {
        state.PauseTiming();
        auto* holder = new eng::Node();
        for (size_t i = 0; i < n; ++i) {
            auto* child = new eng::Node();
            addForNode(hub, child);
            holder->addChild(child);
            child->release();  // the holder has it
        }
        state.ResumeTiming();
        holder->release();
    }
    state.SetComplexityN(state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_AddChildFallingZ)->Apply(sizes);
BENCHMARK(BM_AddChildMixedZ)->Apply(sizes);
BENCHMARK(BM_RemoveAllChildren)->Apply(sizes);
BENCHMARK(BM_RemoveFromParentRandomOrder)->Apply(sizes);
BENCHMARK(BM_TimersOnOneTarget)->Apply(sizes);
BENCHMARK(BM_StopActionAmongMany)->Apply(sizes);
BENCHMARK(BM_RemoveCustomListeners)->Apply(sizes);
BENCHMARK(BM_DispatchEachNameOnce)
    ->ArgNames({"", "shuffled"})
    ->Args({1000, 0})
    ->Args({4000, 0})
    ->Args({16000, 0})
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->Args({16000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyNodesWithListeners)->Apply(sizes);

BENCHMARK_MAIN();
