#pragma once
#include <sys/types.h>

#include <cstddef>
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
// rename, so a reader never sees half a schedule. The file is outside input: it is read again
// only when it changed, within a size limit, and what cannot be read is moved aside once.
class NotificationSchedule {
public:
    struct Entry {
        LocalNotification notification;
        std::string channelId;

        bool operator==(const Entry& other) const;
    };

    // Bounds on what a schedule may ask of the desktop.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr std::size_t kMaxTitleBytes = 120;
    static constexpr std::size_t kMaxTextBytes = 400;
    static TimeSpan MinimumRepeat() { return TimeSpan::FromMinutes(15.0); }

    explicit NotificationSchedule(std::filesystem::path file) : _file(std::move(file)) {}

    static std::filesystem::path FileIn(const std::filesystem::path& dataDir) { return dataDir / "notifications.json"; }

    // Reads the file when it changed since this schedule last read or wrote it (its size, time
    // or identity); a missing file is an empty schedule. A file that cannot be read as a
    // schedule is moved aside with one warning and the schedule is empty. Answers whether the
    // file was read.
    bool Refresh();
    // Writes the schedule; a failure is logged once (until a write succeeds again) and the
    // schedule stays as it is in memory. Answers whether it was written.
    bool Save();

    std::vector<Entry>& Entries() { return _entries; }
    const std::vector<Entry>& Entries() const { return _entries; }
    // The channel's name by id: what the desktop shows as the notification's category.
    std::map<std::string, std::string>& ChannelNames() { return _channelNames; }
    std::string ChannelName(const std::string& id) const;

    // The earliest fire time, if anything is pending.
    std::optional<DateTime> NextFireTime() const;
    // The entries due at `now` (local time), earliest first; they stay in the schedule until
    // marked shown.
    std::vector<Entry> Due(const DateTime& now) const;
    // An entry has been shown: a one-off leaves the schedule, a repeating one moves on to its
    // next fire time after `now` (shown once for however many repeats were missed). False when
    // the schedule no longer holds it. The caller saves.
    bool MarkShown(const Entry& entry, const DateTime& now);

    // The entry within the bounds: title and text cut (at a character), repeats no more often
    // than MinimumRepeat.
    static Entry Bounded(Entry entry);

private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        std::int64_t modified = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::optional<Stamp> StampNow() const;
    bool Parse(const std::string& text, std::string& fault);
    void SetAside(const std::string& why);

    std::filesystem::path _file;
    std::vector<Entry> _entries;
    std::map<std::string, std::string> _channelNames;
    std::optional<Stamp> _seen;  // the file as last read or written; none: no file
    bool _saveFailed = false;
};

}  // namespace platform
