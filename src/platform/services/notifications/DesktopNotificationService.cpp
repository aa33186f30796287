#include "platform/services/notifications/DesktopNotificationService.h"

#include <libnotify/notify.h>
#include <fcntl.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/device/Process.h"
#include "platform/log/Log.h"


namespace platform {

// One notification on the desktop; owned by the service until the desktop closes it.
struct DesktopNotificationService::Shown {
    DesktopNotificationService* service;
    NotifyNotification* notification;
    int number;
};

namespace {

std::filesystem::path PermissionFile(const std::filesystem::path& dataDir) {
    return dataDir / "notification-permission.json";
}

const char* PermissionName(NotificationPermission p) {
    switch (p) {
        case NotificationPermission::Granted: return "granted";
        case NotificationPermission::Denied: return "denied";
        case NotificationPermission::PermanentlyDenied: return "permanently-denied";
        default: return "not-asked";
    }
}

struct StoredAnswer {
    NotificationPermission answer = NotificationPermission::NotAsked;
    int refusals = 0;
};

StoredAnswer ReadAnswer(const std::filesystem::path& dataDir) {
    StoredAnswer stored;
    std::ifstream in(PermissionFile(dataDir));
    if (!in) return stored;
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        const std::string name = j.at("answer").get<std::string>();
        for (NotificationPermission p : {NotificationPermission::Granted, NotificationPermission::Denied,
                                         NotificationPermission::PermanentlyDenied})
            if (name == PermissionName(p)) stored.answer = p;
        stored.refusals = j.value("refusals", 0);
    } catch (const std::exception&) {
        // A damaged answer reads as never asked: the player is simply asked again.
    }
    return stored;
}

// Starts the program directly, never through a shell, detached from this process's streams.
void Launch(const NotificationLauncher& launcher, int number) {
    std::vector<std::string> args = {launcher.program};
    args.insert(args.end(), launcher.arguments.begin(), launcher.arguments.end());
    args.push_back("--opened-from-notification");
    args.push_back(std::to_string(number));
    if (!StartDetached(std::move(args))) Log::Warning("Notifications: the game could not be started from a notification");
}

}  // namespace

DesktopNotificationService::DesktopNotificationService(std::filesystem::path dataDir, std::string applicationName,
                                                       Prompt prompt, std::optional<int> openedFrom)
    : _dataDir(std::move(dataDir)),
      _applicationName(std::move(applicationName)),
      _prompt(std::move(prompt)),
      _openedFrom(openedFrom),
      _schedule(NotificationSchedule::FileIn(_dataDir)) {
    _schedule.Load();
}

DesktopNotificationService::~DesktopNotificationService() {
    // The desktop keeps showing them; only our handles go.
    for (Shown* s : _shown) {
        g_signal_handlers_disconnect_by_data(s->notification, s);
        g_object_unref(s->notification);
        delete s;
    }
}

void DesktopNotificationService::Initialise() {
    if (_initialised) return;
    _initialised = true;
    if (!notify_is_initted() && !notify_init(_applicationName.c_str())) {
        Log::Warning("Notifications: no session bus; notifications will not be shown");
        return;
    }
    char* name = nullptr;
    if (!notify_get_server_info(&name, nullptr, nullptr, nullptr)) {
        Log::Warning("Notifications: no notification server on the session bus; notifications will not be shown");
        return;
    }
    g_free(name);
    _available = true;
}

void DesktopNotificationService::CancelAllNotifications() {
    for (Shown* s : _shown) {
        g_signal_handlers_disconnect_by_data(s->notification, s);
        if (_available) notify_notification_close(s->notification, nullptr);
        g_object_unref(s->notification);
        delete s;
    }
    _shown.clear();
}

void DesktopNotificationService::CancelAllScheduledNotifications() {
    _schedule.Load();
    _schedule.Entries().clear();
    _schedule.Save();
}

void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
    _schedule.Load();
    _schedule.ChannelNames()[channel.id] = channel.name;
    _schedule.Save();
}

