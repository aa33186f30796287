/*
 * Writes design events straight to a file and answers remote values from one map that several
 * sources fill in turn. The authored settings go in at construction, the local file at
 * initialization and the collector's reply last, so a later source overrides an earlier one key by
 * key. Readers get only defaults until the ready flag is set: at once without a collector,
 * otherwise when its request completes, successful or not.
 */
#include "platform/services/analytics/LocalFirstAnalyticsService.h"

#include <nlohmann/json.hpp>

#include "platform/content/JsonReader.h"
#include "platform/device/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/services/analytics/AnalyticsSettings.h"

namespace platform {

namespace {
// Lets "/config" be appended with a single slash: "host//" becomes "host", and a text of slashes
// alone becomes empty, which counts as no collector.
std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}
}  // namespace

LocalFirstAnalyticsService::LocalFirstAnalyticsService(const std::filesystem::path& folder,
                                                       const AnalyticsSettings& settings, HttpClient* http)
    : _folder(folder),
      _file(folder / kFileName, settings.rotationBytes),
      _collectorUrl(WithoutTrailingSlash(settings.analyticsCollectorUrl)),
      _http(http) {
    for (const auto& setting : settings.remoteValues) _values[setting.key] = setting.value;
}

// The request's callback points at this service.
LocalFirstAnalyticsService::~LocalFirstAnalyticsService() { _configRequest.Abort(); }

// The map is untouched unless the whole text parses as an object. Keys the object lacks keep their
// earlier value, and an empty answer means success.
std::string LocalFirstAnalyticsService::Merge(const std::string& jsonText) {
    nlohmann::json document;
    if (std::string fault = JsonReader::Parse(jsonText, document, kMaxConfigBytes); !fault.empty()) return fault;
    if (!document.is_object()) return "not a JSON object";
    // Text is stored without its JSON quotes: {"a":"x","b":2} stores x and 2.
    for (const auto& [key, value] : document.items())
        _values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return {};
}

void LocalFirstAnalyticsService::Initialize() {
    if (_initialized) return;
    _initialized = true;

    const std::filesystem::path local = _folder / kRemoteConfigFileName;
    const RegularFile::Contents file = RegularFile::Read(local, kMaxConfigBytes);
    std::string fault = file.Ok() ? Merge(file.bytes) : file.reason;
    if (!fault.empty()) Log::Warning("Analytics: " + local.string() + " is ignored: " + fault);

    if (_collectorUrl.empty() || !_http) {
        _ready = true;
        return;
    }
    HttpRequestOptions options;
    options.onComplete = [this](const HttpRequest& request) {
        if (request.Result() != HttpResult::Success) {
            Log::Warning("Analytics: remote configuration from " + request.Url() + " failed: " + request.Error());
        } else if (std::string problem = Merge(request.Text()); !problem.empty()) {
            Log::Warning("Analytics: remote configuration from " + request.Url() + " is ignored: " + problem);
        }
        // The values at hand are the configuration from now on, whatever the collector said.
        _ready = true;
    };
    _configRequest = _http->Get(_collectorUrl + "/config", std::move(options));
}

void LocalFirstAnalyticsService::DesignEvent(const std::string& name, const AnalyticsParameters& parameters,
                                             bool /*merge*/) {
    _file.Append(EventLogFile::FormatLine("first", name, parameters));
}

std::string LocalFirstAnalyticsService::GetRemoteValue(const std::string& key, const std::string& defaultValue) const {
    // Authored and file values may already be in the map, but they are held back until the
    // collector has answered.
    if (!_ready) return defaultValue;
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

}  // namespace platform
