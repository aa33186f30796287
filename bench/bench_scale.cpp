// The busiest location copied side by side, 1, 4 and 16 times: how the cost of a simulated
// second grows with the number of characters walking about.
#include <benchmark/benchmark.h>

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
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/InstallUi.h"

namespace {

constexpr float kFrame = 1.0f / 40.0f;

struct World {
    platform::ManualClock clock;
    platform::MemoryPreferenceStore store;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::ContentLibrary> library;
    std::vector<platform::Ref<platform::GameObject>> copies;

    explicit World(int count) {
        platform::Statics::ResetAll();
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        setenv("no_proxy", "127.0.0.1", 1);
        Utils::Seed(12345);
        platform::EngineOptions options;
        options.seed = 12345;
        options.manualClock = &clock;
        engine = std::make_unique<platform::Engine>(options);
        platform::Preferences::Use(&store);
        platform::Network::SetOverride(platform::NetworkReachability::ViaLocalNetwork);
        TimeManager::SetServiceBaseUrl("http://127.0.0.1:9");
        library = std::make_unique<platform::ContentLibrary>(PELLMORA_SOURCE_CONTENT_DIR);
        platform::ContentLibrary::SetCurrent(library.get());
        platform::InstallUi(*engine);
        library->InstallScenes(*engine);

        for (const char* id : {"locations/location1", "locations/location2", "locations/location3"})
            library->Asset<LevelConfig>(id)->SetIsUnlocked(true);
        LevelConfig* last = library->Asset<LevelConfig>("locations/location3");
        for (GeneratorModel* room : last->generators) {
            room->SetIsUnlocked(true);
            room->SetCurrentLevel(room->totalLevels);
        }
        if (last->upgrades)
            for (UpgradeModel& upgrade : last->upgrades->upgrades) upgrade.SetIsUnlocked(true);
        engine->Scenes().LoadImmediately(0);
        engine->RunSeconds(10.0, kFrame);
        Level* level = GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr;
        if (!level) throw std::runtime_error("the location did not load in 10 s");
        copies.emplace_back(&level->gameObject());
        // Far enough apart that no two copies share a wall or a trigger.
        for (int i = 1; i < count; ++i) {
            auto copy = last->levelTemplate.Instantiate();
            copy->transform().SetLocalPosition({100.0f * static_cast<float>(i), 0.0f, 0.0f});
            copies.emplace_back(engine->Adopt(std::move(copy), &GameManager::instance->gameObject()));
        }
        engine->RunSeconds(60.0, kFrame);
    }

    ~World() {
        engine.reset();
        platform::ContentLibrary::SetCurrent(nullptr);
        library.reset();
        platform::Statics::ResetAll();
    }

    double Characters() const {
        double n = 0.0;
        for (const auto& copy : copies)
            if (copy)
                if (auto* level = copy->GetComponent<Level>())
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
