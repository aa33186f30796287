#pragma once
#include <filesystem>
#include <memory>

#include "platform/services/analytics/AnalyticsSettings.h"
#include "platform/services/analytics/LocalAttributionService.h"
#include "platform/services/analytics/LocalFirstAnalyticsService.h"
#include "platform/services/analytics/LocalSecondAnalyticsService.h"

namespace platform {

// The three local back-ends over one folder (the data folder's analytics/), put in place as
// the game's analytics services for as long as this lives.
class LocalAnalytics {
public:
    LocalAnalytics(const std::filesystem::path& folder, const AnalyticsSettings& settings, HttpClient* http);
    ~LocalAnalytics();
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    LocalAttributionService& Attribution() { return _attribution; }
    LocalFirstAnalyticsService& First() { return _first; }
    LocalSecondAnalyticsService& Second() { return _second; }

private:
    LocalAttributionService _attribution;
    LocalFirstAnalyticsService _first;
    LocalSecondAnalyticsService _second;
};

}  // namespace platform
