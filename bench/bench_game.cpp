// The whole game on the real content, in its busiest authored place: the last location with
// every room open at its last level and every upgrade bought, customers flowing. Measures how
// fast the headless engine plays it, the cost of one frame there, and one path request across it
// (searched, and answered again from memory).
#include <benchmark/benchmark.h>

#include "BusiestLocation.h"

#include <cstdlib>
#include <glm/glm.hpp>
#include <memory>
#include <stdexcept>

#include "core/clock/TimeManager.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "core/config/UpgradeModel.h"
#include "core/essentials/Utils.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "gameplay/rooms/BaseBed.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/nav/PathRequester.h"
#include "platform/net/Network.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/InstallUi.h"

namespace {

// Booted once for the whole program: the boot and the warm-up take far longer than any case.
using World = BusiestLocation;

World& TheWorld() {
    static World world;
    return world;
}

void Describe(benchmark::State& state) {
    Level* level = World::CurrentLevel();
    state.counters["location"] = level && level->levelConfig ? level->levelConfig->levelIndex + 1 : 0;
    state.counters["customers"] = level ? static_cast<double>(level->customers.size()) : 0.0;
    state.counters["assistants"] = level ? static_cast<double>(level->assistants.size()) : 0.0;
}

// One iteration is one simulated second (40 frames); the rate is simulated seconds per wall second.
void BM_GameSimSecondsPerWallSecond(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) world.engine->RunFrames(40, kFrame);
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Describe(state);
}
BENCHMARK(BM_GameSimSecondsPerWallSecond)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_GameFrame(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) world.engine->Frame(kFrame);
    Describe(state);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// From the first customer entrance to the farthest bed; the answer comes in a later frame, so
// the figure holds the frames it waits as well (frames_per_request says how many). With
// answered_before:0 every request starts a tenth of a millimetre from the last one, so each is
// a new search; with answered_before:1 it is the same request, answered from memory.
void BM_GamePathAcrossLocation(benchmark::State& state) {
    const bool again = state.range(0) == 1;
    World& world = TheWorld();
    Level* level = World::CurrentLevel();
    if (!level || level->customerEntryPoints.empty() || !level->customerEntryPoints.front()) {
        state.SkipWithError("the location has no customer entrance");
        return;
    }
    const glm::vec3 from = level->customerEntryPoints.front()->transform().Position();
    glm::vec3 to = from;
    for (const platform::Ref<TreatmentRoom>& room : level->treatmentRooms) {
        if (!room) continue;
        for (const platform::Ref<BaseBed>& bed : room->beds) {
            if (!bed) continue;
            const glm::vec3 p = bed->transform().Position();
            if (glm::distance(p, from) > glm::distance(to, from)) to = p;
        }
    }
    auto* who = world.engine->CreateObject("bench walker")->Add<platform::PathRequester>();
    world.engine->Frame(kFrame);
    std::size_t corners = 0;
    long frames = 0;
    int nudge = 0;
    for (auto _ : state) {
        bool done = false;
        const glm::vec3 start = again ? from : from + glm::vec3(1e-4f * static_cast<float>(nudge++ % 4096), 0, 0);
        who->RequestPath(start, to, [&](const platform::PathResult& r) {
            if (r.error) state.SkipWithError(r.errorText.c_str());
            corners = r.waypoints.size();
            done = true;
        });
        while (!done) {
            world.engine->Frame(kFrame);
            ++frames;
        }
    }
    state.counters["distance_m"] = glm::distance(from, to);
    state.counters["waypoints"] = static_cast<double>(corners);
    state.counters["frames_per_request"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    world.engine->Destroy(&who->node());
}
BENCHMARK(BM_GamePathAcrossLocation)->ArgName("answered_before")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
