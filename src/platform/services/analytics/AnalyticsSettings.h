#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/FieldsFwd.h"

namespace platform {

// A remote configuration value authored with the game, used until (and unless) the collector
// sends another.
struct RemoteValueSetting {
    std::string key;
    std::string value;

    static void Describe(Fields<RemoteValueSetting>& f);
};

// Settings of the local analytics back-ends (content/config/services/analytics.json).
struct AnalyticsSettings {
    // An event file that would grow past this many bytes is moved aside and started afresh.
    std::int64_t rotationBytes = 1024 * 1024;
    // Where the second service also posts its batches and the first one fetches "/config";
    // empty: the events stay on this machine.
    std::string analyticsCollectorUrl;
    // Events kept for the collector while it cannot be reached; the oldest go first.
    int bufferLimit = 1000;
    std::vector<RemoteValueSetting> remoteValues;

    static void Describe(Fields<AnalyticsSettings>& f);
};

}  // namespace platform
