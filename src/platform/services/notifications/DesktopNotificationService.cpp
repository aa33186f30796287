/*
 * Shows scheduled notifications through the desktop's notification server on the D-Bus session
 * bus, and keeps the player's permission answer in a small JSON file. The connection moves from
 * Idle through Connecting and Asking to Ready, or ends in Unreachable. Answers from the bus arrive
 * as GLib callbacks, so nothing progresses unless Pump runs. A due entry joins the waiting list
 * when it is sent; on the server's reply it moves to the shown list, against which later signals
 * are matched, and is marked in the schedule. One cancellable covers the connection and its calls,
 * and is cancelled before the service goes.
 */
#include "platform/services/notifications/DesktopNotificationService.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/content/JsonReader.h"
#include "platform/device/Process.h"
#include "platform/device/RegularFile.h"
#include "platform/log/Log.h"

namespace platform {

// One show on its way to the server.
struct DesktopNotificationService::Call {
    DesktopNotificationService* service;
    NotificationSchedule::Entry entry;
    // The time DeliverDue was given, kept so that the entry is marked with it however late the
    // reply comes.
    DateTime now;
    int cancels;  // the service's count of cancels when it went out
};

namespace {

constexpr const char* kServerName = "org.freedesktop.Notifications";
constexpr const char* kServerPath = "/org/freedesktop/Notifications";
constexpr const char* kServerInterface = "org.freedesktop.Notifications";
constexpr std::size_t kMaxPermissionBytes = 4096;

std::filesystem::path PermissionFile(const std::filesystem::path& dataDir) {
    return dataDir / "notification-permission.json";
}

// These names are the stored file format: renaming one makes answers already on disk read as not
// asked.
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

// A file that holds no answer reads as never asked: the player is simply asked again. It is
// moved aside, so that it is said once and the next answer does not replace it; one that cannot
// be moved is said once per `logged`.
StoredAnswer ReadAnswer(const std::filesystem::path& dataDir, bool* logged) {
    StoredAnswer stored;
    const RegularFile::Contents file = RegularFile::Read(PermissionFile(dataDir), kMaxPermissionBytes);
    // No file is the normal state before the first answer, so it is neither logged nor moved.
    if (file.status == RegularFile::Contents::Status::Missing) return stored;
    std::string fault = file.reason;
    nlohmann::json j;
    if (file.Ok()) fault = JsonReader::Parse(file.bytes, j, kMaxPermissionBytes);
    if (fault.empty()) {
        // A missing or wrongly typed member throws and counts as a fault. A well-formed but
        // unknown name does not: the answer stays NotAsked, and the refusal count is still read.
        try {
            const std::string name = j.at("answer").get<std::string>();
            for (NotificationPermission p : {NotificationPermission::Granted, NotificationPermission::Denied,
                                             NotificationPermission::PermanentlyDenied})
                if (name == PermissionName(p)) stored.answer = p;
            stored.refusals = j.value("refusals", 0);
        } catch (const std::exception&) {
            fault = "no permission answer";
            stored = {};
        }
    }
    // Once a file that cannot be moved has been reported, later reads skip both the move and the
    // warning. Without a flag to remember it, every read of such a file tries again.
    if (fault.empty() || (logged && *logged)) return stored;
    std::string reason;
    const std::filesystem::path aside = RegularFile::SetAside(PermissionFile(dataDir), reason);
    Log::Warning(
        "Notifications: " + PermissionFile(dataDir).string() + ": " + fault +
        (aside.empty() ? "; it cannot be moved aside (" + reason + ")" : "; it is moved to " + aside.string()) +
        " and the player will be asked again");
    if (logged && aside.empty()) *logged = true;
    return stored;
}

// Starts the program directly, never through a shell, detached from this process's streams.
// Its arguments may carry the player's addresses and keys: they are never logged.
void Launch(const NotificationLauncher& launcher, int number) {
    std::vector<std::string> args = {launcher.program};
    args.insert(args.end(), launcher.arguments.begin(), launcher.arguments.end());
    args.push_back("--opened-from-notification");
    args.push_back(std::to_string(number));
    if (!StartDetached(std::move(args)))
        Log::Warning("Notifications: the game could not be started from a notification");
}

// The session bus of the desktop, where it says it is. GLib would otherwise start a bus of its
// own through the X display when none is set, and wait for it.
std::string SessionBusAddress() {
    // An address set in the environment wins. Otherwise the "bus" entry in the runtime folder is
    // used, but only if it exists and is a socket.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
        struct stat st {};
        if (::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + socket.string();
    }
    return {};
}

// Bus texts must be UTF-8; a schedule may hold anything.
std::string Valid(const std::string& text) {
    gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    std::string out = valid;
    g_free(valid);
    return out;
}

// An answer that comes after the service has gone: its call was cancelled, and `data` is not
// looked at.
bool Cancelled(GError* error) { return error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

std::string Reason(GError* error) { return error ? error->message : "no reason given"; }

}  // namespace

// Only the schedule is read here; the bus is left alone until Initialize, which DeliverDue calls
// itself when something is due and permitted.
DesktopNotificationService::DesktopNotificationService(std::filesystem::path dataDir, std::string applicationName,
                                                       Prompt prompt, std::optional<int> openedFrom)
    : _dataDir(std::move(dataDir)),
      _applicationName(std::move(applicationName)),
      _prompt(std::move(prompt)),
      _openedFrom(openedFrom),
      _schedule(NotificationSchedule::FileIn(_dataDir)) {
    _schedule.Refresh();
}

DesktopNotificationService::~DesktopNotificationService() {
    // Answers still on their way find their calls cancelled; the desktop keeps showing what it
    // shows.
    if (_cancel) {
        // Callbacks hold a bare pointer to this service, and the cancelled error is what tells
        // them not to use it. This must therefore happen before the members go.
        g_cancellable_cancel(_cancel);
        g_object_unref(_cancel);
    }
    if (_bus) {
        g_dbus_connection_signal_unsubscribe(_bus, _actionSignal);
        g_dbus_connection_signal_unsubscribe(_bus, _closedSignal);
        g_dbus_connection_close(_bus, nullptr, nullptr, nullptr);
        g_object_unref(_bus);
    }
}

// Unreachable is final, because Initialize only starts from Idle. Only the first failure is
// logged; later ones return early.
void DesktopNotificationService::Fail(const std::string& what) {
    if (_state == State::Unreachable) return;
    _state = State::Unreachable;
    Log::Warning("Notifications: " + what + "; notifications will not be shown");
}

// Starts the connection and returns without waiting. Repeated calls do nothing once the state has
// left Idle.
void DesktopNotificationService::Initialize() {
    if (_state != State::Idle) return;
    const std::string address = SessionBusAddress();
    if (address.empty()) return Fail("no session bus");
    _state = State::Connecting;
    // The monotonic clock counts microseconds, so a timeout of 2000 ms adds 2000000. The long long
    // factor keeps the product in 64 bits.
    _connectDeadline = g_get_monotonic_time() + kCallTimeoutMs * 1000LL;
    _cancel = g_cancellable_new();
    // A bus address opened by hand needs both flags: one to authenticate as a client, the other to
    // register with the message bus before other calls.
    const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    g_dbus_connection_new_for_address(
        address.c_str(), flags, nullptr, _cancel,
        [](GObject*, GAsyncResult* result, gpointer data) {
            GError* error = nullptr;
            GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, &error);
            // This check comes before `data` is touched, since after a cancel the service may no
            // longer exist.
            if (Cancelled(error)) return g_error_free(error);
            auto* self = static_cast<DesktopNotificationService*>(data);
            if (bus) self->Connected(bus);
            else self->Fail("no session bus (" + Reason(error) + ")");
            if (error) g_error_free(error);
        },
        this);
}

// Takes over the reference to the connection, which the destructor releases.
void DesktopNotificationService::Connected(GDBusConnection* bus) {
    _bus = bus;
    // One handler serves both signals, as each carries the notification's id first. The type is
    // checked before reading, and the id stays 0 if it does not fit.
    auto onSignal = [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                       GVariant* parameters, gpointer data) {
        guint32 id = 0;
        if (g_variant_n_children(parameters) > 0) {
            GVariant* first = g_variant_get_child_value(parameters, 0);
            if (g_variant_is_of_type(first, G_VARIANT_TYPE_UINT32)) id = g_variant_get_uint32(first);
            g_variant_unref(first);
        }
        static_cast<DesktopNotificationService*>(data)->OnSignal(name, id);
    };
    // Both subscriptions are made before any notification can be sent, so no click or close of one
    // is missed.
    _actionSignal = g_dbus_connection_signal_subscribe(bus, nullptr, kServerInterface, "ActionInvoked", kServerPath,
                                                       nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onSignal, this, nullptr);
    _closedSignal =
        g_dbus_connection_signal_subscribe(bus, nullptr, kServerInterface, "NotificationClosed", kServerPath, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, onSignal, this, nullptr);
    _state = State::Asking;
    // Only whether an answer comes matters, not its contents: a session bus can be running with no
    // notification server on it.
    g_dbus_connection_call(
        bus, kServerName, kServerPath, kServerInterface, "GetServerInformation", nullptr, G_VARIANT_TYPE("(ssss)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, _cancel,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            if (Cancelled(error)) return g_error_free(error);
            auto* self = static_cast<DesktopNotificationService*>(data);
            if (reply) {
                self->_state = State::Ready;
                g_variant_unref(reply);
            } else {
                self->Fail("no notification server answered on the session bus (" + Reason(error) + ")");
            }
            if (error) g_error_free(error);
        },
        this);
}

// The connection itself has no time limit of its own: a bus that takes the connection and
// never answers would leave it waiting for ever.
void DesktopNotificationService::CheckDeadline() {
    if (_state != State::Connecting || g_get_monotonic_time() < _connectDeadline) return;
    // The pending connect callback now ends as cancelled and reports nothing, so the failure has
    // to be recorded here. The cancellable stays cancelled, which is harmless as Unreachable
    // starts no further calls.
    g_cancellable_cancel(_cancel);
    Fail("the session bus did not answer");
}

void DesktopNotificationService::CancelAllNotifications() {
    // Shows still on their way have no id to close yet. Each carries the count from when it was
    // sent, and a different count at its reply closes it then.
    ++_cancels;
    for (const Shown& s : _shown)
        if (_bus && _state == State::Ready)
            g_dbus_connection_call(_bus, kServerName, kServerPath, kServerInterface, "CloseNotification",
                                   g_variant_new("(u)", s.id), nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, _cancel,
                                   nullptr, nullptr);
    // The list is emptied without waiting for the server, so a later click on one of these finds
    // no entry and starts nothing.
    _shown.clear();
}

// Touches only entries still in the schedule; notifications already on screen are left to
// CancelAllNotifications.
void DesktopNotificationService::CancelAllScheduledNotifications() {
    _schedule.Refresh();
    _schedule.Entries().clear();
    _schedule.Save();
}

// Registering the same id again replaces its name. Show looks the name up when it sends, so a new
// name also applies to entries scheduled earlier.
void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
    _schedule.Refresh();
    _schedule.ChannelNames()[channel.id] = channel.name;
    _schedule.Save();
}

