#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/notifications/NotificationService.h"

namespace platform {

// The pending notifications of one data folder, kept in a file of their own beside the
// preference store so that a send or a cancel outlives the process (the deliverer reads it
// after the game has quit). Every change is written at once, through a temporary file and a
// rename, so a reader never sees half a schedule.
class NotificationSchedule {
public:
    struct Entry {
        LocalNotification notification;
        std::string channelId;
    };

    explicit NotificationSchedule(std::filesystem::path file) : _file(std::move(file)) {}

    static std::filesystem::path FileIn(const std::filesystem::path& dataDir) { return dataDir / "notifications.json"; }

    // Reads the file again; a missing file is an empty schedule, a damaged one is logged and
    // read as empty.
    void Load();
    void Save() const;

    std::vector<Entry>& Entries() { return _entries; }
    const std::vector<Entry>& Entries() const { return _entries; }
    // The channel's name by id: what the desktop shows as the notification's category.
    std::map<std::string, std::string>& ChannelNames() { return _channelNames; }
    std::string ChannelName(const std::string& id) const;

    // The earliest fire time, if anything is pending.
    std::optional<DateTime> NextFireTime() const;
    // Takes out what is due at `now` (local time) and moves repeating entries on to their next
    // fire time after `now`; answers the entries to show. The caller saves.
    std::vector<Entry> TakeDue(const DateTime& now);

private:
    std::filesystem::path _file;
    std::vector<Entry> _entries;
    std::map<std::string, std::string> _channelNames;
};

}  // namespace platform
