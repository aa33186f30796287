// The fixed cost of a frame: per updating component and per routine waiting on a condition.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/log/Log.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/time/DeviceClock.h"

using namespace platform;

namespace {

// Many counters share one total. The pointer starts null and is followed on every update, so it
// must be set before the first frame runs.
struct Counter : Component {
    long* total = nullptr;
    void OnUpdate() override { ++*total; }
};

// An engine on a clock of its own, so frames never read the wall clock.
struct ManualEngine {
    // Comes before the engine because the engine's initialiser takes its address; members are
    // built in this order and destroyed in reverse.
    ManualClock clock;
    Engine engine{Options(&clock)};
    static EngineOptions Options(ManualClock* clock) {
        EngineOptions options;
        options.manualClock = clock;
        return options;
    }
};

// The pointer is copied into the coroutine, the bool is not, so the flag has to live as long as
// the routine may be polled.
Routine WaitForever(const bool* flag) {
    co_await Wait::Until([flag] { return *flag; });
}

void BM_FrameUpdatingComponents(benchmark::State& state) {
    ManualEngine world;
    Engine& engine = world.engine;
    long total = 0;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* go = engine.CreateObject("c");
        go->Add<Counter>()->total = &total;
    }
    // One untimed frame first, so work done only on a component's first frame stays out of the
    // figure.
    engine.Frame(1.0f / 40.0f);
    for (auto _ : state) engine.Frame(1.0f / 40.0f);
    benchmark::DoNotOptimize(total);
    // Rate and invert together give time divided by count: 100 frames of 10000 components in 0.05
    // s are 1e6 updates, shown as 50 ns each.
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWaitingRoutines(benchmark::State& state) {
    ManualEngine world;
    Engine& engine = world.engine;
    // Never set to true, so every routine is still waiting in each timed frame.
    bool flag = false;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) RoutineService::Start(WaitForever(&flag));
    engine.Frame(1.0f / 40.0f);
    for (auto _ : state) engine.Frame(1.0f / 40.0f);
    // The frame's fixed cost is spread over the routines too: with 10000 of them, 1 µs adds 0.1 ns
    // to each.
    state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Components on switched-off objects, and components without per-frame hooks: both should
// leave the frame as cheap as an empty one.
void BM_FrameIdleComponents(benchmark::State& state) {
    ManualEngine world;
    Engine& engine = world.engine;
    long total = 0;
    const int count = static_cast<int>(state.range(0));
    // Each round makes two objects, one hidden with a counter and one shown with a bare component,
    // so an argument of 10000 reports 20000 components.
    for (int i = 0; i < count; ++i) {
        Node* off = engine.CreateObject("off");
        off->Add<Counter>()->total = &total;
        off->SetShown(false);
        engine.CreateObject("data")->Add<Component>();
    }
    engine.Frame(1.0f / 40.0f);
    for (auto _ : state) engine.Frame(1.0f / 40.0f);
    benchmark::DoNotOptimize(total);
    state.counters["components"] = 2.0 * count;
}
BENCHMARK(BM_FrameIdleComponents)->Arg(10000)->Unit(benchmark::kNanosecond);

// The baseline for the cases above: a frame of an engine to which nothing was added.
void BM_EmptyFrame(benchmark::State& state) {
    ManualEngine world;
    Engine& engine = world.engine;
    for (auto _ : state) engine.Frame(1.0f / 40.0f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
