/*
 * Connects desktop notifications to the game's start, its end and the separate deliverer process.
 * While the game runs, the installed service handles them; at quitting, HandOverNotifications may
 * start a detached deliverer with the options from KeptOptions. That process enters
 * RunNotificationDeliverer and builds the same list from its own command line, so the options
 * survive from game to deliverer to game.
 */
#include "app/NotificationStartup.h"

#include <memory>

#include "app/CommandLine.h"
#include "core/config/GameConfig.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/services/notifications/DesktopNotificationService.h"
#include "platform/services/notifications/NotificationDeliverer.h"
#include "platform/services/notifications/PermissionPrompt.h"

namespace {

const platform::NotificationSettings& Settings(platform::ContentLibrary& content) {
    return *content.Asset<platform::NotificationSettings>("config/services/notifications");
}

}  // namespace

// On Linux the /proc link names the running binary whatever the working directory or search path;
// argv0, which may be relative or a bare name, serves only when the link cannot be read.
std::string ExecutablePath(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}

void InstallNotificationService(platform::Engine& engine, platform::ContentLibrary& content,
                                const std::filesystem::path& dataDir, bool window, std::optional<int> openedFrom) {
    const platform::NotificationSettings settings = Settings(content);
    platform::DesktopNotificationService::Prompt prompt;
    if (!window) {
        // The answer is captured by value because the settings copy is local to this function,
        // while the prompt moves into the service. The reply is given inside the call, so a
        // headless run never waits for a player.
        prompt = [answer =
                      settings.headlessPermissionAnswer](const platform::DesktopNotificationService::Answer& reply) {
            reply(answer);
            return true;
        };
    } else {
        prompt = platform::PermissionPrompt::OverTheGame(settings.applicationName);
    }
    auto service = std::make_unique<platform::DesktopNotificationService>(dataDir, settings.applicationName,
                                                                          std::move(prompt), openedFrom);
    // No launcher: an activation while this game runs starts nothing, the game is already
    // there (and a second one could not take the data folder).
    platform::NotificationService::Install(engine, std::move(service));
}

std::vector<std::string> KeptOptions(const CommandLine& cl, const std::filesystem::path& dataDir) {
    // The data folder is passed even when the player named none, so the deliverer works on the
    // folder this game used.
    std::vector<std::string> kept = {"--data-dir", dataDir.string()};
    auto keep = [&kept](const char* option, const std::string& value) {
        // An unset option is left out whole; a name without its value would make the next option
        // read as the value.
        if (value.empty()) return;
        kept.push_back(option);
        kept.push_back(value);
    };
    keep("--content-dir", cl.contentDir);
    keep("--time-service", cl.timeService);
    keep("--analytics-url", cl.analyticsUrl);
    if (cl.noAds) kept.push_back("--no-ads");
    // Both sides must be positive: 1280 and 720 give "1280x720", while 1280 and 0 keep no size.
    if (cl.windowWidth > 0 && cl.windowHeight > 0)
        keep("--window-size", std::to_string(cl.windowWidth) + "x" + std::to_string(cl.windowHeight));
    return kept;
}

// Each check returns early, so no process is started unless all of them pass. The caller first
// takes focus from the engine, which schedules the reminders afresh; called before that, this
// would judge an outdated schedule.
void HandOverNotifications(const std::filesystem::path& dataDir, const std::string& executable, const CommandLine& cl) {
    if (!GameConfig::Notifications()) return;
    if (platform::DesktopNotificationService::StoredPermission(dataDir) != platform::NotificationPermission::Granted)
        return;
    platform::NotificationSchedule schedule(platform::NotificationSchedule::FileIn(dataDir));
    schedule.Refresh();
    if (schedule.Entries().empty()) return;
    platform::NotificationDeliverer::StartDetached(executable, KeptOptions(cl, dataDir));
}

int RunNotificationDeliverer(platform::ContentLibrary& content, const std::filesystem::path& dataDir,
                             const std::string& executable, const CommandLine& cl, const std::function<bool()>& stop) {
    // The deliverer was started with the kept options of its game: the games it starts get them.
    return platform::NotificationDeliverer::Run(dataDir, Settings(content).applicationName,
                                                {executable, KeptOptions(cl, dataDir)}, stop);
}