void DesktopNotificationService::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    _schedule.Refresh();
    _schedule.Entries().push_back(NotificationSchedule::Bounded({notification, channelId}));
    _schedule.Save();
}

// Returns how many shows were sent in this call, not how many the server has accepted. The
// more-due flag it leaves behind makes BeforeFrame call again in the next frame.
int DesktopNotificationService::DeliverDue(const DateTime& now) {
    CheckDeadline();
    _schedule.Refresh();
    _moreDue = false;
    const std::vector<NotificationSchedule::Entry> due = _schedule.Due(now);
    if (due.empty()) return 0;
    // Without permission, due entries are used up silently; otherwise a later grant would release
    // all the old ones at once.
    if (!IsPermissionGranted()) {
        for (const auto& entry : due) _schedule.MarkShown(entry, now);
        _schedule.Save();
        return 0;
    }
    if (_state == State::Idle) Initialize();
    if (_state != State::Ready) {
        // While the connection is still being made the entries stay due and are tried every frame.
        // Once it is unreachable there is no hurry, and only the check each second remains.
        _moreDue = _state != State::Unreachable;
        return 0;
    }
    int sent = 0;
    for (const auto& entry : due) {
        // An entry stays due until the server's reply marks it, so without this test the next
        // frame would send it a second time.
        if (std::find(_waiting.begin(), _waiting.end(), entry) != _waiting.end()) continue;
        // Two bounds apply: shows sent in one call, and shows still unanswered. With a per-call
        // bound of 3 and five new entries due, three go now and the flag brings the rest back next
        // frame.
        if (sent == kShownAtOnce || Waiting() >= kMaxWaiting) {
            _moreDue = true;
            break;
        }
        Show(entry, now);
        ++sent;
    }
    return sent;
}

