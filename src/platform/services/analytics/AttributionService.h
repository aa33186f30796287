#pragma once
#include <string>

#include "platform/services/analytics/AnalyticsParameters.h"

namespace platform {

// The install attribution service. It answers nothing: events are handed over and forgotten.
class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void Start() = 0;
    virtual void SendEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

}  // namespace platform
