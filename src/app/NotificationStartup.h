#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct CommandLine;

namespace platform {
class ContentLibrary;
class Engine;
}  // namespace platform

// The path of the running executable, for the deliverer and for activations.
std::string ExecutablePath(const char* argv0);

// Installs the desktop notification service; the permission is asked on a prompt drawn over the
// game in a window, and answered by the settings headless.
void InstallNotificationService(platform::Engine& engine, platform::ContentLibrary& content,
                                const std::filesystem::path& dataDir, bool window, std::optional<int> openedFrom);

// The options a game started from a notification keeps from the game that scheduled it: the
// data and content folders, the services' addresses, adverts off and the window's size. They
// go to the deliverer, which passes them on to every game it starts.
std::vector<std::string> KeptOptions(const CommandLine& cl, const std::filesystem::path& dataDir);

// After the last frame: with a schedule left, the "Notifications" setting on and the
// permission granted, a detached deliverer takes over.
void HandOverNotifications(const std::filesystem::path& dataDir, const std::string& executable, const CommandLine& cl);

// `pellmora --deliver-notifications`.
int RunNotificationDeliverer(platform::ContentLibrary& content, const std::filesystem::path& dataDir,
                             const std::string& executable, const CommandLine& cl, const std::function<bool()>& stop);