// Needs a Ready connection and an entry that is not already waiting; DeliverDue sees to both.
void DesktopNotificationService::Show(const NotificationSchedule::Entry& entry, const DateTime& now) {
    if (beforeShow) beforeShow(entry);
    const LocalNotification& n = entry.notification;
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    // Actions are a flat list of key and label pairs. "default" is the key the desktop
    // notification standard gives to a click on the notification itself.
    g_variant_builder_add(&actions, "s", "default");
    g_variant_builder_add(&actions, "s", "Open");
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "category",
                          g_variant_new_string(Valid(_schedule.ChannelName(entry.channelId)).c_str()));
    // The arguments follow Notify's signature: 0 replaces no earlier notification, the empty text
    // names no icon, and -1 leaves the display time to the server. Building the tuple consumes
    // both builders.
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", Valid(_applicationName).c_str(), 0u, "",
                                         Valid(n.title).c_str(), Valid(n.text).c_str(), &actions, &hints, -1);
    _waiting.push_back(entry);
    g_dbus_connection_call(
        _bus, kServerName, kServerPath, kServerInterface, "Notify", parameters, G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, _cancel,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            // Takes ownership first, so the call record is freed on every way out, including the
            // cancelled one.
            std::unique_ptr<Call> call(static_cast<Call*>(data));
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            if (Cancelled(error)) return g_error_free(error);
            DesktopNotificationService* self = call->service;
            // The entry leaves the waiting list whether the show succeeded or failed, so it stops
            // counting towards the waiting bound.
            auto waiting = std::find(self->_waiting.begin(), self->_waiting.end(), call->entry);
            if (waiting != self->_waiting.end()) self->_waiting.erase(waiting);
            if (!reply) {
                // Not shown: the entry stays for the next deliverer or the next start.
                self->Fail("the notification server did not take a notification (" + Reason(error) + ")");
                return g_error_free(error);
            }
            guint32 id = 0;
            g_variant_get(reply, "(u)", &id);
            g_variant_unref(reply);
            if (call->cancels != self->_cancels) {
                // Cancelled while on its way: it goes as every shown one did.
                g_dbus_connection_call(self->_bus, kServerName, kServerPath, kServerInterface, "CloseNotification",
                                       g_variant_new("(u)", id), nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                                       self->_cancel, nullptr, nullptr);
            } else {
                self->_shown.push_back({id, call->entry.notification.number});
            }
            // This also runs for a show that was cancelled on its way, so the entry is used up and
            // does not come back at the next check.
            self->Taken(call->entry, call->now);
        },
        new Call{this, entry, now, _cancels});
}

