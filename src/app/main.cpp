// Pellmora's entry point: reads the command line, opens the player's data, loads the content
// and runs frames, headless (as fast as the machine allows) or in real time.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/AdStartup.h"
#include "app/CommandLine.h"
#include "app/HeadlessStatus.h"
#include "app/NotificationStartup.h"
#include "gameplay/characters/Customer.h"
#include "core/clock/TimeManager.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/device/DisplaySettings.h"
#include "platform/device/RealTimePacer.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/services/analytics/LocalAnalytics.h"
#include "platform/services/notifications/DesktopNotificationService.h"
#include "platform/services/notifications/NotificationDeliverer.h"
#include "platform/services/purchases/LocalStore.h"
#include "platform/time/DeviceClock.h"

namespace {

std::atomic<bool> gInterrupted{false};

void OnInterrupt(int) { gInterrupted = true; }

constexpr float kHeadlessFrame = 1.0f / 40.0f;

void PrintStatus(const platform::Engine& engine) {
    std::puts(HeadlessStatus::Format(
                  HeadlessStatus::Capture(engine.Time().realtimeSinceStartup, Customer::customersServed))
                  .c_str());
    std::fflush(stdout);
}

// Simulated seconds on a fixed frame, with one status line per simulated minute.
void RunHeadless(platform::Engine& engine, std::optional<double> seconds) {
    double nextReport = 60.0;
    while (!gInterrupted && !platform::Application::QuitRequested() &&
           (!seconds || engine.Time().realtimeSinceStartup + 1e-9 < *seconds)) {
        engine.Frame(kHeadlessFrame);
        if (engine.Time().realtimeSinceStartup + 1e-9 >= nextReport) {
            PrintStatus(engine);
            nextReport += 60.0;
        }
    }
}

// Measured frames at the display settings' target rate until interrupted (or until the
// seconds have passed).
void RunRealTime(platform::Engine& engine, std::optional<double> seconds) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double nextReport = 60.0;
    while (!gInterrupted && !platform::Application::QuitRequested() &&
           (!seconds || engine.Time().realtimeSinceStartup < *seconds)) {
        auto start = Clock::now();
        float dt = std::chrono::duration<float>(start - last).count();
        last = start;
        engine.Frame(dt);
        if (engine.Time().realtimeSinceStartup >= nextReport) {
            PrintStatus(engine);
            nextReport += 60.0;
        }
        double used = std::chrono::duration<double>(Clock::now() - start).count();
        double sleep = platform::RealTimePacer::SleepAfter(platform::DisplaySettings::TargetFrameRate(), used);
        std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!cl.error.empty()) {
        std::fprintf(stderr, "pellmora: %s\n\n%s", platform::Log::Escape(cl.error).c_str(), CommandLine::Usage().c_str());
        return 1;
    }
    if (cl.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);

    try {
        const std::filesystem::path dataDir =
            cl.dataDir.empty() ? platform::DefaultDataDir() : std::filesystem::path(cl.dataDir);
        const std::string executable = ExecutablePath(argv[0]);
        if (cl.deliverNotifications) {
            // The deliverer holds a lock of its own, never the game's: a starting game ends it.
            platform::ContentLibrary content(cl.contentDir.empty() ? platform::ContentLibrary::DefaultRoot()
                                                                   : std::filesystem::path(cl.contentDir));
            platform::ContentLibrary::SetCurrent(&content);
            content.CheckAll();
            const int code = RunNotificationDeliverer(content, dataDir, executable, [] { return gInterrupted.load(); });
            platform::ContentLibrary::SetCurrent(nullptr);
            return code;
        }
        // A deliverer left by the last run goes before this game takes the folder.
        platform::NotificationDeliverer::EndRunning(dataDir);

        // One game per data folder, held until the process ends.
        platform::DataFolderLock lock(dataDir);
        platform::SqlitePreferenceStore store(dataDir);
        platform::Preferences::Use(&store);
        // Let go of the store only once the engine is gone: the play-time tracker stores the
        // session's end as its object is destroyed.
        struct ReleaseStore {
            ~ReleaseStore() { platform::Preferences::Use(nullptr); }
        } releaseStore;

        platform::ContentLibrary content(cl.contentDir.empty() ? platform::ContentLibrary::DefaultRoot()
                                                               : std::filesystem::path(cl.contentDir));
        platform::ContentLibrary::SetCurrent(&content);
        content.CheckAll();
        if (cl.resetNotificationPermission) platform::DesktopNotificationService::ResetPermission(dataDir);
        if (!cl.timeService.empty()) TimeManager::SetServiceBaseUrl(cl.timeService);

        // Purchases go to the local store, whose ledger sits beside the preferences; a headless
        // run has nobody to tap its sheet, so the catalogue's setting answers. It outlives the
        // engine, whose purchase manager lets go of it when destroyed.
        const auto& catalogue = *content.Asset<platform::purchases::LocalStoreCatalogue>("config/services/purchases");
        platform::purchases::LocalStore purchases(
            dataDir, catalogue, cl.headless ? catalogue.headless : platform::purchases::Confirmation::Player);
        platform::purchases::PurchaseService::Use(&purchases);
        struct ReleasePurchases {
            ~ReleasePurchases() { platform::purchases::PurchaseService::Use(nullptr); }
        } releasePurchases;

        // The headless engine keeps its own device clock, started at the real now and moved
        // by simulated time, so an hour of play is an hour on the game's clocks.
        platform::ManualClock headlessClock(platform::SystemClock().UtcNowTicks());
        platform::EngineOptions options;
        options.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        if (cl.headless) options.manualClock = &headlessClock;
        platform::Engine engine(options);
        platform::AnalyticsSettings analyticsSettings =
            *content.Asset<platform::AnalyticsSettings>("config/services/analytics");
        if (!cl.analyticsUrl.empty()) analyticsSettings.analyticsCollectorUrl = cl.analyticsUrl;
        platform::LocalAnalytics analytics(dataDir / "analytics", analyticsSettings, &engine.Http());
        content.InstallScenes(engine);
        InstallAdService(engine, content, cl.headless, cl.noAds);
        InstallNotificationService(engine, content, dataDir, cl.headless, cl.openedFromNotification, executable);
        engine.Scenes().LoadImmediately(0);

        if (cl.headless) {
            // The status lines are the headless run's report; routine info stays out of it.
            platform::Log::SetStderrLevel(platform::LogLevel::Warning);
            RunHeadless(engine, cl.seconds);
        } else {
            platform::Application::UseSystemUrlOpener();
            RunRealTime(engine, cl.seconds);
        }
        // Quitting leaves the game as losing focus does: the reminders are scheduled afresh.
        if (engine.HasFocus()) engine.SetFocus(false);
        HandOverNotifications(dataDir, executable);
        platform::ContentLibrary::SetCurrent(nullptr);
    } catch (const platform::DataFolderInUse& e) {
        std::fprintf(stderr, "pellmora: %s\n", platform::Log::Escape(e.what()).c_str());
        return 3;
    } catch (const platform::PreferenceFileDamaged& e) {
        std::fprintf(stderr, "pellmora: %s\n", platform::Log::Escape(e.what()).c_str());
        return 2;
    } catch (const platform::ContentError& e) {
        std::fprintf(stderr, "pellmora: content error: %s\n", platform::Log::Escape(e.what()).c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pellmora: %s\n", platform::Log::Escape(e.what()).c_str());
        return 1;
    }
    return 0;
}
