/*
 * Registers AnalyticsSettings as a content asset during static initialization and describes its
 * fields by name.
 */
#include "platform/services/analytics/AnalyticsSettings.h"

#include "platform/content/ContentRegistry.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterAsset<AnalyticsSettings>("AnalyticsSettings");

void RemoteValueSetting::Describe(Fields<RemoteValueSetting>& f) {
    f.Field("key", &RemoteValueSetting::key);
    f.Field("value", &RemoteValueSetting::value);
}

// remoteValues is a list of RemoteValueSetting, whose own Describe above names the key and value
// of an element.
void AnalyticsSettings::Describe(Fields<AnalyticsSettings>& f) {
    f.Field("rotationBytes", &AnalyticsSettings::rotationBytes);
    f.Field("analyticsCollectorUrl", &AnalyticsSettings::analyticsCollectorUrl);
    f.Field("bufferLimit", &AnalyticsSettings::bufferLimit);
    f.Field("remoteValues", &AnalyticsSettings::remoteValues);
}

}  // namespace platform
