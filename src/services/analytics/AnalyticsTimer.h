#pragma once
#include <cstdint>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

// Measures the player's total playing time and counts sessions, both kept in the preference
// store across runs; from them it records the play minute (during the first hour) and the
// number of days since the first start. The first tracker created survives scene loads.
class AnalyticsTimer : public platform::Component {
public:
    static constexpr int SecondsPerMinute = 60;
    static constexpr int MinSessionPauseMin = 5;
    static constexpr int MinutesInDay = 1440;
    static constexpr int MaxTrackingMinutes = 60;
    static constexpr const char* FirstRunDateKey = "FirstRunDate";
    static constexpr const char* TotalTimeKey = "TotalTime";
    static constexpr const char* NoOfSessionsKey = "NoOfSessions";
    static constexpr const char* LastSessionTimeKey = "LastSessionTime";
    static constexpr const char* LastReportedMinutesKey = "LastReportedMinutes";
    static constexpr const char* LastReportedDayKey = "LastReportedDay";

    // (daysNumber, currentMinute, noOfSessions)
    using TimeChange = platform::Event<int, int, int>;

    // The live tracker; null when none is.
    static AnalyticsTimer* Instance();

    // First-run date, session count and the first report; the analytics manager calls it once.
    void Begin();
    // Stops being the live tracker, ends the session and destroys the tracker's object.
    void Shutdown();

    // Sessions counted so far (the "session" parameter of analytics events).
    int NoOfSessions() const;
    // The play minute last recorded (the "timer" parameter of analytics events).
    int LastReportedMinutes() const;

    // Raised when a new minute or day is recorded.
    TimeChange OnTimeChange;

    void OnCreate() override;
    void OnUpdate() override;
    void OnPauseChanged(bool paused) override;
    void OnDestroy() override;

    static void Describe(platform::Fields<AnalyticsTimer>& f);
    static void ResetStatics();

private:
    // Stored moments are local tick counts held in doubles; 0 means never.
    double FirstRunDate() const;
    void SetFirstRunDate(double ticks);
    float TotalTime() const;
    void SetTotalTime(float seconds);
    void SetNoOfSessions(int count);
    double LastSessionTime() const;
    void SetLastSessionTime(double ticks);
    void SetLastReportedMinutes(int minute);
    int LastReportedDay() const;
    void SetLastReportedDay(int day);

    void SessionStart();
    void SessionEnd();
    void ReportStatistics();

    static platform::Ref<AnalyticsTimer> _instance;

    // Seconds, kept in doubles in memory: frame lengths added to a float stop counting after
    // some days of play. "TotalTime" itself stays a float in the store.
    double totalTime = 0.0;
    double prevTime = 0.0;
    double lastSessionTime = 0.0;
    bool isSessionActive = false;
    bool isInitialized = false;
    int interval = 0;
    // The report reads the local clock and three stored values, but its answer can change only
    // when the play minute moves on or the local clock reaches the next day: as of the last full
    // look, the minute it saw and a device-clock moment safely before that day begins.
    int _lookedAtMinute = -1;
    std::int64_t _quietUntilUtc = 0;
};
