/*
 * Collects events as finished JSON lines in memory, and on a send writes them to the file and
 * queues them for the collector. Queued events carry rising numbers, so a successful post removes
 * exactly the events it covered even if the queue changed meanwhile. At most one post is under
 * way, and the same bound limits both the buffer and the queue.
 */
#include "platform/services/analytics/LocalSecondAnalyticsService.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/services/analytics/AnalyticsSettings.h"

namespace platform {

// The bound is at least 1, so a zero or negative setting still leaves room for the newest event.
LocalSecondAnalyticsService::LocalSecondAnalyticsService(const std::filesystem::path& folder,
                                                         const AnalyticsSettings& settings, HttpClient* http)
    : _file(folder / kFileName, settings.rotationBytes),
      _collectorUrl(settings.analyticsCollectorUrl),
      _http(http),
      _bufferLimit(static_cast<std::size_t>(std::max(1, settings.bufferLimit))) {}

// The post's callback points at this service.
LocalSecondAnalyticsService::~LocalSecondAnalyticsService() { _post.Abort(); }

void LocalSecondAnalyticsService::ReportEvent(const std::string& name) { ReportEvent(name, {}); }

void LocalSecondAnalyticsService::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
    // The line is formatted now, not at the send, so its time is that of the report.
    _buffered.push_back(EventLogFile::FormatLine("second", name, parameters));
    // Nothing in the game lets events pile up unsent, but memory is bounded all the same.
    if (_buffered.size() > _bufferLimit) {
        const std::size_t dropped = _buffered.size() - _bufferLimit;
        _buffered.erase(_buffered.begin(), _buffered.begin() + static_cast<std::ptrdiff_t>(dropped));
        Log::Warning("Analytics: too many unsent events; dropped the " + std::to_string(dropped) + " oldest");
    }
}

void LocalSecondAnalyticsService::SendBufferedEvents() {
    const bool collect = !_collectorUrl.empty() && _http;
    for (std::string& line : _buffered) {
        // The file write must come first, because the next step moves the text out of the buffer.
        _file.Append(line);
        if (collect) _unposted.push_back({_nextNumber++, std::move(line)});
    }
    _buffered.clear();
    if (!collect) return;

    if (_unposted.size() > _bufferLimit) {
        const std::size_t dropped = _unposted.size() - _bufferLimit;
        _unposted.erase(_unposted.begin(), _unposted.begin() + static_cast<std::ptrdiff_t>(dropped));
        Log::Warning("Analytics: the collector buffer is full; dropped the " + std::to_string(dropped) +
                     " oldest events");
    }
    // One batch at a time: what arrives meanwhile goes with the next send.
    if (!IsPosting() && !_unposted.empty()) Post();
}

// The queue must not be empty, since the last number is read from its back. Events stay queued
// until the post succeeds.
void LocalSecondAnalyticsService::Post() {
    std::string body = "[";
    for (const Unposted& event : _unposted) {
        if (body.size() > 1) body += ',';
        body += event.line;
    }
    body += ']';
    // If 1 to 5 are posted and 6 is queued meanwhile, success removes up to 5 and leaves 6.
    const std::uint64_t last = _unposted.back().number;

    HttpRequestOptions options;
    options.onComplete = [this, last](const HttpRequest& request) {
        if (request.Result() == HttpResult::Success) {
            // Events dropped by the bound while the batch was on its way are gone already.
            while (!_unposted.empty() && _unposted.front().number <= last) _unposted.pop_front();
            _postFailureLogged = false;
            return;
        }
        // A run of failures is logged once; the next success arms the warning again.
        if (!_postFailureLogged) {
            _postFailureLogged = true;
            Log::Warning("Analytics: posting events to " + request.Url() + " failed (" + request.Error() +
                         "); they are kept for the next send");
        }
    };
    _post = _http->PostJson(_collectorUrl, body, std::move(options));
}

}  // namespace platform
