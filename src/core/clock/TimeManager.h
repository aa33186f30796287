#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/routine/Routine.h"
#include "platform/time/DateTime.h"

// The game's wall clock. It starts from the device's UTC time, jumps to the web time on every
// successful fetch and then advances one second per second of game time. Boosts, the daily
// reward and offline earnings are measured against it, so a player cannot win time by
// changing the device clock.
//
// The time service's base address comes from GameConfig::timeServiceHost unless
// SetServiceBaseUrl has set an override (the app does that from the command line, tests point
// it at a loopback server).
class TimeManager : public platform::Component {
public:
    static constexpr const char* kApiPath = "/api/timezone/UTC";
    static constexpr const char* kDefaultServiceBaseUrl = "https://worldtimeapi.org";
    static constexpr const char* kLastActiveTimeKey = "LastActiveTime";

    // Base address + "/api/timezone/UTC".
    static std::string APIUrl();
    // An empty url drops the override.
    static void SetServiceBaseUrl(std::string url);
    static const std::string& ServiceBaseUrlOverride() { return _serviceBaseUrl; }

    static platform::DateTime CurrentTime() { return _currentTime; }

    // Raised with zero on the first frame and with the time away after every successful fetch.
    static platform::Event<platform::TimeSpan> AwayTime;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;
    void OnFocusChanged(bool focus) override;

    static void ResetStatics();

private:
    struct WorldTimeApiResponse {
        std::string utc_datetime;
    };

    platform::Routine FetchTime();
    platform::Routine UpdateTime();

    static platform::DateTime LastActiveTime();
    static void SetLastActiveTime(const platform::DateTime& value);

    static platform::DateTime _currentTime;
    static std::string _serviceBaseUrl;

    platform::RoutineHandle _timeApi;
    platform::RoutineHandle _timeCounter;
    float _lastCallTime = 0.0f;
    std::string _lastFailure;  // the last reply that could not be read, logged once
};
