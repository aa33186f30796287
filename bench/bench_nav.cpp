// Navigation: a full scan of a 40 m × 40 m floor with a few obstacles, and one path request
// across it from the request to its answer (the answer comes in the next frame).
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/PathRequester.h"
#include "platform/physics/BoxCollider.h"
#include "platform/time/DeviceClock.h"

using namespace platform;

namespace {

struct World {
    ManualClock clock;
    std::unique_ptr<Engine> engine;

    explicit World(float cellSize) {
        EngineOptions options;
        options.manualClock = &clock;
        engine = std::make_unique<Engine>(options);
        NavMesh::Of(*engine).settings.cellSize = cellSize;
        Box({0, -0.1f, 0}, {40, 0.2f, 40}, BoxCollider::WalkableFloor);
        // Two long walls with gaps, and some furniture.
        Box({-6, 1, -5}, {0.4f, 2, 30}, BoxCollider::Obstacle);
        Box({6, 1, 5}, {0.4f, 2, 30}, BoxCollider::Obstacle);
        Box({-14, 0.5f, 10}, {3, 1, 2}, BoxCollider::Obstacle);
        Box({14, 0.5f, -10}, {2, 1, 3}, BoxCollider::Obstacle);
        Box({0, 0.5f, 0}, {2, 1, 2}, BoxCollider::Obstacle);
        Box({-14, 0.5f, -14}, {4, 1, 1}, BoxCollider::Obstacle);
    }

    void Box(glm::vec3 center, glm::vec3 size, BoxCollider::NavRole role) {
        Node* go = engine->CreateObject("box");
        go->transform().SetPosition(center);
        auto* box = go->Add<BoxCollider>();
        box->size = size;
        box->navRole = role;
    }
};

// Argument: the cell size in millimetres.
void BM_NavScan40m(benchmark::State& state) {
    World world(static_cast<float>(state.range(0)) / 1000.0f);
    NavMesh& nav = NavMesh::Of(*world.engine);
    for (auto _ : state) nav.Scan();
    state.counters["tiles"] = nav.TileCount();
    state.counters["time_per_tile"] = benchmark::Counter(static_cast<double>(state.iterations()) * nav.TileCount(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavScan40m)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);

// answered_before:0 starts every request a tenth of a millimetre from the last, so each is a
// new search; answered_before:1 asks the same again, answered from memory.
void BM_NavPathAcross40m(benchmark::State& state) {
    const bool again = state.range(0) == 1;
    World world(0.1f);
    NavMesh::Of(*world.engine).Scan();
    auto* who = world.engine->CreateObject("walker")->Add<PathRequester>();
    world.engine->Frame(1.0f / 40.0f);
    std::size_t corners = 0;
    long frames = 0;
    int nudge = 0;
    for (auto _ : state) {
        bool done = false;
        const glm::vec3 start{-19.0f + (again ? 0.0f : 1e-4f * static_cast<float>(nudge++ % 4096)), 0, -19};
        who->RequestPath(start, {19, 0, 19}, [&](const PathResult& r) {
            if (r.error) state.SkipWithError(r.errorText.c_str());
            corners = r.waypoints.size();
            done = true;
        });
        while (!done) {
            world.engine->Frame(1.0f / 40.0f);
            ++frames;
        }
    }
    state.counters["waypoints"] = static_cast<double>(corners);
    state.counters["frames_per_request"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NavPathAcross40m)->ArgName("answered_before")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
