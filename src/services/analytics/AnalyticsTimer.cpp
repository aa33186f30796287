#include "services/analytics/AnalyticsTimer.h"

#include "core/prefs/PrefsUtility.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/time/DateTime.h"

platform::Ref<AnalyticsTimer> AnalyticsTimer::_instance;

static const bool kStatics = platform::Statics::Register(&AnalyticsTimer::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<AnalyticsTimer>("AnalyticsTimer");

void AnalyticsTimer::Describe(platform::Fields<AnalyticsTimer>& /*f*/) {}

void AnalyticsTimer::ResetStatics() { _instance.Reset(); }

namespace {

// The device's local clock as a tick count, the form the tracker stores its moments in.
double LocalNowTicks() { return static_cast<double>(platform::DateTime::Now().Ticks()); }

double MinutesSince(double ticks) {
    return (LocalNowTicks() - ticks) / static_cast<double>(platform::kTicksPerSecond) / 60.0;
}

// Made once: the report reads these every frame.
const std::string kFirstRunDateKey = AnalyticsTimer::FirstRunDateKey;
const std::string kLastReportedMinutesKey = AnalyticsTimer::LastReportedMinutesKey;
const std::string kLastReportedDayKey = AnalyticsTimer::LastReportedDayKey;

}  // namespace

AnalyticsTimer* AnalyticsTimer::Instance() { return _instance.Get(); }

double AnalyticsTimer::FirstRunDate() const { return PrefsUtility::GetDouble(kFirstRunDateKey, 0.0); }
void AnalyticsTimer::SetFirstRunDate(double ticks) { PrefsUtility::SetDouble(FirstRunDateKey, ticks); }
float AnalyticsTimer::TotalTime() const { return PrefsUtility::GetFloat(TotalTimeKey, 0.0f); }
void AnalyticsTimer::SetTotalTime(float seconds) { PrefsUtility::SetFloat(TotalTimeKey, seconds); }
int AnalyticsTimer::NoOfSessions() const { return PrefsUtility::GetInt(NoOfSessionsKey, 0); }
void AnalyticsTimer::SetNoOfSessions(int count) { PrefsUtility::SetInt(NoOfSessionsKey, count); }
double AnalyticsTimer::LastSessionTime() const { return PrefsUtility::GetDouble(LastSessionTimeKey, 0.0); }
void AnalyticsTimer::SetLastSessionTime(double ticks) { PrefsUtility::SetDouble(LastSessionTimeKey, ticks); }
int AnalyticsTimer::LastReportedMinutes() const { return PrefsUtility::GetInt(kLastReportedMinutesKey, 0); }
void AnalyticsTimer::SetLastReportedMinutes(int minute) { PrefsUtility::SetInt(LastReportedMinutesKey, minute); }
int AnalyticsTimer::LastReportedDay() const { return PrefsUtility::GetInt(kLastReportedDayKey, 0); }
void AnalyticsTimer::SetLastReportedDay(int day) { PrefsUtility::SetInt(LastReportedDayKey, day); }

// A copy brought in by a later scene removes itself; its object goes when it is destroyed.
void AnalyticsTimer::OnCreate() {
    if (_instance) {
        engine().Destroy(this);
        return;
    }
    _instance = this;
    node().SurviveSceneLoads();
    interval = MinutesInDay;
}

void AnalyticsTimer::Begin() {
    // A copy that removed itself at creation measures nothing: the live tracker does.
    if (_instance.Get() != this) return;
    if (FirstRunDate() == 0.0) SetFirstRunDate(LocalNowTicks());
    isInitialized = true;
    SessionStart();
    ReportStatistics();
}

void AnalyticsTimer::SessionStart() {
    if (isSessionActive) return;
    prevTime = engine().Time().realTimeSinceStart;
    totalTime = TotalTime();
    lastSessionTime = LastSessionTime();
    // A first start has no stored end (0), so it always counts.
    if (static_cast<long long>(MinutesSince(lastSessionTime)) >= MinSessionPauseMin) {
        SetNoOfSessions(NoOfSessions() + 1);
        ReportStatistics();
    }
    isSessionActive = true;
}

void AnalyticsTimer::SessionEnd() {
    if (!isSessionActive) return;
    SetTotalTime(static_cast<float>(totalTime));
    SetLastSessionTime(LocalNowTicks());
    isSessionActive = false;
}

// Real time, not game time: the frame rate, the game speed and time spent paused do not count.
void AnalyticsTimer::OnUpdate() {
    if (!isSessionActive || !isInitialized) return;
    const double now = engine().Time().realTimeSinceStart;
    totalTime += now - prevTime;
    prevTime = now;
    ReportStatistics();
}

void AnalyticsTimer::ReportStatistics() {
    const double firstRun = FirstRunDate();
    if (firstRun == 0.0) return;
    const int days = static_cast<int>(MinutesSince(firstRun) / interval);
    const int minute = static_cast<int>(totalTime / SecondsPerMinute);
    // Minutes are recorded one by one during the first hour only; past it the minute moves on
    // once a day, with the day.
    if ((minute < MaxTrackingMinutes && minute != LastReportedMinutes()) || LastReportedDay() < days) {
        SetLastReportedMinutes(minute);
        SetLastReportedDay(days);
        OnTimeChange.Invoke(days, minute, NoOfSessions());
    }
}

void AnalyticsTimer::OnPauseChanged(bool paused) {
    if (!isInitialized) return;
    if (paused) {
        SessionEnd();
    } else {
        SessionStart();
    }
}

void AnalyticsTimer::Shutdown() {
    if (_instance.Get() == this) _instance.Reset();
    SessionEnd();
    engine().Destroy(&node());
}

void AnalyticsTimer::OnDestroy() {
    if (_instance) Shutdown();
}
