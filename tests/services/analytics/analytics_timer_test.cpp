#include <gtest/gtest.h>

#include <tuple>

#include "AnalyticsFixture.h"
#include "core/prefs/PrefsUtility.h"
#include "platform/time/DateTime.h"

namespace pellmora::test {
namespace {

class AnalyticsTimerTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        clock->SetFixedOffsetSeconds(3600);
    }

    // The tracker started by its manager's first frame.
    AnalyticsTimer* Start() {
        CreateAnalyticsObject();
        Frames(1);
        return AnalyticsTimer::Instance();
    }
    // Play minutes of real time, frame by frame.
    void PlayMinutes(double minutes) { Seconds(minutes * 60.0); }
    // Time away from the game: the device clock moves, no frame runs.
    void Away(double seconds) {
        engine->SetPaused(true);
        clock->AdvanceSeconds(seconds);
        engine->SetPaused(false);
    }

    static int Stored(const char* key) { return PrefsUtility::GetInt(key, 0); }
    // The "timer" an event sent now carries.
    std::string EventTimer() {
        recording->calls.clear();
        AnalyticsManager::OnStoreJanitorPurchase();
        return recording->calls.at(0).parameters.back().second;
    }
    static double LocalNowTicks() { return static_cast<double>(platform::DateTime::Now().Ticks()); }
};

TEST_F(AnalyticsTimerTest, AFreshInstallCountsOneSessionAndRecordsTheFirstMinuteAfterSixtySeconds) {
    const double before = LocalNowTicks();
    std::vector<std::tuple<int, int, int>> changes;
    AnalyticsTimer* timer = Start();
    ASSERT_NE(timer, nullptr);
    timer->OnTimeChange.Add([&](int days, int minute, int sessions) { changes.emplace_back(days, minute, sessions); });

    EXPECT_NEAR(PrefsUtility::GetDouble(AnalyticsTimer::FirstRunDateKey, 0.0), before, 1e7) << "the local now";
    EXPECT_EQ(timer->NoOfSessions(), 1);
    EXPECT_EQ(timer->LastReportedMinutes(), 0);

    PlayMinutes(59.0 / 60.0);
    EXPECT_TRUE(changes.empty());
    PlayMinutes(2.0 / 60.0);
    EXPECT_EQ(timer->LastReportedMinutes(), 1);
    EXPECT_EQ(changes, (std::vector<std::tuple<int, int, int>>{{0, 1, 1}}));
}

TEST_F(AnalyticsTimerTest, APauseOfFiveWholeMinutesStartsANewSessionAndPausedTimeIsNotPlayed) {
    struct Case {
        double awaySeconds;
        int sessions;
    };
    for (const Case& c : {Case{4 * 60 + 59, 1}, Case{5 * 60, 2}, Case{20 * 60, 2}}) {
        SCOPED_TRACE(c.awaySeconds);
        TearDown();
        SetUp();
        AnalyticsTimer* timer = Start();
        PlayMinutes(0.5);
        Away(c.awaySeconds);
        EXPECT_EQ(timer->NoOfSessions(), c.sessions);
        PlayMinutes(0.75);
        EXPECT_EQ(timer->LastReportedMinutes(), 1) << "30 s + 45 s of play, whatever the pause";
    }
}

TEST_F(AnalyticsTimerTest, FramesWhilePausedAddNoPlayTime) {
    AnalyticsTimer* timer = Start();
    engine->SetPaused(true);
    PlayMinutes(3);
    engine->SetPaused(false);
    PlayMinutes(0.5);
    EXPECT_EQ(timer->LastReportedMinutes(), 0);
    EXPECT_EQ(timer->NoOfSessions(), 1) << "three minutes away is the same session";
}

// Past the first hour the minute counter holds at 59; a new day records the current minute once.
TEST_F(AnalyticsTimerTest, TheMinuteStopsAt59UntilTheDayNumberGrows) {
    AnalyticsTimer* timer = Start();
    PlayMinutes(75.1);
    EXPECT_EQ(timer->LastReportedMinutes(), 59);
    EXPECT_EQ(Stored(AnalyticsTimer::LastReportedDayKey), 0);
    EXPECT_EQ(EventTimer(), "59");

    // The rest of the day away, then back to the game.
    Away((1440 - 75) * 60);
    Frames(1);
    EXPECT_EQ(timer->LastReportedMinutes(), 75);
    EXPECT_EQ(Stored(AnalyticsTimer::LastReportedDayKey), 1);
    EXPECT_EQ(EventTimer(), "75");

    PlayMinutes(3);
    EXPECT_EQ(timer->LastReportedMinutes(), 75) << "held until the following day";
}

