#include "platform/services/notifications/NotificationSchedule.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace platform {

void NotificationSchedule::Load() {
    _entries.clear();
    _channelNames.clear();
    std::ifstream in(_file);
    if (!in) return;
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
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
            _entries.push_back(std::move(entry));
        }
    } catch (const std::exception& e) {
        Log::Warning("Notifications: the schedule " + _file.string() + " could not be read (" + e.what() +
                     "); it is dropped");
        _entries.clear();
    }
}

void NotificationSchedule::Save() const {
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
    const std::filesystem::path temporary = _file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << j.dump(1);
        if (!out) throw std::runtime_error("the notification schedule could not be written to " + temporary.string());
    }
    std::filesystem::rename(temporary, _file);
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

std::vector<NotificationSchedule::Entry> NotificationSchedule::TakeDue(const DateTime& now) {
    std::vector<Entry> due;
    std::vector<Entry> kept;
    for (Entry& e : _entries) {
        if (e.notification.fireTime > now) {
            kept.push_back(std::move(e));
            continue;
        }
        due.push_back(e);
        if (const auto& every = e.notification.repeatInterval; every && every->ticks > 0) {
            // Shown once for however many repeats were missed, then on to the next one ahead.
            const std::int64_t missed = (now - e.notification.fireTime).ticks / every->ticks + 1;
            e.notification.fireTime = e.notification.fireTime.AddTicks(missed * every->ticks);
            kept.push_back(std::move(e));
        }
    }
    _entries = std::move(kept);
    return due;
}

}  // namespace platform
