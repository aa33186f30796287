#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/net/HttpRequest.h"
#include "platform/services/analytics/EventLogFile.h"
#include "platform/services/analytics/SecondAnalyticsService.h"

namespace platform {

class HttpClient;
struct AnalyticsSettings;

// Holds its events in memory until "send buffered events", which writes them to
// <folder>/second.jsonl and, with a collector, posts them as one JSON array. The post never
// waits for the network; a batch that fails stays for the next send, and when more than the
// buffer bound are waiting the oldest are dropped (and counted in a log line).
class LocalSecondAnalyticsService : public SecondAnalyticsService {
public:
    static constexpr const char* kFileName = "second.jsonl";

    LocalSecondAnalyticsService(const std::filesystem::path& folder, const AnalyticsSettings& settings,
                                HttpClient* http);
    ~LocalSecondAnalyticsService() override;

    void ReportEvent(const std::string& name) override;
    void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void SendBufferedEvents() override;

    // Events reported and not yet sent; events waiting for the collector.
    int BufferedCount() const { return static_cast<int>(_buffered.size()); }
    int UnpostedCount() const { return static_cast<int>(_unposted.size()); }
    bool IsPosting() const { return _post && !_post.IsDone(); }

private:
    struct Unposted {
        std::uint64_t number;
        std::string line;
    };

    void Post();

    EventLogFile _file;
    std::string _collectorUrl;
    HttpClient* _http;
    std::size_t _bufferLimit;
    std::deque<std::string> _buffered;
    std::deque<Unposted> _unposted;
    std::uint64_t _nextNumber = 1;
    HttpRequest _post;
    bool _postFailureLogged = false;
};

}  // namespace platform
