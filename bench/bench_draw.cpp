// One drawn frame of the busiest location (the last one, every room open, customers flowing)
// with the HUD, in a 540 x 960 window on whatever OpenGL the display offers (Mesa's software
// renderer under Xvfb on a machine without a graphics card). "our side" is the CPU time of the
// renderer's calls: the scene walk, the batching and the text; "whole" waits for the picture
// to be finished as well. Without a display the program starts itself again under xvfb-run.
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
#include "platform/desktop/Window.h"
#include <epoxy/gl.h>
#include <unistd.h>
#include <vector>

namespace {

// Booted once for the whole program: the boot and the warm-up take far longer than any case.
using World = BusiestLocation;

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
    state.counters["text_renders_per_frame"] =
        static_cast<double>(textRenders) / static_cast<double>(state.iterations());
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
    state.counters["text_renders_per_frame"] =
        static_cast<double>(textRenders) / static_cast<double>(state.iterations());
    Describe(state, renderer);
}
BENCHMARK(BM_PlayedFrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!platform::DisplayAvailable() && !std::getenv("PELLMORA_BENCH_UNDER_XVFB")) {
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
