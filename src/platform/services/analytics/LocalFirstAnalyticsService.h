#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/services/analytics/EventLogFile.h"
#include "platform/services/analytics/FirstAnalyticsService.h"

namespace platform {

class HttpClient;
struct AnalyticsSettings;

// Keeps the design events on this machine, in <folder>/first.jsonl. Its remote configuration is
// read at initialization from the authored values, then from <folder>/remote-config.json (one
// JSON object; a value that is not text is kept as its JSON text) and, with a collector, from
// GET <collector>/config; it counts as arrived once the last of these has answered.
class LocalFirstAnalyticsService : public FirstAnalyticsService {
public:
    static constexpr const char* kFileName = "first.jsonl";
    static constexpr const char* kRemoteConfigFileName = "remote-config.json";
    // The largest configuration taken, from the file or the collector.
    static constexpr std::size_t kMaxConfigBytes = 1024 * 1024;

    LocalFirstAnalyticsService(const std::filesystem::path& folder, const AnalyticsSettings& settings,
                               HttpClient* http);
    ~LocalFirstAnalyticsService() override;

    void Initialize() override;
    void DesignEvent(const std::string& name, const AnalyticsParameters& parameters, bool merge) override;
    bool IsRemoteConfigReady() const override { return _ready; }
    std::string GetRemoteValue(const std::string& key, const std::string& defaultValue) const override;

private:
    // Takes the members of a JSON object text; answers why not when the text is not one.
    std::string Merge(const std::string& jsonText);

    std::filesystem::path _folder;
    EventLogFile _file;
    std::string _collectorUrl;
    HttpClient* _http;
    std::map<std::string, std::string> _values;
    bool _initialized = false;
    bool _ready = false;
    HttpRequest _configRequest;
};

}  // namespace platform
