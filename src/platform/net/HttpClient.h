#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpRequest.h"

namespace platform {

// Asynchronous HTTP GETs over libcurl's multi interface, driven by Poll once per frame on the
// main thread: there is no thread of ours and Poll never waits for the network. Only http and
// https are spoken; certificates and host names are always checked. Redirects are followed at
// most kMaxRedirects times and only when RedirectAllowed says so; bodies come as identity or
// gzip only, within the request's size limit. libcurl itself is opened with the first request;
// where it cannot be, every request ends with a connection error that says why.
class HttpClient {
public:
    static constexpr int kMaxRedirects = 3;

    // A redirect may only stay on the host of the address first asked, over https, or over
    // http as well when that address was http: another host's answer is never trusted.
    static bool RedirectAllowed(const std::string& base, const std::string& target);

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

    // curl's callbacks for the body and the reply's headers; `user` is the request's State.
    static std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t CheckHeader(char* data, std::size_t size, std::size_t count, void* user);
    // Applies every option; the first that fails names the problem.
    static std::string Configure(void* easy, State& state, const HttpRequestOptions& options);
    // Restarts the transfer at the Location of a 3xx reply when allowed; false when the reply
    // is the request's end (no redirect, or one refused: then state.refused says why).
    bool FollowRedirect(State& state);
    // Takes a transfer off the client without completing it (Abort).
    void Detach(State& state);
    void Release(State& state);
    void Finish(State& state, int curlCode);

    void* _multi = nullptr;
    std::vector<std::shared_ptr<State>> _active;
    bool _polling = false;
};

}  // namespace platform
