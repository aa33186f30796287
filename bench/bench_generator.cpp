// A room's full recalculation, as the room popup runs it on every repaint: a 100-level room with
// ten milestones, at levels from the first stretch to the last level.
#include <benchmark/benchmark.h>

#include "core/config/GeneratorModel.h"
#include "platform/prefs/Preferences.h"

namespace {

void MakeRoom(GeneratorModel& room) {
    room.id = "bench";
    room.baseProduction = 4;
    room.maxProduction = 1.5e9;
    room.baseUpgradeCost = 10;
    room.maxUpgradeCost = 7.5e10;
    room.totalLevels = 100;
    for (int i = 0; i < 10; ++i) {
        CheckpointModel c;
        c.time = 10.0f - static_cast<float>(i) * 0.5f;
        c.laps = 10;
        c.unlockArea = i % 3 == 0;
        room.checkpointLevels.push_back(c);
    }
}

void BM_CalculateStats(benchmark::State& state) {
    GeneratorModel room;
    MakeRoom(room);
    platform::Preferences::Store().SetInt(room.Key() + "CurrentLevel", static_cast<int>(state.range(0)));
    for (auto _ : state) {
        room.CalculateStats();
        benchmark::DoNotOptimize(room.currentProduction);
        benchmark::DoNotOptimize(room.currentUpgradeCost);
    }
}
BENCHMARK(BM_CalculateStats)->Arg(5)->Arg(57)->Arg(99)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
