#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/services/notifications/DesktopNotificationService.h"

namespace platform {

// The desktop notification settings (an authored asset beside the other service settings).
struct NotificationSettings {
    std::string applicationName = "Pellmora";
    // The answer to a permission request in a headless run, where nobody can be asked.
    bool headlessPermissionAnswer = true;

    static void Describe(Fields<NotificationSettings>& f);
};

// Shows the schedule's notifications after the game has quit: one process per data folder,
// holding a lock file. The starting game ends it by writing a stop request into that file,
// which the deliverer reads every tenth of a second; no process is ever signalled by a number
// read from a file.
class NotificationDeliverer {
public:
    static std::filesystem::path LockFile(const std::filesystem::path& dataDir) {
        return dataDir / "notifications.lock";
    }

    // Waits for the next fire time, shows what is due, and ends when the schedule is empty and
    // nothing it showed is still open (an open one can still be activated), when no
    // notification server answers, when the lock file asks it to stop or `stop` answers true,
    // or at once when another deliverer holds the folder. Answers the exit code.
    static int Run(const std::filesystem::path& dataDir, const std::string& applicationName,
                   const NotificationLauncher& launcher, const std::function<bool()>& stop);

    // Starts `program --deliver-notifications` with `arguments` (the data folder and the
    // options a game started from a notification keeps), detached from this process.
    static bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);

    // Ends the deliverer of the folder, if one runs, and waits (a little) until it has gone.
    static void EndRunning(const std::filesystem::path& dataDir);
};

}  // namespace platform
