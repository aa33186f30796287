#include "app/NotificationStartup.h"

#include <unistd.h>

#include <memory>

#include "core/config/GameConfig.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/services/notifications/DesktopNotificationService.h"
#include "platform/services/notifications/NotificationDeliverer.h"
#include "platform/window/FrontEnd.h"

namespace {

const platform::NotificationSettings& Settings(platform::ContentLibrary& content) {
    return *content.Asset<platform::NotificationSettings>("config/services/notifications");
}

platform::NotificationLauncher Launcher(const std::string& executable, const std::filesystem::path& dataDir) {
    return {executable, {"--data-dir", dataDir.string()}};
}

}  // namespace

std::string ExecutablePath(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}

void InstallNotificationService(platform::Engine& engine, platform::ContentLibrary& content,
                                const std::filesystem::path& dataDir, platform::FrontEnd* frontEnd,
                                std::optional<int> openedFrom) {
    const platform::NotificationSettings settings = Settings(content);
    platform::DesktopNotificationService::Prompt prompt;
    if (!frontEnd)
        prompt = [answer = settings.headlessPermissionAnswer] { return answer; };
    else  // the platform's own prompt: a system message box with the two answers
        prompt = [frontEnd, name = settings.applicationName] {
            return frontEnd->Ask(name, name + " would like to send you notifications.", "Allow", "Don't allow");
        };
    auto service = std::make_unique<platform::DesktopNotificationService>(dataDir, settings.applicationName,
                                                                          std::move(prompt), openedFrom);
    // No launcher: an activation while this game runs starts nothing, the game is already
    // there (and a second one could not take the data folder).
    platform::NotificationService::Install(engine, std::move(service));
}

void HandOverNotifications(const std::filesystem::path& dataDir, const std::string& executable) {
    if (!GameConfig::Notifications()) return;
    if (platform::DesktopNotificationService::StoredPermission(dataDir) != platform::NotificationPermission::Granted)
        return;
    platform::NotificationSchedule schedule(platform::NotificationSchedule::FileIn(dataDir));
    schedule.Load();
    if (schedule.Entries().empty()) return;
    platform::NotificationDeliverer::StartDetached(executable, dataDir);
}

int RunNotificationDeliverer(platform::ContentLibrary& content, const std::filesystem::path& dataDir,
                             const std::string& executable, const std::function<bool()>& stop) {
    return platform::NotificationDeliverer::Run(dataDir, Settings(content).applicationName,
                                                Launcher(executable, dataDir), stop);
}
