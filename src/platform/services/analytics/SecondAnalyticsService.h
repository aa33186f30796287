#pragma once
#include <string>

#include "platform/services/analytics/AnalyticsParameters.h"

namespace platform {

// The second analytics service: events are held until "send buffered events".
class SecondAnalyticsService {
public:
    virtual ~SecondAnalyticsService() = default;
    virtual void ReportEvent(const std::string& name) = 0;
    virtual void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    virtual void SendBufferedEvents() = 0;
};

}  // namespace platform
