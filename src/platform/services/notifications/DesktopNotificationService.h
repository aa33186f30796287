#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/notifications/NotificationSchedule.h"
#include "platform/services/notifications/NotificationService.h"

typedef struct _NotifyNotification NotifyNotification;

namespace platform {

// How a desktop notification's activation starts the game: the program and its arguments
// before "--opened-from-notification N".
struct NotificationLauncher {
    std::string program;
    std::vector<std::string> arguments;
};

// Notifications on a desktop: shown by the desktop's notification server on the session bus
// (through libnotify), with the channel's name as the category and a default action. The
// schedule lives in a file beside the preference store; what falls due while this process runs
// is shown then. The desktop has no permission of its own for this, so the platform keeps its
// own answer in a file of its own; two refusals deny it for good.
class DesktopNotificationService : public NotificationService {
public:
    // Asks the player; true: allowed.
    using Prompt = std::function<bool()>;

    DesktopNotificationService(std::filesystem::path dataDir, std::string applicationName, Prompt prompt,
                               std::optional<int> openedFrom = std::nullopt);
    ~DesktopNotificationService() override;

    void Initialise() override;
    std::optional<int> LastNotificationIntent() override { return _openedFrom; }
    void CancelAllNotifications() override;
    void CancelAllScheduledNotifications() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    bool IsPermissionGranted() override;
    void RequestPermission() override;

    // Activating a shown notification starts the game with this launcher; none: nothing.
    void SetLauncher(std::optional<NotificationLauncher> launcher) { _launcher = std::move(launcher); }

    // Shows what is due at the local `now`; answers how many were shown.
    int DeliverDue(const DateTime& now);
    // Runs the desktop's pending callbacks (activations, closings) without waiting.
    static void Pump();
    // Shown notifications still on the desktop.
    std::size_t OpenCount() const { return _shown.size(); }
    NotificationSchedule& Schedule() { return _schedule; }
    // False when no session bus or no notification server answered.
    bool Available() const { return _available; }

    static NotificationPermission StoredPermission(const std::filesystem::path& dataDir);
    static void ResetPermission(const std::filesystem::path& dataDir);

    void BeforeFrame(Engine& engine) override;

private:
    struct Shown;
    static void OnAction(NotifyNotification* n, char* action, void* data);
    static void OnClosed(NotifyNotification* n, void* data);
    void Show(const NotificationSchedule::Entry& entry);
    void StorePermission(NotificationPermission answer, int refusals);

    std::filesystem::path _dataDir;
    std::string _applicationName;
    Prompt _prompt;
    std::optional<int> _openedFrom;
    std::optional<NotificationLauncher> _launcher;
    NotificationSchedule _schedule;
    bool _initialised = false;
    bool _available = false;
    std::vector<Shown*> _shown;
    double _nextCheck = 0.0;
};

}  // namespace platform
