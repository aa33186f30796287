#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/notifications/NotificationSchedule.h"
#include "platform/services/notifications/NotificationService.h"

typedef struct _GDBusConnection GDBusConnection;  // NOLINT(bugprone-reserved-identifier): GIO's own names
typedef struct _GCancellable GCancellable;        // NOLINT(bugprone-reserved-identifier)

namespace platform {

// How a desktop notification's activation starts the game: the program and its arguments
// before "--opened-from-notification N".
struct NotificationLauncher {
    std::string program;
    std::vector<std::string> arguments;
};

// Notifications on a desktop: shown by the desktop's notification server on the session bus,
// with the channel's name as the category and a default action. Every bus call goes out without
// waiting and has a short time limit; a server that does not answer is logged once and treated
// as absent. The schedule lives in a file beside the preference store; what falls due while this
// process runs is shown then, a few at a time, and an entry leaves the schedule only once the
// server has taken it. The desktop has no permission of its own for this, so the platform keeps
// its own answer in a file of its own; two refusals by the player deny it for good.
class DesktopNotificationService : public NotificationService {
public:
    // Puts the question to the player and answers whether it could be put. `answer` is called
    // once, with true for allowed, when the player has answered; never when nobody answered.
    using Answer = std::function<void(bool allowed)>;
    using Prompt = std::function<bool(Answer answer)>;

    // Notifications handed to the server in one call of DeliverDue (one frame), and waiting for
    // its answer at any time.
    static constexpr int kShownAtOnce = 3;
    static constexpr int kMaxWaiting = 8;
    // How long a bus call, or the connection to the bus, may take.
    static constexpr int kCallTimeoutMs = 3000;

    DesktopNotificationService(std::filesystem::path dataDir, std::string applicationName, Prompt prompt,
                               std::optional<int> openedFrom = std::nullopt);
    ~DesktopNotificationService() override;

    // Starts connecting to the session bus and asking for the notification server.
    void Initialize() override;
    std::optional<int> LastNotificationIntent() override { return _openedFrom; }
    void CancelAllNotifications() override;
    void CancelAllScheduledNotifications() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    bool IsPermissionGranted() override;
    void RequestPermission() override;

    // Activating a shown notification starts the game with this launcher; none: nothing.
    void SetLauncher(std::optional<NotificationLauncher> launcher) { _launcher = std::move(launcher); }

    // Hands what is due at the local `now` to the server, at most kShownAtOnce; answers how many
    // went out. Without the permission, due entries pass unseen, as a phone's would.
    int DeliverDue(const DateTime& now);
    // Runs the pending bus answers and signals (shows, activations, closings) without waiting.
    static void Pump();
    // Shown notifications still on the desktop.
    std::size_t OpenCount() const { return _shown.size(); }
    // Shows sent and not yet answered.
    int Waiting() const { return static_cast<int>(_waiting.size()); }
    // Due entries left for a later call of DeliverDue.
    bool MoreDue() const { return _moreDue; }
    NotificationSchedule& Schedule() { return _schedule; }
    // The notification server has answered; false while connecting and after a failure.
    bool Available() const { return _state == State::Ready; }
    // No session bus, or no notification server that answers: nothing will be shown.
    bool Unreachable() const { return _state == State::Unreachable; }

    // Called just before an entry goes to the server: where a test stops the process.
    std::function<void(const NotificationSchedule::Entry&)> beforeShow;

    static NotificationPermission StoredPermission(const std::filesystem::path& dataDir);
    static void ResetPermission(const std::filesystem::path& dataDir);

    void BeforeFrame(Engine& engine) override;

private:
    enum class State { Idle, Connecting, Asking, Ready, Unreachable };
    struct Shown {
        unsigned id;
        int number;
    };
    struct Call;

    void Connected(GDBusConnection* bus);
    void Fail(const std::string& what);
    void Show(const NotificationSchedule::Entry& entry, const DateTime& now);
    void Taken(const NotificationSchedule::Entry& entry, const DateTime& now);
    void OnSignal(const char* name, unsigned id);
    void CheckDeadline();
    void StorePermission(NotificationPermission answer, int refusals);

    std::filesystem::path _dataDir;
    std::string _applicationName;
    Prompt _prompt;
    std::optional<int> _openedFrom;
    std::optional<NotificationLauncher> _launcher;
    NotificationSchedule _schedule;
    State _state = State::Idle;
    std::int64_t _connectDeadline = 0;  // monotonic microseconds
    GCancellable* _cancel = nullptr;
    GDBusConnection* _bus = nullptr;
    unsigned _actionSignal = 0, _closedSignal = 0;
    std::vector<NotificationSchedule::Entry> _waiting;
    std::vector<Shown> _shown;
    bool _moreDue = false;
    int _cancels = 0;  // CancelAllNotifications so far
    bool _asking = false;
    bool _permissionFileLogged = false;
    double _nextCheck = 0.0;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace platform
