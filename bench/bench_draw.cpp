// One drawn frame of the busiest location (the last one, every room open, customers flowing)
// with the HUD, in a 540 x 960 window on whatever OpenGL the display offers (Mesa's software
// renderer under Xvfb on a machine without a graphics card). "our side" is the CPU time of the
// renderer's calls: the scene walk, the batching and the text; "whole" waits for the picture
// to be finished as well. Without a display the program starts itself again under xvfb-run.
#include <benchmark/benchmark.h>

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
#include "platform/core/GameObject.h"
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
#include "platform/window/Window.h"
#include <epoxy/gl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 40.0f;

// Booted once for the whole program: the boot and the warm-up take far longer than any case.
struct World {
    platform::ManualClock clock;
    platform::MemoryPreferenceStore store;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::ContentLibrary> library;

    World() {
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
        // Nothing listens there: the time service fails at once and nothing leaves the machine.
        TimeManager::SetServiceBaseUrl("http://127.0.0.1:9");
        library = std::make_unique<platform::ContentLibrary>(PELLMORA_SOURCE_CONTENT_DIR);
        platform::ContentLibrary::SetCurrent(library.get());
        platform::InstallUi(*engine);
        library->InstallScenes(*engine);

        StoreFullLastLocation();
        engine->Scenes().LoadImmediately(0);
        engine->RunSeconds(60.0, kFrame);
        Level* level = CurrentLevel();
        if (!level) throw std::runtime_error("the location did not load in 60 s");
        if (level->customers.empty()) throw std::runtime_error("no customers after 60 s");
    }

    ~World() {
        engine.reset();
        platform::ContentLibrary::SetCurrent(nullptr);
        library.reset();
        platform::Statics::ResetAll();
    }

    // The stored state of a player who owns everything in the last location: the manager
    // loads the last unlocked location.
    void StoreFullLastLocation() {
        for (const char* id : {"locations/location1", "locations/location2", "locations/location3"})
            library->Asset<LevelConfig>(id)->SetIsUnlocked(true);
        LevelConfig* last = library->Asset<LevelConfig>("locations/location3");
        for (GeneratorModel* room : last->generators) {
            room->SetIsUnlocked(true);
            room->SetCurrentLevel(room->totalLevels);
        }
        if (last->upgrades)
            for (UpgradeModel& upgrade : last->upgrades->upgrades) upgrade.SetIsUnlocked(true);
    }

    static Level* CurrentLevel() { return GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr; }
};

struct DrawnWorld {
    platform::Window window{platform::Window::Options{540, 960, true}};
    World world;
};

DrawnWorld& TheWorld() {
    static DrawnWorld drawn;
    return drawn;
}

void Describe(benchmark::State& state, platform::Renderer& renderer) {
    Level* level = World::CurrentLevel();
    state.counters["customers"] = level ? static_cast<double>(level->customers.size()) : 0.0;
    state.counters["meshes"] = renderer.Stats().meshes;
    state.counters["quads"] = renderer.Stats().quads;
}

void BM_DrawFrameOurSide(benchmark::State& state) {
    DrawnWorld& d = TheWorld();
    platform::Renderer& renderer = d.window.GetRenderer();
    renderer.DrawFrame(*d.world.engine);
    glFinish();
    long textRenders = 0;
    for (auto _ : state) {
        renderer.DrawFrame(*d.world.engine);
        textRenders += renderer.Stats().textRenders;
        // The picture is finished outside the timing: only our side counts here.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["text_renders_per_frame"] = static_cast<double>(textRenders) / static_cast<double>(state.iterations());
    Describe(state, renderer);
}
// The CPU column is this thread's time: ours, without the renderer's worker threads.
BENCHMARK(BM_DrawFrameOurSide)->Unit(benchmark::kMillisecond);

void BM_DrawFrameWhole(benchmark::State& state) {
    DrawnWorld& d = TheWorld();
    platform::Renderer& renderer = d.window.GetRenderer();
    for (auto _ : state) {
        renderer.DrawFrame(*d.world.engine);
        glFinish();
    }
    Describe(state, renderer);
}
BENCHMARK(BM_DrawFrameWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

// A played frame as the window runs it: the engine's frame, then its drawing, finished.
void BM_PlayedFrameDrawn(benchmark::State& state) {
    DrawnWorld& d = TheWorld();
    platform::Renderer& renderer = d.window.GetRenderer();
    long textRenders = 0;
    for (auto _ : state) {
        d.world.engine->Frame(kFrame);
        renderer.DrawFrame(*d.world.engine);
        textRenders += renderer.Stats().textRenders;
        glFinish();
    }
    state.counters["text_renders_per_frame"] = static_cast<double>(textRenders) / static_cast<double>(state.iterations());
    Describe(state, renderer);
}
BENCHMARK(BM_PlayedFrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!platform::Window::DisplayAvailable() && !std::getenv("PELLMORA_BENCH_UNDER_XVFB")) {
        setenv("PELLMORA_BENCH_UNDER_XVFB", "1", 1);
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                const_cast<char*>("-screen 0 1280x1024x24")};
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) return 1;
        self[n] = 0;
        args.push_back(self);
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        std::perror("xvfb-run");
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
