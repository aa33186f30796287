/*
 * Keeps the pending notifications in memory and mirrors them in one JSON file that another process
 * may also read and write. Refresh compares the file's stamp with the one last seen and reloads
 * through Parse only when they differ. Due hands out copies; MarkShown finds the original again by
 * value and removes it or moves it on. Save writes the whole state without merging, so call
 * Refresh before changing entries, or what another process wrote in between is lost.
 */
#include "platform/services/notifications/NotificationSchedule.h"

#include <sys/stat.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/content/JsonReader.h"
#include "platform/device/RegularFile.h"
#include "platform/log/Log.h"

namespace platform {

namespace {

// At most `limit` bytes, never ending inside a character.
std::string Cut(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte dropped. While it is a UTF-8 continuation byte the cut would
    // split a character, so it moves back to that character's lead byte. With a limit of 120 and a
    // three-byte character at bytes 119 to 121, 119 bytes remain.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

}  // namespace

// Entries carry no identity of their own, so MarkShown relies on this to find one after a reload.
// The fire time takes part: a copy taken before a repeat moved on no longer matches.
bool NotificationSchedule::Entry::operator==(const Entry& other) const {
    const LocalNotification& a = notification;
    const LocalNotification& b = other.notification;
    return channelId == other.channelId && a.number == b.number && a.title == b.title && a.text == b.text &&
           a.fireTime == b.fireTime && a.repeatInterval == b.repeatInterval;
}

NotificationSchedule::Entry NotificationSchedule::Bounded(Entry entry) {
    LocalNotification& n = entry.notification;
    n.title = Cut(std::move(n.title), kMaxTitleBytes);
    n.text = Cut(std::move(n.text), kMaxTextBytes);
    // This has to come before the minimum is applied: an interval of zero or less means a one-off,
    // and would otherwise be raised to a 15-minute repeat. An interval of 5 minutes does become
    // 15.
    if (n.repeatInterval && n.repeatInterval->ticks <= 0) n.repeatInterval.reset();
    if (n.repeatInterval && *n.repeatInterval < MinimumRepeat()) n.repeatInterval = MinimumRepeat();
    return entry;
}

// The inode is part of the stamp because a write by rename puts a new file in place, which shows
// even when size and time agree. lstat stamps a link itself, not its target, and any failure
// counts as no file.
std::optional<NotificationSchedule::Stamp> NotificationSchedule::StampNow() const {
    struct stat st {};
    if (::lstat(_file.c_str(), &st) != 0) return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size,
                 static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool NotificationSchedule::Refresh() {
    const std::optional<Stamp> now = StampNow();
    if (now == _seen) return false;
    _entries.clear();
    _channelNames.clear();
    // The stamp was taken before the read. If the file is replaced in between, the remembered
    // stamp is the older one and the next Refresh reads again.
    _seen = now;
    if (!now) return true;
    const RegularFile::Contents file = RegularFile::Read(_file, kMaxFileBytes);
    if (file.status == RegularFile::Contents::Status::Missing) {
        _seen.reset();
        return true;
    }
    std::string fault = file.reason;
    if (file.Ok() && !Parse(file.bytes, fault)) {
        // Parse fills the members as it goes, so a fault in the third entry leaves two behind;
        // they are dropped to keep the schedule whole or empty.
        _entries.clear();
        _channelNames.clear();
    }
    if (!fault.empty()) SetAside(fault);
    return true;
}

bool NotificationSchedule::Parse(const std::string& text, std::string& fault) {
    nlohmann::json j;
    fault = JsonReader::Parse(text, j, kMaxFileBytes);
    if (!fault.empty()) return false;
    // A missing key or a wrong type throws, so a single bad entry rejects the whole file. Each
    // entry goes through Bounded, since the file may hold longer texts or shorter repeats than
    // allowed.
    try {
        for (const auto& [id, name] : j.at("channels").items()) _channelNames[id] = name.get<std::string>();
        for (const auto& e : j.at("entries")) {
            Entry entry;
            entry.channelId = e.at("channel").get<std::string>();
            entry.notification.number = e.at("number").get<int>();
            entry.notification.title = e.at("title").get<std::string>();
            entry.notification.text = e.at("text").get<std::string>();
            entry.notification.fireTime = DateTime::FromBinary(e.at("fireTime").get<std::int64_t>()).ToLocalTime();
            const std::int64_t repeat = e.at("repeatTicks").get<std::int64_t>();
            if (repeat > 0) entry.notification.repeatInterval = TimeSpan{repeat};
            _entries.push_back(Bounded(std::move(entry)));
        }
    } catch (const std::exception& e) {
        fault = std::string("no schedule (") + e.what() + ")";
        return false;
    }
    return true;
}

// Said once: the file is out of the way afterwards, or, when it cannot be moved, its stamp is
// remembered and it is not read again until it changes.
void NotificationSchedule::SetAside(const std::string& why) {
    std::string reason;
    const std::filesystem::path aside = RegularFile::SetAside(_file, reason);
    if (aside.empty()) {
        Log::Warning("Notifications: the schedule " + _file.string() + ": " + why + "; it cannot be moved aside (" +
                     reason + ") and is left unread");
        return;
    }
    _seen.reset();
    Log::Warning("Notifications: the schedule " + _file.string() + ": " + why + "; it is moved to " + aside.string() +
                 " and the reminders start afresh");
}

bool NotificationSchedule::Save() {
    nlohmann::json j;
    j["channels"] = nlohmann::json::object();
    for (const auto& [id, name] : _channelNames) j["channels"][id] = name;
    j["entries"] = nlohmann::json::array();
    for (const Entry& e : _entries) {
        const LocalNotification& n = e.notification;
        j["entries"].push_back({{"number", n.number},
                                {"channel", e.channelId},
                                {"title", n.title},
                                {"text", n.text},
                                {"fireTime", DateTime(n.fireTime.Ticks(), DateTimeKind::Local).ToBinary()},
                                {"repeatTicks", n.repeatInterval ? n.repeatInterval->ticks : 0}});
    }
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    // Titles may hold anything a caller passed; bytes that are no UTF-8 are written replaced.
    const std::string fault =
        RegularFile::Replace(_file, j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!fault.empty()) {
        if (!_saveFailed) Log::Warning("Notifications: the schedule cannot be written: " + fault);
        _saveFailed = true;
        return false;
    }
    _saveFailed = false;
    // Remembering the stamp of our own write keeps the next Refresh from reading it back. After a
    // failed write the old stamp stays, so the unsaved entries last in memory until the file
    // itself changes.
    _seen = StampNow();
    return true;
}

std::string NotificationSchedule::ChannelName(const std::string& id) const {
    auto it = _channelNames.find(id);
    return it == _channelNames.end() ? id : it->second;
}

std::optional<DateTime> NotificationSchedule::NextFireTime() const {
    std::optional<DateTime> next;
    for (const Entry& e : _entries)
        if (!next || e.notification.fireTime < *next) next = e.notification.fireTime;
    return next;
}

// Returns copies, so the caller may call MarkShown while walking the list. An entry due exactly at
// `now` is included, and equal fire times keep their schedule order.
std::vector<NotificationSchedule::Entry> NotificationSchedule::Due(const DateTime& now) const {
    std::vector<Entry> due;
    for (const Entry& e : _entries)
        if (e.notification.fireTime <= now) due.push_back(e);
    std::stable_sort(due.begin(), due.end(),
                     [](const Entry& a, const Entry& b) { return a.notification.fireTime < b.notification.fireTime; });
    return due;
}

bool NotificationSchedule::MarkShown(const Entry& entry, const DateTime& now) {
    auto it = std::find(_entries.begin(), _entries.end(), entry);
    if (it == _entries.end()) return false;
    LocalNotification& n = it->notification;
    // A repeating entry that is not yet due keeps its time; the sum below would otherwise push it
    // one interval further.
    if (!n.repeatInterval || now < n.fireTime) {
        if (!n.repeatInterval) _entries.erase(it);
        return true;
    }
    const std::int64_t every = n.repeatInterval->ticks;
    // Counts the intervals to the first fire time strictly after `now`. Due at 10:00, every 15
    // minutes, now 10:40: 40 / 15 = 2, plus 1 is 3, so next at 10:45. At exactly 10:15 it gives
    // 10:30. The division needs a positive interval, which Bounded ensures.
    const std::int64_t missed = (now - n.fireTime).ticks / every + 1;
    // A repeat that would pass the end of the calendar never comes again.
    if (missed > (DateTime::kMaxTicks - n.fireTime.Ticks()) / every) {
        // The check divides the ticks left instead of multiplying, so it cannot overflow itself.
        // With 100 ticks left and an interval of 30, 3 repeats fit and a fourth ends the entry.
        _entries.erase(it);
        return true;
    }
    n.fireTime = n.fireTime.AddTicks(missed * every);
    return true;
}

}  // namespace platform
