// The room popup's repaint, which runs at every wallet change while the popup is open: the real
// popup from its template over the location's 100-level room, locked, part way and at the top.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/config/GeneratorModel.h"
#include "core/currency/CurrencyManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/InstallUi.h"
#include "platform/ui/UIRect.h"
#include "ui/hud/GeneratorUI.h"

namespace {

// Sets up just enough for the popup: an engine, the content and a canvas, with no scene loaded.
struct World {
    platform::ManualClock clock;
    platform::MemoryPreferenceStore store;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::ContentLibrary> library;
    // Borrowed pointers: the popup and the anchor belong to the engine, the room to the library,
    // so none may be used once those are reset.
    GeneratorUI* popup = nullptr;
    GeneratorModel* room = nullptr;
    platform::Node* anchor = nullptr;

    World() {
        platform::Statics::ResetAll();
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        platform::EngineOptions options;
        options.manualClock = &clock;
        engine = std::make_unique<platform::Engine>(options);
        platform::Preferences::Use(&store);
        library = std::make_unique<platform::ContentLibrary>(PELLMORA_SOURCE_CONTENT_DIR);
        platform::ContentLibrary::SetCurrent(library.get());
        platform::InstallUi(*engine);
        platform::Node* canvas = engine->CreateObject("Canvas");
        auto* rect = canvas->Add<platform::UIRect>();
        // Anchors on opposite corners with no size offset stretch the canvas over its whole parent
        // area.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeOffset = {0, 0};
        // The popup is a clone of the template, handed to the engine as a child of the canvas.
        popup =
            engine->Adopt(platform::TemplateRef(*library, "ui/screens/room_popup").Clone(), canvas)->Get<GeneratorUI>();
        anchor = engine->CreateObject("Anchor");
        room = library->Asset<GeneratorModel>("rooms/location3/neuro");
        // Gives the new objects one frame before the first repaint is timed.
        engine->RunFrames(1);
        CurrencyManager::AddToBalance(CurrencyType::Money, 1e12);
    }

    ~World() {
        // Objects made from the content go first, while the library they came from still exists.
        engine.reset();
        platform::ContentLibrary::SetCurrent(nullptr);
        library.reset();
        platform::Statics::ResetAll();
    }
};

// The library may call this several times while it settles on an iteration count; each call builds
// a new world, outside the timing.
void BM_UpdateUpgradeBubble(benchmark::State& state) {
    World world;
    const int level = static_cast<int>(state.range(0));
    // Argument 0 locks the room and sets no level; 57 unlocks it and sets level 57.
    world.room->SetIsUnlocked(level > 0);
    if (level > 0) world.room->SetCurrentLevel(level);
    for (auto _ : state) {
        // No engine frame runs in the loop, so the time is that of the direct call alone, without
        // anything left for a later frame.
        world.popup->UpdateUpgradeBubble(world.room, &world.anchor->transform());
        benchmark::DoNotOptimize(world.popup->purchaseButtonText.Get());
    }
}
// 0: locked; then part way, just past a checkpoint, and the last level.
BENCHMARK(BM_UpdateUpgradeBubble)->Arg(0)->Arg(57)->Arg(61)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
