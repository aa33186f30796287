#include "platform/services/notifications/NotificationDeliverer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/content/ContentRegistry.h"
#include "platform/device/Process.h"
#include "platform/log/Log.h"


namespace platform {

void NotificationSettings::Describe(Fields<NotificationSettings>& f) {
    f.Field("applicationName", &NotificationSettings::applicationName);
    f.Field("headlessPermissionAnswer", &NotificationSettings::headlessPermissionAnswer);
}

static const bool kRegistered = ContentRegistry::RegisterAsset<NotificationSettings>("NotificationSettings");

namespace {

// The open lock file; closing it lets the lock go.
struct LockHandle {
    int fd = -1;
    ~LockHandle() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

int NotificationDeliverer::Run(const std::filesystem::path& dataDir, const std::string& applicationName,
                               const NotificationLauncher& launcher, const std::function<bool()>& stop) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    LockHandle lock;
    lock.fd = open(LockFile(dataDir).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock.fd < 0) {
        Log::Warning("Notifications: the deliverer's lock file could not be opened");
        return 1;
    }
    if (flock(lock.fd, LOCK_EX | LOCK_NB) != 0) return 0;  // another deliverer serves the folder
    const std::string pid = std::to_string(getpid());
    if (ftruncate(lock.fd, 0) != 0 || write(lock.fd, pid.data(), pid.size()) < 0)
        Log::Warning("Notifications: the deliverer could not write its process id");

    DesktopNotificationService service(dataDir, applicationName, nullptr);
    service.Initialise();
    service.SetLauncher(launcher);
    while (!stop()) {
        service.DeliverDue(DateTime::Now());
        DesktopNotificationService::Pump();
        if (service.Schedule().Entries().empty() && service.OpenCount() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

bool NotificationDeliverer::StartDetached(const std::string& program, const std::filesystem::path& dataDir) {
    std::vector<std::string> args = {program, "--deliver-notifications", "--data-dir", dataDir.string()};
    const bool started = platform::StartDetached(std::move(args));
    if (!started) Log::Warning("Notifications: the deliverer could not be started");
    return started;
}

void NotificationDeliverer::EndRunning(const std::filesystem::path& dataDir) {
    LockHandle lock;
    lock.fd = open(LockFile(dataDir).c_str(), O_RDWR | O_CLOEXEC);
    if (lock.fd < 0) return;  // none has ever run here
    if (flock(lock.fd, LOCK_EX | LOCK_NB) == 0) return;  // none runs now
    char text[32] = {};
    const ssize_t read_ = pread(lock.fd, text, sizeof text - 1, 0);
    const long pid = read_ > 0 ? std::strtol(text, nullptr, 10) : 0;
    if (pid > 0) kill(static_cast<pid_t>(pid), SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (flock(lock.fd, LOCK_EX | LOCK_NB) == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Log::Warning("Notifications: the running deliverer did not end");
}

}  // namespace platform
