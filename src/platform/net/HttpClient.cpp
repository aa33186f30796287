/*
 * Runs HTTP requests without blocking, on a libcurl that is loaded at the first request. Get and
 * PostJson only prepare a transfer and put its state on the active list; Poll drives all
 * transfers, follows permitted redirects, records results and then runs the completion callbacks.
 * Setup failures take the same route, so a caller hears of them from Poll and not from inside Get.
 * While a transfer runs, curl holds raw pointers into its shared state, so the easy handle must be
 * released before that state goes away.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <fmt/format.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <string_view>
#include <type_traits>

#include "platform/core/Statics.h"
#include "platform/log/Log.h"

namespace platform {

namespace {
// Not owned: the destructor clears it only when it points to the client being destroyed.
HttpClient* gCurrent = nullptr;
const bool kStatics = Statics::Register(&HttpClient::ResetStatics);

// Anything else a URL or a redirect names (file, ftp, ldap...) is refused by curl itself.
constexpr const char* kAllowedProtocols = "http,https";

// libcurl and the libraries it brings are a third of a headless start's loading, and most runs
// make no request at all: it is opened with the first request instead of with the program.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// The entries take their types from curl's header through decltype, which needs the declarations
// but no link to the library. They may be null while error is set, so error has to be checked
// before any call.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_strerror) multi_strerror = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_free) free = nullptr;
    std::string error;  // why it could not be used; empty: every entry is set
};

// Opened once, on first use, and kept open for the rest of the process.
const CurlLibrary& Curl() {
    static const CurlLibrary library = [] {
        CurlLibrary lib;
        void* handle = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        // dlerror may itself return null, and formatting a null string would be invalid.
        if (!handle) {
            const char* why = dlerror();
            lib.error = fmt::format("{} could not be opened: {}", kCurlLibrary, why ? why : "unknown error");
            Log::Error("HttpClient: " + lib.error + "; every request will fail");
            return lib;
        }
        auto bind = [&](auto& entry, const char* name) {
            // Casts the symbol to the exact type of the entry it fills. Only the first missing
            // name is kept as the error, though the remaining entries are still looked up.
            entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(handle, name));
            if (!entry && lib.error.empty()) lib.error = fmt::format("{} has no {}", kCurlLibrary, name);
        };
        bind(lib.global_init, "curl_global_init");
        bind(lib.multi_init, "curl_multi_init");
        bind(lib.multi_cleanup, "curl_multi_cleanup");
        bind(lib.multi_add_handle, "curl_multi_add_handle");
        bind(lib.multi_remove_handle, "curl_multi_remove_handle");
        bind(lib.multi_perform, "curl_multi_perform");
        bind(lib.multi_info_read, "curl_multi_info_read");
        bind(lib.multi_strerror, "curl_multi_strerror");
        bind(lib.easy_init, "curl_easy_init");
        bind(lib.easy_cleanup, "curl_easy_cleanup");
        bind(lib.easy_setopt, "curl_easy_setopt");
        bind(lib.easy_getinfo, "curl_easy_getinfo");
        bind(lib.easy_strerror, "curl_easy_strerror");
        bind(lib.slist_append, "curl_slist_append");
        bind(lib.url, "curl_url");
        bind(lib.url_set, "curl_url_set");
        bind(lib.url_get, "curl_url_get");
        bind(lib.url_cleanup, "curl_url_cleanup");
        bind(lib.free, "curl_free");
        // Global setup runs only once every entry is bound, and inside the static's initialiser,
        // so it happens once and before any other curl call made through this table.
        if (lib.error.empty() && lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            lib.error = "curl_global_init failed";
        if (!lib.error.empty()) Log::Error("HttpClient: " + lib.error + "; every request will fail");
        return lib;
    }();
    return library;
}

// Lower case makes scheme and host comparable by plain equality. A part the address does not have
// gives an empty string.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (Curl().url_get(url, part, &text, 0) != CURLUE_OK) return "";
    std::string out = text;
    // curl allocated the text, so it is copied first and returned through curl's own free.
    Curl().free(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Scheme and host of an absolute address, lower case; empty when it is not one.
std::pair<std::string, std::string> SchemeAndHost(const std::string& address) {
    const CurlLibrary& curl = Curl();
    // Without a usable library the entry may be null, so the parser is not even created and the
    // result stays empty.
    CURLU* url = curl.error.empty() ? curl.url() : nullptr;
    if (!url) return {};
    std::pair<std::string, std::string> out;
    // With no flags set, curl neither guesses a missing scheme nor accepts a relative address, so
    // both are refused here.
    if (curl.url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK)
        out = {UrlPart(url, CURLUPART_SCHEME), UrlPart(url, CURLUPART_HOST)};
    curl.url_cleanup(url);
    return out;
}
}  // namespace

// Returning less than was given makes curl end the transfer (CURLE_WRITE_ERROR), so a reply
// past its limit is never held in full.
size_t HttpClient::AppendBody(char* data, size_t size, size_t count, void* user) {
    // Receives the body piece by piece; the pointer is the State that Configure handed to curl.
    auto& state = *static_cast<State*>(user);
    const size_t n = size * count;
    // Compares with the room left instead of adding sizes, which could overflow. The text never
    // exceeds the limit, so the subtraction cannot wrap: with a limit of 100 and 90 held, 10 more
    // bytes fit and 11 end the transfer.
    if (n > state.maxBodyBytes - state.text.size()) {
        state.unreadable = fmt::format("the reply is larger than {} bytes", state.maxBodyBytes);
        return 0;
    }
    state.text.append(data, n);
    return n;
}

// curl would decode any encoding it knows; we take only what we asked for.
size_t HttpClient::CheckHeader(char* data, size_t size, size_t count, void* user) {
    // Called once for each header line; returning the full length lets the transfer go on. Names
    // are compared without regard to case, as HTTP requires.
    auto& state = *static_cast<State*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    constexpr std::string_view kName = "content-encoding:";
    if (line.size() < kName.size() || ::strncasecmp(line.data(), kName.data(), kName.size()) != 0) return n;
    // Dropping white space also removes the line ending, so " GZip" followed by CR LF becomes
    // "gzip". A list such as "gzip, br" becomes "gzip,br" and is refused.
    std::string value;
    for (char c : line.substr(kName.size()))
        if (!std::isspace(static_cast<unsigned char>(c)))
            value += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (value.empty() || value == "identity" || value == "gzip") return n;
    // Stored here because curl itself will report only a write error; Finish prefers this text.
    state.unreadable = "the reply's encoding " + Log::Quote(value) + " is not accepted";
    return 0;
}

bool HttpClient::RedirectAllowed(const std::string& base, const std::string& target) {
    const auto [baseScheme, baseHost] = SchemeAndHost(base);
    const auto [scheme, host] = SchemeAndHost(target);
    // An unparsable target has an empty host and is refused; an unparsable base then cannot match
    // either.
    if (host.empty() || host != baseHost) return false;
    // Moving up from http to https is allowed, moving down from https to http is not.
    return scheme == "https" || (scheme == "http" && baseScheme == "http");
}

// Returns an empty string on success, otherwise curl's text for the first option that failed. The
// handle keeps pointers to the state, its error buffer and itself as private data, so the state
// must stay at one address while the handle lives.
std::string HttpClient::Configure(void* handle, State& state, const HttpRequestOptions& options) {
    static_assert(sizeof(State::errorBuffer) >= CURL_ERROR_SIZE);
    auto* easy = static_cast<CURL*>(handle);
    CURLcode code = CURLE_OK;
    // After the first failure the remaining options are skipped, so the code that is reported
    // belongs to the option that caused it.
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = Curl().easy_setopt(easy, option, value);
    };
    // At least 1, because curl reads 0 as "use the default" or "no limit": 0.0004 seconds would
    // round to 0, while 1.5 gives 1500.
    auto milliseconds = [](double seconds) { return std::max(1L, std::lround(seconds * 1000.0)); };
    state.maxBodyBytes = options.maxBodyBytes;
    set(CURLOPT_URL, state.url.c_str());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // Redirects are ours to follow (FollowRedirect), so that each target can be checked.
    set(CURLOPT_FOLLOWLOCATION, 0L);
    // Signals are the main thread's business, and the resolver runs on curl's own thread.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ACCEPT_ENCODING, "gzip");
    set(CURLOPT_USERAGENT, "Pellmora");
    set(CURLOPT_WRITEFUNCTION, &AppendBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&state));
    set(CURLOPT_HEADERFUNCTION, &CheckHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&state));
    // A declared length past the limit is refused before any of the body comes.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    set(CURLOPT_ERRORBUFFER, state.errorBuffer.data());
    set(CURLOPT_PRIVATE, static_cast<void*>(&state));
    // Zero or less leaves the total time unlimited; the idle limit below is switched
    // independently.
    if (options.timeoutSeconds > 0) set(CURLOPT_TIMEOUT_MS, milliseconds(options.timeoutSeconds));
    if (options.idleTimeoutSeconds > 0) {
        // Below one byte a second for that long: in practice, nothing received at all.
        set(CURLOPT_CONNECTTIMEOUT_MS, milliseconds(options.idleTimeoutSeconds));
        set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        set(CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(options.idleTimeoutSeconds)));
    }
    return code == CURLE_OK ? std::string() : Curl().easy_strerror(code);
}

// Returns true when the transfer was started again and is not finished yet. False means the reply
// is final: either it was no redirect, or refused now says why it was not followed.
bool HttpClient::FollowRedirect(State& state) {
    auto* easy = static_cast<CURL*>(state.easy);
    long status = 0;
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    // curl has already resolved the Location header to an absolute address here. A 3xx reply
    // without one, such as 304, is treated as an ordinary reply.
    if (status < 300 || status >= 400 || Curl().easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
        !location)
        return false;
    // Copied because the string belongs to the easy handle, which is about to be changed.
    const std::string target = location;
    // Counted before the test, so exactly kMaxRedirects are followed and the next one is refused.
    if (++state.redirects > kMaxRedirects) {
        state.refused = fmt::format("more than {} redirects", kMaxRedirects);
        return false;
    }
    // Each target is compared with the address first requested, not with the previous hop.
    if (!RedirectAllowed(state.url, target)) {
        state.refused = "a redirect to " + Log::Quote(target) + " was not followed";
        return false;
    }
    auto* multi = static_cast<CURLM*>(_multi);
    // A finished handle starts again only after leaving the multi handle and being added anew. The
    // text is cleared so that the redirect's own body does not precede the final one.
    Curl().multi_remove_handle(multi, easy);
    state.text.clear();
    if (Curl().easy_setopt(easy, CURLOPT_URL, target.c_str()) != CURLE_OK ||
        Curl().multi_add_handle(multi, easy) != CURLM_OK) {
        // Back on the multi handle so that Release finds it where it expects it.
        Curl().multi_add_handle(multi, easy);
        state.refused = "could not follow the redirect";
        return false;
    }
    return true;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // The list is emptied before the loop, so whatever Abort does to _active cannot disturb the
    // iteration. The multi handle goes last because easy handles have to leave it first.
    auto inFlight = std::move(_active);
    _active.clear();
    for (auto& state : inFlight) HttpRequest(state).Abort();
    if (_multi) Curl().multi_cleanup(static_cast<CURLM*>(_multi));
    if (gCurrent == this) gCurrent = nullptr;
}

HttpRequest HttpClient::Get(const std::string& url, HttpRequestOptions options) {
    auto state = std::make_shared<State>();
    state->url = url;
    state->onComplete = std::move(options.onComplete);
    state->client = this;

    const CurlLibrary& curl = Curl();
    // Created by the first request that needs it; if that fails, the next request tries again.
    if (curl.error.empty() && !_multi) {
        _multi = curl.multi_init();
        if (!_multi) Log::Error("HttpClient: curl_multi_init failed; every request will fail");
    }
    CURL* easy = _multi ? curl.easy_init() : nullptr;
    if (!easy) {
        state->setupError =
            curl.error.empty() ? "Could not start the transfer" : "Could not start the transfer: " + curl.error;
    } else {
        state->easy = easy;
        state->setupError = Configure(easy, *state, options);
        if (state->setupError.empty()) {
            CURLMcode added = Curl().multi_add_handle(static_cast<CURLM*>(_multi), easy);
            if (added != CURLM_OK) state->setupError = Curl().multi_strerror(added);
        }
        // The handle is not in the multi handle at this point, so it can be cleaned up directly. A
        // null easy marks a state that has no transfer.
        if (!state->setupError.empty()) {
            Curl().easy_cleanup(easy);
            state->easy = nullptr;
        }
    }
    // Added even when setup failed, so that Poll finds the error and calls back.
    _active.push_back(state);
    return HttpRequest(state);
}

HttpRequest HttpClient::PostJson(const std::string& url, const std::string& body, HttpRequestOptions options) {
    HttpRequest request = Get(url, std::move(options));
    State& state = *request._state;
    // Setup already failed in Get; its error stays in place for Poll to report.
    if (!state.easy) return request;
    // The transfer has not begun yet (that waits for the next Poll), so the handle can leave the
    // multi handle, become a POST and go back in.
    auto* multi = static_cast<CURLM*>(_multi);
    auto* easy = static_cast<CURL*>(state.easy);
    // Without "Expect:" curl would hold a larger body back for a 100-continue.
    static curl_slist* const headers =
        Curl().slist_append(Curl().slist_append(nullptr, "Content-Type: application/json"), "Expect:");
    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = Curl().easy_setopt(easy, option, value);
    };
    // The size is set before the body because curl copies the body at once and would otherwise
    // measure it up to the first zero byte. Since it is a copy, the caller's string need not
    // outlive this call.
    Curl().multi_remove_handle(multi, easy);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(CURLOPT_COPYPOSTFIELDS, body.c_str());
    set(CURLOPT_HTTPHEADER, headers);
    CURLMcode added = code == CURLE_OK ? Curl().multi_add_handle(multi, easy) : CURLM_OK;
    // added stays CURLM_OK when an option failed, so the message comes from whichever step went
    // wrong. In both cases the handle is outside the multi handle and can be cleaned up directly.
    if (code != CURLE_OK || added != CURLM_OK) {
        state.setupError = code != CURLE_OK ? Curl().easy_strerror(code) : Curl().multi_strerror(added);
        Curl().easy_cleanup(easy);
        state.easy = nullptr;
    }
    return request;
}

void HttpClient::Poll() {
    // Nothing in flight: no need to wake libcurl every frame.
    if (_polling || _active.empty()) return;
    // Makes a Poll called from within a completion callback return at once. The guard resets the
    // flag however this function is left, even by an exception.
    _polling = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{_polling};

    // Moving a state from _active to this list keeps it alive until its callback has run, while
    // the client already counts it as no longer in flight.
    std::vector<std::shared_ptr<State>> ended;
    auto end = [&](State* state) {
        auto it = std::find_if(_active.begin(), _active.end(), [&](auto& s) { return s.get() == state; });
        if (it == _active.end()) return;
        ended.push_back(std::move(*it));
        _active.erase(it);
    };

    // Iterates over a copy because end erases from _active.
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
        // Moves every transfer on as far as it can go without waiting; the write and header
        // callbacks run inside this call.
        Curl().multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = Curl().multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* owner = nullptr;
            Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
            auto* state = reinterpret_cast<State*>(owner);
            // The message is only valid until its handle is removed.
            CURLcode result = msg->data.result;
            // Only a transfer that curl completed can be a redirect. A followed one stays in
            // _active and is picked up again by a later message.
            if (result == CURLE_OK && FollowRedirect(*state)) continue;
            Finish(*state, result);
            end(state);
        }
    }

    // Callbacks run last so that they can start or abort requests freely.
    for (auto& state : ended) {
        // Taken only when its turn comes, so a callback that an earlier completion has cleared is
        // skipped. It is set to null explicitly because a moved-from std::function has no defined
        // content.
        auto callback = std::move(state->onComplete);
        state->onComplete = nullptr;
        if (!callback) continue;
        try {
            callback(HttpRequest(state));
        } catch (const std::exception& e) {
            Log::Error("HttpClient: completion of " + Log::Quote(state->url) + " threw: " + e.what());
        }
    }
}

// Records the outcome and gives the handle back. The most specific cause is tested first: a reply
// refused by our own callbacks also reaches us as a curl error, and a refused redirect arrives
// with CURLE_OK.
void HttpClient::Finish(State& state, int curlCode) {
    auto* easy = static_cast<CURL*>(state.easy);
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &state.responseCode);
    if (!state.unreadable.empty() || curlCode == CURLE_FILESIZE_EXCEEDED) {
        state.result = HttpResult::UnreadableReply;
        state.error = !state.unreadable.empty() ? state.unreadable
                                                : fmt::format("the reply is larger than {} bytes", state.maxBodyBytes);
        state.text.clear();
    } else if (!state.refused.empty()) {
        state.result = HttpResult::ConnectionError;
        state.error = state.refused;
        state.text.clear();
    } else if (curlCode != CURLE_OK) {
        state.result = HttpResult::ConnectionError;
        // The buffer holds the more detailed message when curl wrote one; otherwise the general
        // text for the code is used.
        state.error =
            state.errorBuffer[0] ? state.errorBuffer.data() : Curl().easy_strerror(static_cast<CURLcode>(curlCode));
        state.text.clear();
    } else if (state.responseCode >= 400) {
        // The body is kept here, unlike in the failures above, so the caller can read what the
        // server said about the error.
        state.result = HttpResult::ProtocolError;
        state.error = "HTTP status " + std::to_string(state.responseCode);
    } else {
        state.result = HttpResult::Success;
    }
    // Last, because the response code and the error text are read from the handle's data before it
    // is destroyed.
    Release(state);
}

// Takes a request out without recording a result or running its callback. Erasing comes last
// because the list may hold the last reference to the state.
void HttpClient::Detach(State& state) {
    Release(state);
    auto it = std::find_if(_active.begin(), _active.end(), [&](auto& s) { return s.get() == &state; });
    if (it != _active.end()) _active.erase(it);
}

// Can be called repeatedly: the null easy skips the curl part the second time. The handle has to
// leave the multi handle before it is cleaned up.
void HttpClient::Release(State& state) {
    if (state.easy) {
        auto* easy = static_cast<CURL*>(state.easy);
        Curl().multi_remove_handle(static_cast<CURLM*>(_multi), easy);
        Curl().easy_cleanup(easy);
        state.easy = nullptr;
    }
    state.client = nullptr;
}

HttpClient* HttpClient::Current() { return gCurrent; }
void HttpClient::SetCurrent(HttpClient* client) { gCurrent = client; }
void HttpClient::ResetStatics() { gCurrent = nullptr; }

}  // namespace platform
