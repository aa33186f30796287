/*
 * Builds the three local back-ends and registers them as the current services; the destructor
 * clears all three slots only if the attribution slot still holds its own service.
 */
#include "platform/services/analytics/LocalAnalytics.h"

#include "platform/services/analytics/AnalyticsServices.h"

namespace platform {

LocalAnalytics::LocalAnalytics(const std::filesystem::path& folder, const AnalyticsSettings& settings, HttpClient* http)
    : _attribution(folder, settings), _first(folder, settings, http), _second(folder, settings, http) {
    AnalyticsServices::Set(&_attribution, &_first, &_second);
}

LocalAnalytics::~LocalAnalytics() {
    if (AnalyticsServices::Attribution() == &_attribution) AnalyticsServices::Set(nullptr, nullptr, nullptr);
}

}  // namespace platform
