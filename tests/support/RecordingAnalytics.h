#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/services/analytics/AnalyticsServices.h"

namespace platform {

// For tests: takes the place of all three services while it lives and records every call in
// the order the services received them. Its remote configuration is whatever the test sets.
class RecordingAnalytics : public AttributionService, public FirstAnalyticsService, public SecondAnalyticsService {
public:
    struct Call {
        std::string service;    // "attribution", "first", "second"
        std::string operation;  // "start", "send event", "initialize", "design event",
                                // "report event", "send buffered events"
        std::string name;
        AnalyticsParameters parameters;
        bool hasParameters = false;
        bool merge = false;
    };

    RecordingAnalytics();
    ~RecordingAnalytics() override;

    std::vector<Call> calls;
    // Calls that carried an event name, as "service name".
    std::vector<std::string> Events() const;

    void SetRemoteValue(const std::string& key, const std::string& value) { _values[key] = value; }
    void SetRemoteConfigReady(bool ready) { _ready = ready; }

    void Start() override;
    void SendEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void Initialize() override;
    void DesignEvent(const std::string& name, const AnalyticsParameters& parameters, bool merge) override;
    bool IsRemoteConfigReady() const override { return _ready; }
    std::string GetRemoteValue(const std::string& key, const std::string& defaultValue) const override;
    void ReportEvent(const std::string& name) override;
    void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void SendBufferedEvents() override;

private:
    std::map<std::string, std::string> _values;
    bool _ready = false;
};

}  // namespace platform
