/*
 * Turns each attribution event into one JSON line under the service name "attribution" and appends
 * it to the file at once, with no buffering and no posting.
 */
#include "platform/services/analytics/LocalAttributionService.h"

#include "platform/services/analytics/AnalyticsSettings.h"

namespace platform {

LocalAttributionService::LocalAttributionService(const std::filesystem::path& folder, const AnalyticsSettings& settings)
    : _file(folder / kFileName, settings.rotationBytes) {}

void LocalAttributionService::SendEvent(const std::string& name, const AnalyticsParameters& parameters) {
    _file.Append(EventLogFile::FormatLine("attribution", name, parameters));
}

}  // namespace platform