// Only now is the entry marked shown: a process that ends before the server's answer leaves
// it in the schedule, to be shown by the next one.
void DesktopNotificationService::Taken(const NotificationSchedule::Entry& entry, const DateTime& now) {
    // The reply comes some frames after the send, so the schedule is refreshed again before it is
    // changed, and saved only if the entry was marked.
    _schedule.Refresh();
    if (_schedule.MarkShown(entry, now)) _schedule.Save();
}

// The server reports on the notifications of other programs too, so ids that are not in the shown
// list are ignored.
void DesktopNotificationService::OnSignal(const char* name, unsigned id) {
    auto it = std::find_if(_shown.begin(), _shown.end(), [id](const Shown& s) { return s.id == id; });
    if (it == _shown.end()) return;
    if (std::string_view(name) == "NotificationClosed") {
        _shown.erase(it);
    } else if (_launcher) {
        // The entry stays in the list after a click; only the closed signal or a cancel removes
        // it.
        Launch(*_launcher, it->number);
    }
}

// Runs whatever callbacks are ready and returns without blocking. They therefore run on the
// calling thread, between the service's other work.
void DesktopNotificationService::Pump() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

void DesktopNotificationService::BeforeFrame(Engine& engine) {
    Pump();
    // The schedule is looked at once a second of real time, and in every frame while due
    // entries wait for their turn.
    const double now = engine.Time().realTimeSinceStart;
    if (now < _nextCheck && !_moreDue) return;
    // While more is due, frames in between do not move the next check. If it stands at 10.4,
    // frames at 10.1 and 10.2 deliver without changing it, and one at 10.5 sets it to 11.5.
    if (now >= _nextCheck) _nextCheck = now + 1.0;
    DeliverDue(DateTime::Now());
}

