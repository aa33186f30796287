/*
 * Installs itself as all three analytics services and appends their reporting calls to one shared
 * list, so a test can check order across services. Remote value reads are answered from the test's
 * own map and leave no record.
 */
#include "RecordingAnalytics.h"

namespace platform {

RecordingAnalytics::RecordingAnalytics() { AnalyticsServices::Set(this, this, this); }

RecordingAnalytics::~RecordingAnalytics() {
    // Clears the registration only while this recorder still holds it, so destroying it late does
    // not remove a replacement.
    if (AnalyticsServices::Second() == this) AnalyticsServices::Set(nullptr, nullptr, nullptr);
}

std::vector<std::string> RecordingAnalytics::Events() const {
    std::vector<std::string> out;
    for (const Call& call : calls)
        if (!call.name.empty()) out.push_back(call.service + " " + call.name);
    return out;
}

void RecordingAnalytics::Start() { calls.push_back({"attribution", "start", "", {}, false, false}); }

void RecordingAnalytics::SendEvent(const std::string& name, const AnalyticsParameters& parameters) {
    calls.push_back({"attribution", "send event", name, parameters, true, false});
}

void RecordingAnalytics::Initialize() { calls.push_back({"first", "initialize", "", {}, false, false}); }

void RecordingAnalytics::DesignEvent(const std::string& name, const AnalyticsParameters& parameters, bool merge) {
    calls.push_back({"first", "design event", name, parameters, true, merge});
}

std::string RecordingAnalytics::GetRemoteValue(const std::string& key, const std::string& defaultValue) const {
    auto it = _values.find(key);
    // Until the test marks the configuration ready, even a stored key gives the default.
    return _ready && it != _values.end() ? it->second : defaultValue;
}

void RecordingAnalytics::ReportEvent(const std::string& name) {
    calls.push_back({"second", "report event", name, {}, false, false});
}

void RecordingAnalytics::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
    // Marked as having parameters even when the map is empty, which tells this overload from the
    // name-only one.
    calls.push_back({"second", "report event", name, parameters, true, false});
}

void RecordingAnalytics::SendBufferedEvents() {
    calls.push_back({"second", "send buffered events", "", {}, false, false});
}

}  // namespace platform
