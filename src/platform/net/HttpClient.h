#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpRequest.h"

namespace platform {

// Asynchronous HTTP GETs over libcurl's multi interface, driven by Poll once per frame on the
// main thread: there is no thread of ours and Poll never waits for the network. Only http and
// https are spoken; certificates and host names are always checked.
class HttpClient {
public:
    static constexpr long kMaxRedirects = 5;

    HttpClient();
    // Requests still in flight end as aborted (their callbacks do not run).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET; the transfer begins at the next Poll.
    HttpRequest Get(const std::string& url, HttpRequestOptions options = {});
    // Starts a POST of a JSON body (sent as application/json); otherwise the same as Get.
    HttpRequest PostJson(const std::string& url, const std::string& body, HttpRequestOptions options = {});
    // Moves every transfer on as far as it can go without waiting, then runs the callbacks of
    // the requests that ended. A Poll from inside a callback does nothing.
    void Poll();
    int ActiveCount() const { return static_cast<int>(_active.size()); }

    // The engine's client; null until the engine sets one.
    static HttpClient* Current();
    static void SetCurrent(HttpClient* client);
    static void ResetStatics();

private:
    friend class HttpRequest;
    using State = HttpRequest::State;

    // Applies every option; the first that fails names the problem.
    static std::string Configure(void* easy, State& state, double timeoutSeconds);
    // Takes a transfer off the client without completing it (Abort).
    void Detach(State& state);
    void Release(State& state);
    void Finish(State& state, int curlCode);

    void* _multi = nullptr;
    std::vector<std::shared_ptr<State>> _active;
    bool _polling = false;
};

}  // namespace platform
