#include "core/clock/TimeManager.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "core/config/GameConfig.h"
#include "core/prefs/PrefsUtility.h"
#include "platform/content/ContentRegistry.h"
#include "platform/content/JsonReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Network.h"
#include "platform/routine/RoutineScheduler.h"

platform::Event<platform::TimeSpan> TimeManager::AwayTime;
platform::DateTime TimeManager::_currentTime;
std::string TimeManager::_serviceBaseUrl;

namespace {
// A time service's reply is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxReplyBytes = 64 * 1024;
// The calendar ends with year 9999; a clock started in it could not count on for long.
constexpr int kLastUsableYear = 9999;
}  // namespace

static const bool kStatics = platform::Statics::Register(&TimeManager::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<TimeManager>("TimeManager");

void TimeManager::ResetStatics() {
    AwayTime = platform::Event<platform::TimeSpan>();
    _currentTime = platform::DateTime();
    _serviceBaseUrl.clear();
}

std::string TimeManager::APIUrl() {
    std::string base = _serviceBaseUrl;
    if (base.empty()) {
        if (const GameConfig* config = GameConfig::Instance()) base = config->timeServiceHost;
    }
    if (base.empty()) base = kDefaultServiceBaseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + kApiPath;
}

void TimeManager::SetServiceBaseUrl(std::string url) { _serviceBaseUrl = std::move(url); }

// The moment a time service's reply names, or none with the reason in `failure`.
static std::optional<platform::DateTime> ReadAnswer(const std::string& body, std::string& failure) {
    nlohmann::json reply;
    if (const std::string refused = platform::JsonReader::Parse(body, reply); !refused.empty()) {
        failure = "the reply cannot be read (" + refused + "): " + platform::Log::Quote(body);
        return std::nullopt;
    }
    const auto member = reply.is_object() ? reply.find("utc_datetime") : reply.end();
    if (!reply.is_object() || member == reply.end() || !member->is_string()) {
        failure = "the reply names no time: " + platform::Log::Quote(body);
        return std::nullopt;
    }
    const std::string text = member->get<std::string>();
    platform::DateTime answer;
    try {
        answer = platform::DateTime::Parse(text);
    } catch (const std::exception&) {
        failure = "the reply's time " + platform::Log::Quote(text) + " cannot be read";
        return std::nullopt;
    }
    // The clock counts on from the answer and shows it in local time: an answer at the very
    // end of the calendar would overflow there, far from this routine.
    if (answer.Year() >= kLastUsableYear) {
        failure = "the reply's time " + platform::Log::Quote(text) + " is outside the clock's range";
        return std::nullopt;
    }
    return answer;
}

static float GameTime() { return static_cast<float>(platform::Engine::Current().Time().time); }

void TimeManager::OnCreate() {
    // Far in the past, so the first fetch never meets the rate limit.
    _lastCallTime = GameTime() - 1000.0f;
    _currentTime = platform::DateTime::UtcNow();
    OnFocusChanged(true);
}

void TimeManager::OnFirstFrame() { AwayTime.Invoke(platform::TimeSpan{}); }

// The routines live on the routine service but use this component's handles; they must not
// outlive it.
void TimeManager::OnDestroy() {
    _timeApi.Stop();
    _timeCounter.Stop();
}

void TimeManager::OnFocusChanged(bool focus) {
    // Losing focus changes nothing: the fetch and the clock go on.
    if (!focus) return;
    // Time spent in the background must not count as play: the clock stands still until the
    // web time says how long we were away.
    if (_timeApi && !_timeApi.Stopped() && !_timeApi.Finished()) platform::RoutineService::Stop(_timeApi);
    if (_timeCounter && !_timeCounter.Stopped() && !_timeCounter.Finished())
        platform::RoutineService::Stop(_timeCounter);
    _timeApi = platform::RoutineService::Start(FetchTime());
}

platform::Routine TimeManager::FetchTime() {
    if (GameTime() - _lastCallTime < 1.0f) {
        platform::Log::Info("Time Fetching Too Fast");
        co_return;
    }
    platform::Log::Info("Fetching Time");
    _lastCallTime = GameTime();

    co_await platform::Wait::Until(
        [] { return platform::Network::Reachability() != platform::NetworkReachability::Unreachable; });

    platform::HttpRequestOptions options;
    options.timeoutSeconds = 0.0;  // a slow answer is still an answer; a silent one is not
    options.maxBodyBytes = kMaxReplyBytes;
    platform::HttpRequest req = platform::HttpClient::Current()->Get(APIUrl(), options);
    auto answered = [req] { return req.IsDone(); };  // named: see Wait::Until
    co_await platform::Wait::Until(answered);

    std::string failure;
    if (req.Result() == platform::HttpResult::Success) {
        if (const std::optional<platform::DateTime> answer = ReadAnswer(req.Text(), failure)) {
            _lastFailure.clear();
            _currentTime = *answer;

            AwayTime.Invoke(_currentTime - LastActiveTime());

            if (_timeCounter.InProgress()) platform::RoutineService::Stop(_timeCounter);
            _timeCounter = platform::RoutineService::Start(UpdateTime());
            co_return;
        }
    } else if (req.Result() == platform::HttpResult::UnreadableReply) {
        failure = req.Error();
    }
    // A reply that cannot be read is a failure like any other: the service may mend itself, so
    // the clock asks again by the same rule. Said once, not at every retry.
    if (!failure.empty() && failure != _lastFailure) platform::Log::Error("Fetching Time failed: " + failure);
    _lastFailure = failure;

    co_await platform::Wait::Seconds(3.0);
    _timeApi = platform::RoutineService::Start(FetchTime());
}

platform::Routine TimeManager::UpdateTime() {
    for (;;) {
        SetLastActiveTime(_currentTime);
        co_await platform::Wait::Seconds(1.0);
        _currentTime = _currentTime.AddSeconds(1.0);
    }
}

platform::DateTime TimeManager::LastActiveTime() { return PrefsUtility::GetMoment(kLastActiveTimeKey, _currentTime); }

void TimeManager::SetLastActiveTime(const platform::DateTime& value) {
    PrefsUtility::SetMoment(kLastActiveTimeKey, value);
}
