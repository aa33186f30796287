// Cost of one tween update over 10,000 running float tweens; the goal is under 50 ns per
// tween step (the "per_tween" counter).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

constexpr int kTweens = 10000;

void RunTweens(benchmark::State& state, Ease ease) {
    TweenRunner runner;
    TweenRunner::SetCurrent(&runner);
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        // Different lengths, so the tweens sit at different points of their curves.
        Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + 0.001f * i)
            .Easing(ease)
            .Repeat(-1, RepeatKind::PingPong);
    }
    runner.Update(1.0f / 60.0f, 1.0f / 60.0f);  // all started
    for (auto _ : state) {
        runner.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    TweenRunner::SetCurrent(nullptr);
}

void BM_UpdateFloatTweens(benchmark::State& state) { RunTweens(state, Ease::Default); }
void BM_UpdateFloatTweensElastic(benchmark::State& state) { RunTweens(state, Ease::InOutElastic); }

}  // namespace

BENCHMARK(BM_UpdateFloatTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateFloatTweensElastic)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
