#pragma once
#include <string>

#include "platform/services/analytics/AnalyticsParameters.h"
#include "platform/services/analytics/RemoteValues.h"

namespace platform {

// The first analytics service: design events, and the remote configuration it fetches after
// initialization.
class FirstAnalyticsService : public RemoteValues {
public:
    // Its settings belong to the back-end, so initialization passes nothing.
    virtual void Initialize() = 0;
    virtual void DesignEvent(const std::string& name, const AnalyticsParameters& parameters, bool merge) = 0;
};

}  // namespace platform
