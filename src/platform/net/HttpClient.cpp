#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>

#include "platform/core/Statics.h"
#include "platform/log/Log.h"

namespace platform {

namespace {
HttpClient* gCurrent = nullptr;
const bool kStatics = Statics::Register(&HttpClient::ResetStatics);

// Anything else a URL or a redirect names (file, ftp, ldap...) is refused by curl itself.
constexpr const char* kAllowedProtocols = "http,https";

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}
}  // namespace

std::string HttpClient::Configure(void* handle, State& state, double timeoutSeconds) {
    static_assert(sizeof(State::errorBuffer) >= CURL_ERROR_SIZE);
    auto* easy = static_cast<CURL*>(handle);
    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, state.url.c_str());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects);
    // Signals are the main thread's business, and the resolver runs on curl's own thread.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_USERAGENT, "Pellmora");
    set(CURLOPT_WRITEFUNCTION, &AppendBody);
    set(CURLOPT_WRITEDATA, &state.text);
    set(CURLOPT_ERRORBUFFER, state.errorBuffer.data());
    set(CURLOPT_PRIVATE, static_cast<void*>(&state));
    if (timeoutSeconds > 0) set(CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(timeoutSeconds * 1000.0)));
    return code == CURLE_OK ? std::string() : curl_easy_strerror(code);
}

HttpClient::HttpClient() {
    InitCurlOnce();
    _multi = curl_multi_init();
    if (!_multi) Log::Error("HttpClient: curl_multi_init failed; every request will fail");
}

HttpClient::~HttpClient() {
    auto inFlight = std::move(_active);
    _active.clear();
    for (auto& state : inFlight) HttpRequest(state).Abort();
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
    if (gCurrent == this) gCurrent = nullptr;
}

HttpRequest HttpClient::Get(const std::string& url, HttpRequestOptions options) {
    auto state = std::make_shared<State>();
    state->url = url;
    state->onComplete = std::move(options.onComplete);
    state->client = this;

    CURL* easy = _multi ? curl_easy_init() : nullptr;
    if (!easy) {
        state->setupError = "Could not start the transfer";
    } else {
        state->easy = easy;
        state->setupError = Configure(easy, *state, options.timeoutSeconds);
        if (state->setupError.empty()) {
            CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(_multi), easy);
            if (added != CURLM_OK) state->setupError = curl_multi_strerror(added);
        }
        if (!state->setupError.empty()) {
            curl_easy_cleanup(easy);
            state->easy = nullptr;
        }
    }
    _active.push_back(state);
    return HttpRequest(state);
}

HttpRequest HttpClient::PostJson(const std::string& url, const std::string& body, HttpRequestOptions options) {
    HttpRequest request = Get(url, std::move(options));
    State& state = *request._state;
    if (!state.easy) return request;
    // The transfer has not begun yet (that waits for the next Poll), so the handle can leave the
    // multi handle, become a POST and go back in.
    auto* multi = static_cast<CURLM*>(_multi);
    auto* easy = static_cast<CURL*>(state.easy);
    // Without "Expect:" curl would hold a larger body back for a 100-continue.
    static curl_slist* const headers =
        curl_slist_append(curl_slist_append(nullptr, "Content-Type: application/json"), "Expect:");
    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = curl_easy_setopt(easy, option, value);
    };
    curl_multi_remove_handle(multi, easy);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(CURLOPT_COPYPOSTFIELDS, body.c_str());
    set(CURLOPT_HTTPHEADER, headers);
    CURLMcode added = code == CURLE_OK ? curl_multi_add_handle(multi, easy) : CURLM_OK;
    if (code != CURLE_OK || added != CURLM_OK) {
        state.setupError = code != CURLE_OK ? curl_easy_strerror(code) : curl_multi_strerror(added);
        curl_easy_cleanup(easy);
        state.easy = nullptr;
    }
    return request;
}

void HttpClient::Poll() {
    // Nothing in flight: no need to wake libcurl every frame.
    if (_polling || _active.empty()) return;
    _polling = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{_polling};

    std::vector<std::shared_ptr<State>> ended;
    auto end = [&](State* state) {
        auto it = std::find_if(_active.begin(), _active.end(), [&](auto& s) { return s.get() == state; });
        if (it == _active.end()) return;
        ended.push_back(std::move(*it));
        _active.erase(it);
    };

    for (auto& state : std::vector(_active)) {
        if (state->setupError.empty()) continue;
        state->result = HttpResult::ConnectionError;
        state->error = state->setupError;
        state->client = nullptr;
        end(state.get());
    }

    if (_multi) {
        auto* multi = static_cast<CURLM*>(_multi);
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* owner = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
            auto* state = reinterpret_cast<State*>(owner);
            // The message is only valid until its handle is removed.
            CURLcode result = msg->data.result;
            Finish(*state, result);
            end(state);
        }
    }

    // Callbacks run last so that they can start or abort requests freely.
    for (auto& state : ended) {
        auto callback = std::move(state->onComplete);
        state->onComplete = nullptr;
        if (!callback) continue;
        try {
            callback(HttpRequest(state));
        } catch (const std::exception& e) {
            Log::Error("HttpClient: completion of " + state->url + " threw: " + e.what());
        }
    }
}

void HttpClient::Finish(State& state, int curlCode) {
    auto* easy = static_cast<CURL*>(state.easy);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &state.responseCode);
    if (curlCode != CURLE_OK) {
        state.result = HttpResult::ConnectionError;
        state.error = state.errorBuffer[0] ? state.errorBuffer.data()
                                           : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        state.text.clear();
    } else if (state.responseCode >= 400) {
        state.result = HttpResult::ProtocolError;
        state.error = "HTTP status " + std::to_string(state.responseCode);
    } else {
        state.result = HttpResult::Success;
    }
    Release(state);
}

void HttpClient::Detach(State& state) {
    Release(state);
    auto it = std::find_if(_active.begin(), _active.end(), [&](auto& s) { return s.get() == &state; });
    if (it != _active.end()) _active.erase(it);
}

void HttpClient::Release(State& state) {
    if (state.easy) {
        auto* easy = static_cast<CURL*>(state.easy);
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), easy);
        curl_easy_cleanup(easy);
        state.easy = nullptr;
    }
    state.client = nullptr;
}

HttpClient* HttpClient::Current() { return gCurrent; }
void HttpClient::SetCurrent(HttpClient* client) { gCurrent = client; }
void HttpClient::ResetStatics() { gCurrent = nullptr; }

}  // namespace platform
