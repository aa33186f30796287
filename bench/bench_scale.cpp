// The busiest location copied side by side, 1, 4 and 16 times: how the cost of a simulated
// second grows with the number of characters walking about.
#include <benchmark/benchmark.h>

#include "BusiestLocation.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/clock/TimeManager.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "core/config/UpgradeModel.h"
#include "core/essentials/Utils.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/InstallUi.h"

namespace {

struct World : BusiestLocation {
    std::vector<platform::Ref<platform::Node>> copies;

    explicit World(int count) : BusiestLocation(10.0) {
        Level* level = CurrentLevel();
        copies.emplace_back(&level->node());
        // Far enough apart that no two copies share a wall or a trigger.
        for (int i = 1; i < count; ++i) {
            auto copy = LastLocation()->levelTemplate.Clone();
            copy->transform().SetLocalPosition({100.0f * static_cast<float>(i), 0.0f, 0.0f});
            copies.emplace_back(engine->Adopt(std::move(copy), &GameManager::instance->node()));
        }
        engine->RunSeconds(60.0, kFrame);
    }

    double Characters() const {
        double n = 0.0;
        for (const auto& copy : copies)
            if (copy)
                if (auto* level = copy->Get<Level>())
                    n += static_cast<double>(level->customers.size() + level->assistants.size());
        return n;
    }
};

// One iteration is one simulated second (40 frames).
void BM_CopiesSimSecond(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    double characters = 0.0;
    for (auto _ : state) {
        world.engine->RunFrames(40, kFrame);
        characters += world.Characters();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["copies"] = static_cast<double>(state.range(0));
    state.counters["characters"] = characters / iterations;
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
    // Wall time of a simulated second for each character: flat when cost follows the walkers.
    state.counters["s_per_character"] =
        benchmark::Counter(characters, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CopiesSimSecond)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
