/*
 * Declares the attribution back-end that writes straight to one event file, so starting it has
 * nothing to do.
 */
#pragma once
#include <filesystem>

#include "platform/services/analytics/AttributionService.h"
#include "platform/services/analytics/EventLogFile.h"

namespace platform {

// A forward declaration is enough, because the settings are only taken by reference here.
struct AnalyticsSettings;

// Keeps the attribution events on this machine, in <folder>/attribution.jsonl.
class LocalAttributionService : public AttributionService {
public:
    static constexpr const char* kFileName = "attribution.jsonl";

    LocalAttributionService(const std::filesystem::path& folder, const AnalyticsSettings& settings);

    void Start() override {}
    void SendEvent(const std::string& name, const AnalyticsParameters& parameters) override;

private:
    EventLogFile _file;
};

}  // namespace platform
