// Scheduling cost per frame: one Scheduler::update over N timers, N = 1,000
// and 10,000 side by side, so the growth with N shows. Each timer has its own
// target, as node timers do. "counting" timers are mid-period (most frames of
// a real timer); "firing" ones have interval 0 and call back every frame.
// The same with N running actions (DelayTime: the manager's own cost).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/autorelease.h"
#include "engine/base/ref_containers.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/scheduler.h"

namespace {

class Target : public eng::Ref {
public:
    Target() = default;
};

struct Fixture {
    eng::AutoreleaseScope pool;
    eng::Scheduler sched;
    std::vector<eng::RefPtr<Target>> targets;
    long fired = 0;

    explicit Fixture(int n) {
        targets.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            targets.emplace_back(new Target());
            targets.back()->release();  // the RefPtr holds it
        }
    }
    ~Fixture() { sched.clear(); }
};

void timers(benchmark::State& state, double interval) {
    const int n = static_cast<int>(state.range(0));
    Fixture f(n);
    for (auto& t : f.targets)
        f.sched.schedule([&f](float) { ++f.fired; }, t.get(), interval, false, "tick");
    f.sched.update(1.0 / 60);  // the frame they were made in
    for (auto _ : state) f.sched.update(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["timers"] = n;
    benchmark::DoNotOptimize(f.fired);
}

void BM_TimersCounting(benchmark::State& state) {
    timers(state, 1e9);
}
void BM_TimersFiring(benchmark::State& state) {
    timers(state, 0);
}

void BM_Actions(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Fixture f(n);
    for (auto& t : f.targets)
        f.sched.actionManager().addAction(eng::DelayTime::create(1e9), t.get(), false);
    f.sched.update(1.0 / 60);
    for (auto _ : state) f.sched.update(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["actions"] = n;
}

}  // namespace

BENCHMARK(BM_TimersCounting)->Arg(1000)->Arg(10000);
BENCHMARK(BM_TimersFiring)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Actions)->Arg(1000)->Arg(10000);

BENCHMARK_MAIN();