TEST_F(AnalyticsTimerTest, PlayTimeKeepsCountingAfterHundredsOfHours) {
    PrefsUtility::SetFloat(AnalyticsTimer::TotalTimeKey, 600000.0f);  // 10000 minutes
    AnalyticsTimer* timer = Start();
    PlayMinutes(2.05);
    Away((1440 - 2) * 60);
    Frames(1);
    EXPECT_EQ(timer->LastReportedMinutes(), 10002) << "frame lengths are not lost in rounding";
}

// Days are whole 1440-minute spans from the first start's clock time, not calendar days.
TEST_F(AnalyticsTimerTest, DaysCountWholeSpansFromTheFirstStartNotCalendarDays) {
    // 23:50 local time.
    clock->SetUtcNowTicks(platform::DateTime::FromParts(2026, 6, 1, 22, 50, 0, platform::DateTimeKind::Utc).Ticks());
    Start();
    struct Step {
        double awayMinutes;
        int day;
    };
    for (const Step& step : {Step{20, 0}, Step{1400, 0}, Step{19, 0}, Step{2, 1}, Step{1440, 2}}) {
        Away(step.awayMinutes * 60);
        Frames(1);
        EXPECT_EQ(Stored(AnalyticsTimer::LastReportedDayKey), step.day)
            << "after " << step.awayMinutes << " more minutes";
    }
}

// While the game runs, the day is recorded in the very frame the local clock reaches it, also
// between two play minutes and when the zone's offset changes on the way.
TEST_F(AnalyticsTimerTest, ANewDayIsRecordedInTheFrameTheLocalClockReachesIt) {
    for (const int offsetChange : {0, -10, 3600}) {
        SCOPED_TRACE(offsetChange);
        TearDown();
        SetUp();
        Start();
        const double firstRun = PrefsUtility::GetDouble(AnalyticsTimer::FirstRunDateKey, 0.0);
        Away((1440 - 0.5) * 60);
        clock->SetFixedOffsetSeconds(3600 + offsetChange);
        int frames = 0;
        for (; frames < 40 * 50 && Stored(AnalyticsTimer::LastReportedDayKey) == 0; ++frames) {
            Frames(1);
            const bool begun = (LocalNowTicks() - firstRun) / platform::kTicksPerSecond / 60.0 >= 1440.0;
            EXPECT_EQ(Stored(AnalyticsTimer::LastReportedDayKey), begun ? 1 : 0) << "frame " << frames;
        }
        EXPECT_EQ(Stored(AnalyticsTimer::LastReportedDayKey), 1) << "within 50 s of play";
    }
}

TEST_F(AnalyticsTimerTest, QuittingStoresThePlayTimeAndTheEndAndTheNextRunCarriesOn) {
    AnalyticsTimer* timer = Start();
    PlayMinutes(1.5);
    ASSERT_EQ(timer->NoOfSessions(), 1);
    const double ended = LocalNowTicks();
    engine.reset();
    EXPECT_NEAR(PrefsUtility::GetFloat(AnalyticsTimer::TotalTimeKey, 0.0f), 90.0f, 0.1f);
    EXPECT_NEAR(PrefsUtility::GetDouble(AnalyticsTimer::LastSessionTimeKey, 0.0), ended, 1e6);

    // A new run ten minutes later: a new session, and the play time goes on from 90 s.
    clock->AdvanceSeconds(600);
    platform::EngineOptions options;
    options.manualClock = clock.get();
    engine = std::make_unique<platform::Engine>(options);
    timer = Start();
    EXPECT_EQ(timer->NoOfSessions(), 2);
    PlayMinutes(0.55);
    EXPECT_EQ(timer->LastReportedMinutes(), 2);
}

TEST_F(AnalyticsTimerTest, ASecondTrackerRemovesItselfAndThenItsWholeObject) {
    AnalyticsTimer* first = Start();
    platform::Ref<platform::Node> copyRef = CreateAnalyticsObject();
    Frames(2);
    EXPECT_FALSE(copyRef) << "the copy's destruction shuts it down, which takes its object";
    EXPECT_EQ(AnalyticsTimer::Instance(), first);
    EXPECT_EQ(first->NoOfSessions(), 1);
    int starts = 0;
    for (const auto& call : recording->calls) starts += call.operation == "initialize";
    EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace pellmora::test
