/*
 * Builds a complete running game in one constructor: static settings first, then the content
 * library and its scenes, then the unlocked progress, and last scene 0 played in fixed steps. The
 * engine holds a pointer to the clock, and process-wide settings point at the store and the
 * library, so this object must outlive their use and two must not be alive together. If the
 * warm-up ends without a level or without customers, the constructor throws, so no benchmark times
 * an empty place.
 */
#pragma once
// The busiest location on the headless engine with the real content: a player who owns
// everything in the last location, booted and played for a warm-up. The benchmarks that play,
// draw or copy it share this one world.
#include <cstdlib>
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
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/InstallUi.h"

// A step of 0.025 s, so the default warm-up of 60 s takes about 2400 frames.
constexpr float kFrame = 1.0f / 40.0f;

struct BusiestLocation {
    // Declared before the engine, which keeps its address, so it is also destroyed after it.
    platform::ManualClock clock;
    platform::MemoryPreferenceStore store;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::ContentLibrary> library;

    explicit BusiestLocation(double warmUpSeconds = 60.0) {
        platform::Statics::ResetAll();
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        setenv("no_proxy", "127.0.0.1", 1);
        // The same fixed seed goes to the game's helper and to the engine, so random draws start
        // alike in every run.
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

        // Needs the library, whose assets it changes, and must come before the scene load, which
        // picks the location from them.
        StoreFullLastLocation();
        engine->Scenes().LoadImmediately(0);
        engine->RunSeconds(warmUpSeconds, kFrame);
        Level* level = CurrentLevel();
        if (!level) throw std::runtime_error("the location did not load in the warm-up");
        if (level->customers.empty()) throw std::runtime_error("no customers after the warm-up");
    }

    ~BusiestLocation() {
        // The engine goes while the library is still current; the current pointer is then cleared
        // before the library is freed, so it never dangles.
        engine.reset();
        platform::ContentLibrary::SetCurrent(nullptr);
        library.reset();
        platform::Statics::ResetAll();
    }

    // The game manager loads the last unlocked location.
    void StoreFullLastLocation() {
        for (const char* id : {"locations/location1", "locations/location2", "locations/location3"})
            library->Asset<LevelConfig>(id)->SetIsUnlocked(true);
        LevelConfig* last = LastLocation();
        for (GeneratorModel* room : last->generators) {
            room->SetIsUnlocked(true);
            room->SetCurrentLevel(room->totalLevels);
        }
        // A location may have no upgrade list; its rooms are still opened.
        if (last->upgrades)
            for (UpgradeModel& upgrade : last->upgrades->upgrades) upgrade.SetIsUnlocked(true);
    }

    LevelConfig* LastLocation() const { return library->Asset<LevelConfig>("locations/location3"); }
    static Level* CurrentLevel() { return GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr; }
};
