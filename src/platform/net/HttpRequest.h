#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class HttpClient;

enum class HttpResult {
    InProgress,
    Success,
    ConnectionError,  // no answer: refused, timed out, aborted, refused scheme, bad TLS...
    ProtocolError,    // the server answered with a status of 400 or more
    UnreadableReply,  // the server answered with a body we do not take: too large, or in an
                      // encoding other than identity and gzip
};

class HttpRequest;

struct HttpRequestOptions {
    // Seconds for the whole transfer, redirects included; 0 means no limit.
    double timeoutSeconds = 10.0;
    // Seconds with no byte received (connecting included) after which the request fails with a
    // connection error, whatever timeoutSeconds allows.
    double idleTimeoutSeconds = 30.0;
    // The largest body taken, counted after decompression; a larger one ends the request as an
    // unreadable reply.
    std::size_t maxBodyBytes = 1024 * 1024;
    // Runs once from HttpClient::Poll when the request ends by itself (never after Abort).
    std::function<void(const HttpRequest&)> onComplete;
};

// A handle on one GET. Copies share the same request; the client keeps the transfer going
// even when every handle is dropped. An empty handle (default-constructed) reads as done with
// a connection error.
class HttpRequest {
public:
    HttpRequest() = default;

    bool IsDone() const;
    HttpResult Result() const;
    // The last HTTP status received, 0 when none was.
    long ResponseCode() const;
    // The body; empty unless the server answered in full.
    const std::string& Text() const;
    // Why the request failed; empty on success.
    const std::string& Error() const;
    const std::string& Url() const;
    // Ends the transfer now: the request is done with a connection error and its callback
    // never runs. Does nothing once the request is done.
    void Abort();

    explicit operator bool() const { return _state != nullptr; }

private:
    friend class HttpClient;

    struct State {
        std::string url;
        HttpResult result = HttpResult::InProgress;
        long responseCode = 0;
        std::string text;
        std::string error;
        std::function<void(const HttpRequest&)> onComplete;
        // Set while the transfer is in flight on a client.
        HttpClient* client = nullptr;
        void* easy = nullptr;
        // A failure found while setting the transfer up; reported from the next Poll.
        std::string setupError;
        std::array<char, 256> errorBuffer{};
        std::size_t maxBodyBytes = 0;
        int redirects = 0;
        // Why the reply was not taken (UnreadableReply), or why a redirect was not followed
        // (ConnectionError); empty otherwise.
        std::string unreadable;
        std::string refused;
    };

    explicit HttpRequest(std::shared_ptr<State> state) : _state(std::move(state)) {}

    std::shared_ptr<State> _state;
};

}  // namespace platform
