// The start of the game and the making of characters: checking the real content, the whole
// start to the first simulated frame as the headless executable does it, and spawning a
// customer from its template with a look drawn for it; and the executable itself, from exec to
// exit, with the most memory it held.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/config/CharacterSkinConfig.h"
#include "gameplay/characters/Skin.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/time/DeviceClock.h"
#if __has_include("app/ContentRules.h")
#include "app/ContentRules.h"
#define PELLMORA_CONTENT_RULES 1
#endif
#include "core/clock/TimeManager.h"

namespace {

void UseRules() {
#ifdef PELLMORA_CONTENT_RULES
    ContentRules::Register();
#endif
}

// Every file parsed, every asset loaded, every template and scene built once.
void BM_CheckContent(benchmark::State& state) {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    UseRules();
    for (auto _ : state) {
        platform::ContentLibrary library(PELLMORA_SOURCE_CONTENT_DIR);
        library.CheckAll();
        benchmark::DoNotOptimize(&library);
    }
}
BENCHMARK(BM_CheckContent)->Unit(benchmark::kMillisecond);

// What main does between reading the command line and the first headless frame.
void BM_StartToFirstFrame(benchmark::State& state) {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    UseRules();
    TimeManager::SetServiceBaseUrl("http://127.0.0.1:9");
    for (auto _ : state) {
        platform::Statics::ResetAll();
        TimeManager::SetServiceBaseUrl("http://127.0.0.1:9");
        platform::MemoryPreferenceStore store;
        platform::Preferences::Use(&store);
        {
            platform::ContentLibrary library(PELLMORA_SOURCE_CONTENT_DIR);
            platform::ContentLibrary::SetCurrent(&library);
            library.CheckAll();
            platform::ManualClock clock(0);
            platform::EngineOptions options;
            options.seed = 1;
            options.manualClock = &clock;
            platform::Engine engine(options);
            library.InstallScenes(engine);
            engine.Scenes().LoadImmediately(0);
            engine.Frame(1.0f / 40.0f);
            state.PauseTiming();
        }
        platform::ContentLibrary::SetCurrent(nullptr);
        platform::Preferences::Use(nullptr);
        state.ResumeTiming();
    }
    platform::Statics::ResetAll();
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

// A customer as the factory makes one, dressed in a look from the customers' pool. The first
// one (outside the timing) prepares the template.
void BM_SpawnCustomerWithSkin(benchmark::State& state) {
    platform::Statics::ResetAll();
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    platform::ContentLibrary library(PELLMORA_SOURCE_CONTENT_DIR);
    platform::ContentLibrary::SetCurrent(&library);
    auto* skins = library.Asset<CharacterSkinConfig>("config/skins");
    const CharacterTypePool* customers = nullptr;
    for (const CharacterTypePool& pool : skins->characterPool)
        if (pool.characterPoolType == "Customer") customers = &pool;
    if (!customers) {
        state.SkipWithError("no customer looks");
        return;
    }
    library.Clone("characters/customer");
    for (auto _ : state) {
        std::unique_ptr<platform::Node> customer = library.Clone("characters/customer");
        Skin* skin = customer->FindInTree<Skin>(true);
        skin->SetSkin(customers->GetCharacter(), false);
        benchmark::DoNotOptimize(customer.get());
    }
    platform::ContentLibrary::SetCurrent(nullptr);
    platform::Statics::ResetAll();
}
BENCHMARK(BM_SpawnCustomerWithSkin)->Unit(benchmark::kMicrosecond);

extern "C" char** environ;

// The whole headless process: argument 0 runs `--seconds 0` (start, then exit), 1 runs one
// simulated frame. The time service is a closed loopback port, the data folder a scratch one.
void BM_HeadlessProcess(benchmark::State& state) {
    const std::string dataDir = (std::filesystem::temp_directory_path() / "pellmora-bench-process").string();
    std::vector<std::string> args = {PELLMORA_EXECUTABLE, "--headless",        "--data-dir", dataDir,
                                     "--time-service",    "http://127.0.0.1:9"};
    if (state.range(0) == 0) args.insert(args.end(), {"--seconds", "0"});
    else args.insert(args.end(), {"--frames", "1"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    long maxRssKb = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the executable");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the executable failed");
            break;
        }
        maxRssKb = std::max(maxRssKb, usage.ru_maxrss);
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters["max_rss_MB"] = static_cast<double>(maxRssKb) / 1024.0;
}
BENCHMARK(BM_HeadlessProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