void DesktopNotificationService::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    _schedule.Load();
    _schedule.Entries().push_back({notification, channelId});
    _schedule.Save();
}

int DesktopNotificationService::DeliverDue(const DateTime& now) {
    _schedule.Load();
    if (!_schedule.NextFireTime() || *_schedule.NextFireTime() > now) return 0;
    const std::vector<NotificationSchedule::Entry> due = _schedule.TakeDue(now);
    _schedule.Save();
    for (const auto& entry : due) Show(entry);
    return static_cast<int>(due.size());
}

void DesktopNotificationService::Show(const NotificationSchedule::Entry& entry) {
    if (!_initialised) Initialise();
    if (!_available || !IsPermissionGranted()) return;
    NotifyNotification* n =
        notify_notification_new(entry.notification.title.c_str(), entry.notification.text.c_str(), nullptr);
    notify_notification_set_category(n, _schedule.ChannelName(entry.channelId).c_str());
    auto* shown = new Shown{this, n, entry.notification.number};
    notify_notification_add_action(n, "default", "Open", &DesktopNotificationService::OnAction, shown, nullptr);
    g_signal_connect(n, "closed", G_CALLBACK(&DesktopNotificationService::OnClosed), shown);
    GError* error = nullptr;
    if (!notify_notification_show(n, &error)) {
        Log::Warning(std::string("Notifications: the desktop refused a notification: ") +
                     (error ? error->message : "no reason given"));
        if (error) g_error_free(error);
        g_object_unref(n);
        delete shown;
        return;
    }
    _shown.push_back(shown);
}

void DesktopNotificationService::OnAction(NotifyNotification*, char*, void* data) {
    auto* shown = static_cast<Shown*>(data);
    if (shown->service->_launcher) Launch(*shown->service->_launcher, shown->number);
}

void DesktopNotificationService::OnClosed(NotifyNotification*, void* data) {
    auto* shown = static_cast<Shown*>(data);
    DesktopNotificationService* service = shown->service;
    auto it = std::find(service->_shown.begin(), service->_shown.end(), shown);
    if (it == service->_shown.end()) return;
    service->_shown.erase(it);
    g_signal_handlers_disconnect_by_data(shown->notification, shown);
    g_object_unref(shown->notification);
    delete shown;
}

void DesktopNotificationService::Pump() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

void DesktopNotificationService::BeforeFrame(Engine& engine) {
    Pump();
    // The schedule is a file: looked at once a second of real time, not every frame.
    const double now = engine.Time().realTimeSinceStart;
    if (now < _nextCheck) return;
    _nextCheck = now + 1.0;
    DeliverDue(DateTime::Now());
}

NotificationPermission DesktopNotificationService::StoredPermission(const std::filesystem::path& dataDir) {
    return ReadAnswer(dataDir).answer;
}

void DesktopNotificationService::ResetPermission(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::remove(PermissionFile(dataDir), ec);
}

void DesktopNotificationService::StorePermission(NotificationPermission answer, int refusals) {
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    std::ofstream out(PermissionFile(_dataDir), std::ios::trunc);
    out << nlohmann::json{{"answer", PermissionName(answer)}, {"refusals", refusals}}.dump();
}

bool DesktopNotificationService::IsPermissionGranted() {
    return ReadAnswer(_dataDir).answer == NotificationPermission::Granted;
}

void DesktopNotificationService::RequestPermission() {
    const StoredAnswer stored = ReadAnswer(_dataDir);
    if (stored.answer == NotificationPermission::Granted || stored.answer == NotificationPermission::PermanentlyDenied)
        return;
    const bool allowed = _prompt && _prompt();
    if (allowed) return StorePermission(NotificationPermission::Granted, stored.refusals);
    const int refusals = stored.refusals + 1;
    StorePermission(refusals >= 2 ? NotificationPermission::PermanentlyDenied : NotificationPermission::Denied,
                    refusals);
}

}  // namespace platform
