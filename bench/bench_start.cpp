// The start of the game and the making of characters: checking the real content, the whole
// start to the first simulated frame as the headless executable does it, and spawning a
// customer from its template with a look drawn for it.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/config/CharacterSkinConfig.h"
#include "gameplay/characters/Skin.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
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
    library.Instantiate("characters/customer");
    for (auto _ : state) {
        std::unique_ptr<platform::GameObject> customer = library.Instantiate("characters/customer");
        Skin* skin = customer->GetComponentInChildren<Skin>(true);
        skin->SetSkin(customers->GetCharacter(), false);
        benchmark::DoNotOptimize(customer.get());
    }
    platform::ContentLibrary::SetCurrent(nullptr);
    platform::Statics::ResetAll();
}
BENCHMARK(BM_SpawnCustomerWithSkin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
