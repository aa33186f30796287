// Pellmora's entry point: reads the command line, opens the player's data, loads the content
// and runs frames, headless (as fast as the machine allows) or in the desktop window.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/AdStartup.h"
#include "app/CommandLine.h"
#include "app/ContentRules.h"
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
#include "platform/prefs/StoreUpkeep.h"
#include "platform/services/analytics/LocalAnalytics.h"
#include "platform/services/notifications/DesktopNotificationService.h"
#include "platform/services/notifications/NotificationDeliverer.h"
#include "platform/services/purchases/LocalStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/render/Drawing.h"
#include "platform/window/FrontEnd.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/render/Sprite.h"

namespace {

std::atomic<bool> gInterrupted{false};

void OnInterrupt(int) { gInterrupted = true; }

constexpr float kHeadlessFrame = 1.0f / 40.0f;

void PrintStatus(const platform::Engine& engine) {
    std::puts(
        HeadlessStatus::Format(HeadlessStatus::Capture(engine.Time().realTimeSinceStart, Customer::customersServed))
            .c_str());
    std::fflush(stdout);
}

// Simulated seconds on a fixed frame, with one status line per simulated minute.
void RunHeadless(platform::Engine& engine, std::optional<double> seconds, std::optional<long> frames) {
    double nextReport = 60.0;
    while (!gInterrupted && !platform::Application::QuitRequested() &&
           (!seconds || engine.Time().realTimeSinceStart + 1e-9 < *seconds) &&
           (!frames || engine.Time().frameCount < *frames)) {
        engine.Frame(kHeadlessFrame);
        if (engine.Time().realTimeSinceStart + 1e-9 >= nextReport) {
            PrintStatus(engine);
            nextReport += 60.0;
        }
    }
}

// The window's loop: events, a frame, sound, then the picture. With a number of frames each
// frame is a fixed 1/40 s run at once (for pictures and tests), else frames are measured and
// paced on the target frame rate. While the window is out of sight the engine is paused: the
// loop runs no frame and sleeps on the window's event queue until the window is back.
int RunWindowed(platform::Engine& engine, platform::FrontEnd& window, const CommandLine& cl) {
    using Clock = std::chrono::steady_clock;
    platform::Drawing& drawing = window.GetDrawing();
    platform::RealTimePacer pacer;
    const auto begin = Clock::now();
    const auto now = [begin] { return std::chrono::duration<double>(Clock::now() - begin).count(); };
    double last = now();
    while (!gInterrupted && !platform::Application::QuitRequested() &&
           (!cl.seconds || engine.Time().realTimeSinceStart < *cl.seconds)) {
        if (engine.IsPaused()) {
            // Woken now and then to notice an interrupt.
            window.WaitForEvents(engine, 250);
            last = now();  // the time away is no frame's time
            continue;
        }
        const double start = now();
        const float dt = cl.frames ? kHeadlessFrame : static_cast<float>(start - last);
        last = start;
        window.PumpEvents(engine);
        engine.Frame(dt);
        window.UpdateSound();
        if (cl.frames && engine.Time().frameCount >= *cl.frames) {
            if (!cl.screenshot.empty()) {
                if (!drawing.DrewLastFrame()) drawing.DrawFrame(engine);
                if (!drawing.ReadFramebuffer().SavePng(cl.screenshot)) return 1;
            }
            break;
        }
        window.Present();
        if (cl.frames) continue;
        const std::chrono::duration<double> next(
            pacer.NextFrameStart(now(), platform::DisplaySettings::TargetFrameRate()));
        std::this_thread::sleep_until(begin + std::chrono::duration_cast<Clock::duration>(next));
    }
    return 0;
}

// Draws in phase 9 of the engine's frame with the window's drawing.
class DrawPhase final : public platform::EngineModule {
public:
    explicit DrawPhase(platform::Drawing& drawing) : _drawing(drawing) {}
    void BeforeFrame(platform::Engine& engine) override { _drawing.BeforeFrame(engine); }
    void Draw(platform::Engine& engine) override { _drawing.Draw(engine); }

private:
    platform::Drawing& _drawing;
};

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!cl.error.empty()) {
        std::fprintf(stderr, "pellmora: %s\n\n%s", platform::Log::Escape(cl.error).c_str(),
                     CommandLine::Usage().c_str());
        return 1;
    }
    if (cl.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (!cl.notice.empty()) std::printf("pellmora: %s\n", platform::Log::Escape(cl.notice).c_str());
    if (!cl.headless && !platform::DisplayAvailable()) {
        if (!cl.screenshot.empty() || !cl.inputScript.empty()) {
            std::fprintf(stderr, "pellmora: --screenshot and --input need a display (DISPLAY or WAYLAND_DISPLAY)\n");
            return 1;
        }
        std::puts("pellmora: no display (DISPLAY or WAYLAND_DISPLAY is not set): running headless");
        cl.headless = true;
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
            const int code =
                RunNotificationDeliverer(content, dataDir, executable, cl, [] { return gInterrupted.load(); });
            platform::ContentLibrary::SetCurrent(nullptr);
            return code;
        }
        // A deliverer left by the last run goes before this game takes the folder.
        platform::NotificationDeliverer::EndRunning(dataDir);

        platform::Application::SetDataFolder(dataDir);
        // One game per data folder, held until the process ends.
        platform::DataFolderLock lock(dataDir);
        platform::SqlitePreferenceStore store(dataDir);
        platform::Preferences::Use(&store);
        // Let go of the store only once the engine is gone: the play-time tracker stores the
        // session's end as its object is destroyed. A clean quit then backs the store up, so a
        // file damaged later loses nothing of this session.
        struct ReleaseStore {
            platform::SqlitePreferenceStore& store;
            bool cleanQuit = false;
            ~ReleaseStore() {
                platform::Preferences::Use(nullptr);
                if (cleanQuit && store.StoreKeptWrites() && store.ChangedSinceBackup()) store.Backup();
            }
        } releaseStore{store};

        platform::ContentLibrary content(cl.contentDir.empty() ? platform::ContentLibrary::DefaultRoot()
                                                               : std::filesystem::path(cl.contentDir));
        platform::ContentLibrary::SetCurrent(&content);
        ContentRules::Register();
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

        // A script that cannot be used ends the start before any window opens.
        const std::vector<platform::ScriptedEvent> script =
            cl.inputScript.empty() ? std::vector<platform::ScriptedEvent>{}
                                   : platform::ParseInputScript(CommandLine::ReadInputScript(cl.inputScript));

        // The window and the sound come first: sources pick their back-end when they are made.
        // A display that does not answer is treated as no display, unless a picture or an
        // input script needs the window.
        std::unique_ptr<platform::FrontEnd> window;
        if (!cl.headless) {
            platform::WindowOptions windowOptions;
            windowOptions.width = cl.windowWidth;
            windowOptions.height = cl.windowHeight;
            try {
                window = platform::OpenFrontEnd(executable, windowOptions);
            } catch (const std::runtime_error& e) {
                if (!cl.screenshot.empty() || !cl.inputScript.empty()) throw;
                std::printf("pellmora: %s: running headless\n", e.what());
                cl.headless = true;
            }
        }
        if (window) {
            // Price and reward labels name no icons of their own: they draw the currency icons.
            platform::Label::SetDefaultSprites(content.Asset<platform::SpriteList>("config/label_sprites")->sprites);
            if (!cl.inputScript.empty()) window->Script(script);
            window->OpenSound();
        }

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

        if (window) engine.AddModule(std::make_unique<DrawPhase>(window->GetDrawing()));
        platform::StoreUpkeep::Tell tell;
        if (window) tell = [](platform::Engine& e, const std::string& text) { platform::ShowNotice(e, text); };
        engine.AddModule(std::make_unique<platform::StoreUpkeep>(store, tell));
        content.InstallScenes(engine);
        InstallAdService(engine, content, cl.headless, cl.noAds);
        InstallNotificationService(engine, content, dataDir, window != nullptr, cl.openedFromNotification);
        engine.Scenes().LoadImmediately(0);
        // A save or a ledger put back from a backup is worth telling the player, who sees it over
        // the game.
        std::string recovered = store.RecoveryNote();
        if (const std::string& ledger = purchases.Ledger().RecoveryNote(); !ledger.empty())
            recovered += (recovered.empty() ? "" : "\n\n") + ledger;
        if (window && !recovered.empty()) platform::ShowNotice(engine, recovered);

        if (cl.headless) {
            // The status lines are the headless run's report; routine info stays out of it.
            platform::Log::SetStderrLevel(platform::LogLevel::Warning);
            RunHeadless(engine, cl.seconds, cl.frames);
        } else {
            platform::Application::UseSystemUrlOpener();
            if (int code = RunWindowed(engine, *window, cl); code != 0) return code;
        }
        // Quitting leaves the game as losing focus does: the reminders are scheduled afresh.
        if (engine.HasFocus()) engine.SetFocus(false);
        HandOverNotifications(dataDir, executable, cl);
        platform::ContentLibrary::SetCurrent(nullptr);
        releaseStore.cleanQuit = true;
    } catch (const platform::DataFolderInUse& e) {
        std::fprintf(stderr, "pellmora: %s\n", platform::Log::Escape(e.what()).c_str());
        return 3;
    } catch (const platform::StoreFileRefused& e) {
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
