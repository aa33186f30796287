#include "platform/services/notifications/NotificationDeliverer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/content/ContentRegistry.h"
#include "platform/device/Process.h"
#include "platform/device/RegularFile.h"
#include "platform/log/Log.h"

namespace platform {

void NotificationSettings::Describe(Fields<NotificationSettings>& f) {
    f.Field("applicationName", &NotificationSettings::applicationName);
    f.Field("headlessPermissionAnswer", &NotificationSettings::headlessPermissionAnswer);
}

static const bool kRegistered = ContentRegistry::RegisterAsset<NotificationSettings>("NotificationSettings");

namespace {

constexpr char kStopRequest[] = "stop";

// The open lock file; closing it lets the lock go.
struct LockHandle {
    int fd = -1;
    ~LockHandle() {
        if (fd >= 0) close(fd);
    }
};

bool StopRequested(int fd) {
    char text[sizeof kStopRequest] = {};
    const ssize_t got = pread(fd, text, sizeof kStopRequest - 1, 0);
    return got == static_cast<ssize_t>(sizeof kStopRequest - 1) && std::string_view(text) == kStopRequest;
}

}  // namespace

int NotificationDeliverer::Run(const std::filesystem::path& dataDir, const std::string& applicationName,
                               const NotificationLauncher& launcher, const std::function<bool()>& stop) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    LockHandle lock;
    std::string reason;
    lock.fd = RegularFile::Open(LockFile(dataDir), O_RDWR | O_CREAT, reason);
    if (lock.fd < 0) {
        Log::Warning("Notifications: the deliverer's lock file " + LockFile(dataDir).string() + ": " + reason);
        return 1;
    }
    if (flock(lock.fd, LOCK_EX | LOCK_NB) != 0) return 0;  // another deliverer serves the folder
    // A request left for a deliverer that had already gone is not meant for this one.
    if (ftruncate(lock.fd, 0) != 0) Log::Warning("Notifications: the deliverer could not clear its lock file");

    DesktopNotificationService service(dataDir, applicationName, nullptr);
    service.Initialize();
    service.SetLauncher(launcher);
    while (!stop() && !StopRequested(lock.fd)) {
        DesktopNotificationService::Pump();
        service.DeliverDue(DateTime::Now());
        if (service.Unreachable()) break;  // said once; the schedule waits for the next one
        if (service.Schedule().Entries().empty() && service.OpenCount() == 0 && service.Waiting() == 0) break;
        // Quicker while due entries wait for their turn, so that a long list is soon shown.
        std::this_thread::sleep_for(std::chrono::milliseconds(service.MoreDue() ? 10 : 100));
    }
    return 0;
}

bool NotificationDeliverer::StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> args = {program, "--deliver-notifications"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const bool started = platform::StartDetached(std::move(args));
    if (!started) Log::Warning("Notifications: the deliverer could not be started");
    return started;
}

void NotificationDeliverer::EndRunning(const std::filesystem::path& dataDir) {
    LockHandle lock;
    std::string reason;
    lock.fd = RegularFile::Open(LockFile(dataDir), O_RDWR, reason);
    if (lock.fd < 0) {
        if (errno != ENOENT)
            Log::Warning("Notifications: the deliverer's lock file " + LockFile(dataDir).string() + ": " + reason);
        return;  // none has ever run here
    }
    // The request is written again at every look: a deliverer that was just starting clears
    // the file once before it reads it.
    for (int i = 0; i < 100; ++i) {
        if (flock(lock.fd, LOCK_EX | LOCK_NB) == 0) {
            if (ftruncate(lock.fd, 0) != 0)
                Log::Warning("Notifications: the deliverer's lock file could not be cleared");
            return;
        }
        if (pwrite(lock.fd, kStopRequest, sizeof kStopRequest - 1, 0) < 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Log::Warning("Notifications: something else holds " + LockFile(dataDir).string() +
                 "; it was asked to stop and did not");
}

}  // namespace platform
