#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "EngineTest.h"
#include "LocalHttpServer.h"
#include "core/clock/TimeManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/InitGame.h"
#include "gameplay/level/Level.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Statics.h"
#include "platform/net/Network.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/InstallUi.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "ui/hud/ViewId.h"

namespace pellmora::test {

// The whole game on the real content: boots scene 0 on a headless engine whose store outlives
// restarts, with a loopback time service.
class ScenarioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Loopback traffic must not go through a proxy from the environment.
        setenv("no_proxy", "127.0.0.1", 1);
        server.Route(TimeManager::kApiPath,
                     HttpReply{200, R"({"utc_datetime":"2026-03-02T09:00:00.000000+00:00"})", {}, {}});
        Prepare();
    }

    void TearDown() override {
        EngineTest::TearDown();
        platform::ContentLibrary::SetCurrent(nullptr);
        library.reset();
    }

    // What a fresh process does before its first frame; the store is the one thing that stays.
    virtual void Prepare() {
        platform::Preferences::Use(&store);
        platform::Network::SetOverride(platform::NetworkReachability::ViaLocalNetwork);
        TimeManager::SetServiceBaseUrl(server.BaseUrl());
        library = std::make_unique<platform::ContentLibrary>(PELLMORA_SOURCE_CONTENT_DIR);
        platform::ContentLibrary::SetCurrent(library.get());
        platform::InstallUi(*engine);
        library->InstallScenes(*engine);
    }

    void Boot() { engine->Scenes().LoadImmediately(0); }

    // Quits and starts again on the same store.
    void Restart() {
        NewProcess();
        Boot();
    }

    // Quits, and does what a new process does before its first frame.
    void NewProcess() {
        engine.reset();
        platform::ContentLibrary::SetCurrent(nullptr);
        library.reset();
        platform::Statics::ResetAll();
        platform::EngineOptions options;
        options.seed = 12345;
        options.manualClock = clock.get();
        engine = std::make_unique<platform::Engine>(options);
        Prepare();
    }

    static Level* CurrentLevel() { return GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr; }

    bool PlayUntilLocation(double limit = 10.0) {
        return RunUntil([] { return CurrentLevel() != nullptr; }, limit);
    }

    platform::View* FirstView(ViewId::Common id) const {
        auto views = platform::ViewManager::Of(*engine).GetViews(ViewId::CategoryOf(id), id);
        return views.empty() ? nullptr : views.front();
    }
    platform::View* FirstView(ViewId::GamePlay id) const {
        auto views = platform::ViewManager::Of(*engine).GetViews(ViewId::CategoryOf(id), id);
        return views.empty() ? nullptr : views.front();
    }

    LocalHttpServer server;
    platform::MemoryPreferenceStore store;
    std::unique_ptr<platform::ContentLibrary> library;
};

}  // namespace pellmora::test
