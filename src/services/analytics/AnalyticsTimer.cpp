#include "services/analytics/AnalyticsTimer.h"

#include <cmath>
#include <limits>

#include "core/prefs/PrefsUtility.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"

platform::Ref<AnalyticsTimer> AnalyticsTimer::_instance;

static const bool kStatics = platform::Statics::Register(&AnalyticsTimer::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<AnalyticsTimer>("AnalyticsTimer");

void AnalyticsTimer::Describe(platform::Fields<AnalyticsTimer>& /*f*/) {}

void AnalyticsTimer::ResetStatics() { _instance.Reset(); }

namespace {

// The device's local clock as a tick count, the form the tracker stores its moments in.
double LocalNowTicks() { return static_cast<double>(platform::DateTime::Now().Ticks()); }

double MinutesBetween(double ticks, double now) {
    return (now - ticks) / static_cast<double>(platform::kTicksPerSecond) / 60.0;
}

double MinutesSince(double ticks) { return MinutesBetween(ticks, LocalNowTicks()); }

// Zone changes (daylight saving) move the local clock by an hour or so against the device's UTC
// clock: the day is looked for from this long before the moment worked out with today's offset.
constexpr double kZoneMarginTicks = 2.0 * 3600.0 * static_cast<double>(platform::kTicksPerSecond);

std::int64_t ClampedTicks(double ticks) {
    if (!(ticks < 9.0e18)) return std::isnan(ticks) ? 0 : std::numeric_limits<std::int64_t>::max();
    if (ticks < -9.0e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(ticks);
}

// Made once: the report reads these at least once a minute of play.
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
    if (static_cast<int>(totalTime / SecondsPerMinute) == _lookedAtMinute &&
        platform::DeviceClock::Current().UtcNowTicks() < _quietUntilUtc)
        return;
    ReportStatistics();
}

void AnalyticsTimer::ReportStatistics() {
    const int minute = static_cast<int>(totalTime / SecondsPerMinute);
    _lookedAtMinute = minute;
    _quietUntilUtc = std::numeric_limits<std::int64_t>::min();
    const double firstRun = FirstRunDate();
    if (firstRun == 0.0) return;
    const std::int64_t utc = platform::DeviceClock::Current().UtcNowTicks();
    const double local = LocalNowTicks();
    const int days = static_cast<int>(MinutesBetween(firstRun, local) / interval);
    // Minutes are recorded one by one during the first hour only; past it the minute moves on
    // once a day, with the day.
    int day = LastReportedDay();
    if ((minute < MaxTrackingMinutes && minute != LastReportedMinutes()) || day < days) {
        SetLastReportedMinutes(minute);
        SetLastReportedDay(days);
        day = days;
        OnTimeChange.Invoke(days, minute, NoOfSessions());
    }
    // The day count (whole spans, cut toward zero) first passes `day` at this many spans.
    const double spans = day + 1.0 >= 1.0 ? day + 1.0 : static_cast<double>(day);
    const double dayLocal = firstRun + spans * interval * 60.0 * static_cast<double>(platform::kTicksPerSecond);
    _quietUntilUtc = ClampedTicks(dayLocal - (local - static_cast<double>(utc)) - kZoneMarginTicks);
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