// Usable without a service. A damaged file is moved aside here too, so this read can change the
// folder.
NotificationPermission DesktopNotificationService::StoredPermission(const std::filesystem::path& dataDir) {
    return ReadAnswer(dataDir, nullptr).answer;
}

// With the file gone, both the answer and the refusal count start afresh. An error in removing it
// is ignored.
void DesktopNotificationService::ResetPermission(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::remove(PermissionFile(dataDir), ec);
}

// Both values are written together, replacing the file. A failure is only logged, so the next read
// still finds the earlier state.
void DesktopNotificationService::StorePermission(NotificationPermission answer, int refusals) {
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    const std::string text = nlohmann::json{{"answer", PermissionName(answer)}, {"refusals", refusals}}.dump();
    if (const std::string fault = RegularFile::Replace(PermissionFile(_dataDir), text); !fault.empty())
        Log::Warning("Notifications: the permission answer cannot be kept: " + fault);
}

// The file is read on every call and nothing is cached, so an answer stored or reset elsewhere
// counts at the next delivery.
bool DesktopNotificationService::IsPermissionGranted() {
    return ReadAnswer(_dataDir, &_permissionFileLogged).answer == NotificationPermission::Granted;
}

void DesktopNotificationService::RequestPermission() {
    const StoredAnswer stored = ReadAnswer(_dataDir, &_permissionFileLogged);
    if (stored.answer == NotificationPermission::Granted || stored.answer == NotificationPermission::PermanentlyDenied)
        return;
    // One question at a time; only the player's answer is kept, so a question that could not
    // be put, or was never answered, refuses nothing.
    if (_asking || !_prompt) return;
    _asking = true;
    // The player may answer after the service has gone. The weak pointer expires with the service,
    // and the callback then returns before using `this`.
    std::weak_ptr<int> alive = _alive;
    const bool put = _prompt([this, alive](bool allowed) {
        if (alive.expired()) return;
        _asking = false;
        // The count is read again now, because the file may have changed while the question was
        // open.
        const StoredAnswer before = ReadAnswer(_dataDir, &_permissionFileLogged);
        if (allowed) return StorePermission(NotificationPermission::Granted, before.refusals);
        // The first refusal stores Denied with 1, so the player can be asked again; the second
        // stores PermanentlyDenied with 2, after which RequestPermission returns early.
        const int refusals = before.refusals + 1;
        StorePermission(refusals >= 2 ? NotificationPermission::PermanentlyDenied : NotificationPermission::Denied,
                        refusals);
    });
    // The question was not put, so no answer will clear the flag; left set, it would block every
    // later request.
    if (!put) _asking = false;
}

}  // namespace platform
