#include "app/NotificationStartup.h"

#include <SDL.h>
#include <unistd.h>

#include <memory>

#include "core/config/GameConfig.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/services/notifications/DesktopNotificationService.h"
#include "platform/services/notifications/NotificationDeliverer.h"

namespace {

const platform::NotificationSettings& Settings(platform::ContentLibrary& content) {
    return *content.Asset<platform::NotificationSettings>("config/services/notifications");
}

platform::NotificationLauncher Launcher(const std::string& executable, const std::filesystem::path& dataDir) {
    return {executable, {"--data-dir", dataDir.string()}};
}

// The platform's own prompt: a system message box with the two answers.
bool AskInMessageBox(const std::string& applicationName) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Don't allow"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Allow"},
    };
    const std::string text = applicationName + " would like to send you notifications.";
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, applicationName.c_str(), text.c_str(),
                                    2, buttons, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return false;  // no display: nobody allowed it
    return pressed == 1;
}

}  // namespace

std::string ExecutablePath(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}

void InstallNotificationService(platform::Engine& engine, platform::ContentLibrary& content,
                                const std::filesystem::path& dataDir, bool headless, std::optional<int> openedFrom) {
    const platform::NotificationSettings settings = Settings(content);
    platform::DesktopNotificationService::Prompt prompt;
    if (headless)
        prompt = [answer = settings.headlessPermissionAnswer] { return answer; };
    else
        prompt = [name = settings.applicationName] { return AskInMessageBox(name); };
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
