#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {
class ContentLibrary;
class Engine;
class FrontEnd;
}  // namespace platform

// The path of the running executable, for the deliverer and for activations.
std::string ExecutablePath(const char* argv0);

// Installs the desktop notification service; the permission prompt is a message box of the
// window's front-end, or the settings' answer headless (no front-end).
void InstallNotificationService(platform::Engine& engine, platform::ContentLibrary& content,
                                const std::filesystem::path& dataDir, platform::FrontEnd* frontEnd,
                                std::optional<int> openedFrom);

// After the last frame: with a schedule left, the "Notifications" setting on and the
// permission granted, a detached deliverer takes over.
void HandOverNotifications(const std::filesystem::path& dataDir, const std::string& executable);

// `pellmora --deliver-notifications`.
int RunNotificationDeliverer(platform::ContentLibrary& content, const std::filesystem::path& dataDir,
                             const std::string& executable, const std::function<bool()>& stop);
