/*
 * Drives TimeManager against a local HTTP server that plays the time service, with a manual device
 * clock and frames run by hand. A fetch sets the clock, the clock then advances in whole seconds
 * and stores its moment in the prefs, and the next fetch compares the web time with that moment to
 * announce the time away. The tests cover first run, restart, focus changes, bad replies, a
 * missing network and an unreadable store. Requests are settled between frames, so waits can be
 * checked against game time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "LocalHttpServer.h"
#include "PollUntil.h"
#include "core/clock/TimeManager.h"
#include "core/config/GameConfig.h"
#include "core/prefs/PrefsUtility.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Network.h"

namespace {

using pellmora::test::HttpReply;
using pellmora::test::LocalHttpServer;
using pellmora::test::ServedRequest;
using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// The server answers on this path, so it must match what TimeManager::APIUrl appends to the base
// address.
constexpr const char* kPath = "/api/timezone/UTC";
// An offset other than zero makes a mix-up of UTC and local time visible: 10:00 from the web must
// read as 12:00.
constexpr std::int64_t kUtcOffsetSeconds = 2 * 3600;

// For the cases whose error lines are the point: they are read from the capture, not stderr.
struct QuietStderr {
    QuietStderr() { platform::Log::SetStderr(false); }
    // Also runs when a failed ASSERT leaves the test early, so later tests print again.
    ~QuietStderr() { platform::Log::SetStderr(true); }
};

class ClockTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Loopback traffic must not go through a proxy from the environment.
        setenv("no_proxy", "127.0.0.1", 1);
        clock->SetFixedOffsetSeconds(kUtcOffsetSeconds);
        platform::Network::SetOverride(platform::NetworkReachability::ViaLocalNetwork);
        // The body is read at each request, so SetWebTime changes the next answer without a new
        // route. The lock keeps the handler apart from a SetBody running at the same moment.
        server.Route(kPath, [this](const ServedRequest&) {
            std::lock_guard lock(_bodyMutex);
            return HttpReply{200, _body, {}, {}};
        });
        SetWebTime("2026-06-01T10:00:00.000000+00:00");
        TimeManager::SetServiceBaseUrl(server.BaseUrl());
        TimeManager::AwayTime.Add([this](TimeSpan span) { away.push_back(span); });
        // After the reset of the statics, which drops every log sink.
        capture = std::make_unique<platform::LogCapture>();
    }

    // The web time stands still until the next call, so a test that lets time pass has to move it
    // itself.
    void SetWebTime(const std::string& iso) {
        SetBody(R"({"abbreviation":"UTC","utc_datetime":")" + iso + R"(","unixtime":0})");
    }
    void SetBody(const std::string& body) {
        std::lock_guard lock(_bodyMutex);
        _body = body;
    }

    TimeManager* StartClock() { return engine->CreateObject("TimeManager")->Add<TimeManager>(); }

    // Lets every request in flight finish before the next frame, so that a reply takes no game
    // time and the schedule of waits is exact.
    void Settle() {
        // The count is checked before polling, so this returns at once when nothing is in flight.
        // The five seconds are real time and do not touch the game clock.
        EXPECT_TRUE(pellmora::test::PollUntil(
            [this] {
                if (engine->Http().ActiveCount() == 0) return true;
                engine->Http().Poll();
                return engine->Http().ActiveCount() == 0;
            },
            std::chrono::seconds(5)))
            << "a request is still in flight";
    }
    void Play(double seconds) {
        // Rounds, because a quotient such as 0.1 / 0.025 may come out just below 4 and truncation
        // would then lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            // Settling before each frame means that a request sent in one frame has its answer by
            // the next.
            Settle();
            Frames(1);
        }
    }

    void Restart() {
        // The old engine must be gone before the new one is built, which a plain assignment would
        // do the other way round. The manual clock is shared, so device time carries on, and the
        // AwayTime handler from SetUp still receives the second run's announcements.
        engine.reset();
        platform::EngineOptions options;
        options.seed = 12345;
        options.manualClock = clock.get();
        engine = std::make_unique<platform::Engine>(options);
    }

    static DateTime Local(int y, int mo, int d, int h, int mi, int s) {
        return DateTime::FromParts(y, mo, d, h, mi, s, DateTimeKind::Local);
    }

    LocalHttpServer server;
    // Each announced span in order, so tests check how many there were as well as their length.
    std::vector<TimeSpan> away;
    std::unique_ptr<platform::LogCapture> capture;

private:
    std::mutex _bodyMutex;
    std::string _body;
};

TEST_F(ClockTest, FirstRunRaisesZeroOnFirstFrameAndAfterFirstFetch) {
    StartClock();
    EXPECT_TRUE(away.empty()) << "nothing is announced before the first frame";
    // Until the web answers, the clock is the device's UTC time.
    EXPECT_EQ(TimeManager::CurrentTime().Ticks(), clock->UtcNowTicks());
    EXPECT_EQ(TimeManager::CurrentTime().Kind(), DateTimeKind::Utc);

    Frames(1);
    ASSERT_EQ(away.size(), 1u);
    EXPECT_EQ(away[0].ticks, 0);

    // The second zero comes with the first web answer, when there is no stored moment to compare
    // it with.
    Play(0.5);
    ASSERT_EQ(away.size(), 2u);
    EXPECT_EQ(away[1].ticks, 0) << "no stored moment: nothing was missed";
    EXPECT_EQ(server.RequestCount(kPath), 1);
    EXPECT_EQ(capture->Count("Fetching Time"), 1);
    // The web time in the device's local wall time (UTC+2 here).
    EXPECT_EQ(TimeManager::CurrentTime().Kind(), DateTimeKind::Local);
    EXPECT_GE(TimeManager::CurrentTime(), Local(2026, 6, 1, 12, 0, 0));
    EXPECT_LE(TimeManager::CurrentTime(), Local(2026, 6, 1, 12, 0, 1));
}

TEST_F(ClockTest, ClockAdvancesOneSecondPerGameSecondAndStoresTheMoment) {
    StartClock();
    // Four frames are enough for the fetch but too few for the first tick, so the clock still
    // shows the web time exactly.
    Play(0.1);
    ASSERT_EQ(TimeManager::CurrentTime(), Local(2026, 6, 1, 12, 0, 0));

    // Losing focus changes nothing.
    engine->SetFocus(false);
    // About 5.6 s have passed in all and only whole seconds count, so the clock reads 12:00:05.
    // Stopping between two ticks keeps a frame more or less from changing the result.
    Play(5.5);
    EXPECT_EQ(TimeManager::CurrentTime(), Local(2026, 6, 1, 12, 0, 5));

    const std::string stored = PrefsUtility::GetString("LastActiveTime", "");
    ASSERT_FALSE(stored.empty());
    // The moment is stored as the decimal text of DateTime's binary form, which keeps the kind
    // along with the ticks.
    const DateTime lastActive = DateTime::FromBinary(std::stoll(stored));
    EXPECT_EQ(lastActive, TimeManager::CurrentTime());
    EXPECT_EQ(lastActive.Kind(), DateTimeKind::Local) << "kept as a local moment";
    EXPECT_EQ(server.RequestCount(kPath), 1);
}

TEST_F(ClockTest, RestartOnTheSameStoreAnnouncesTheTimeAway) {
    StartClock();
    Play(5.5);
    ASSERT_EQ(TimeManager::CurrentTime(), Local(2026, 6, 1, 12, 0, 5));

    // Closed for three hours; the store (and the web) carry on.
    Restart();
    clock->AdvanceSeconds(3 * 3600);
    // 13:00:06 UTC is 15:00:06 local. The first run stored 12:00:05, so the time away is three
    // hours and one second.
    SetWebTime("2026-06-01T13:00:06.000000+00:00");
    away.clear();

    StartClock();
    Play(0.5);
    ASSERT_EQ(away.size(), 2u);
    EXPECT_EQ(away[0].ticks, 0);
    EXPECT_NEAR(away[1].TotalSeconds(), 3 * 3600 + 1, 0.001);
}

TEST_F(ClockTest, FocusRegainAfterTenMinutesAnnouncesThem) {
    StartClock();
    // Leaves 12:00:02 as the stored moment. The web's 10:10:02 UTC below is 12:10:02 local, which
    // makes exactly 600 s.
    Play(2.1);
    away.clear();

    // In the background no frames run; the device clock and the web move on.
    engine->SetFocus(false);
    clock->AdvanceSeconds(600);
    SetWebTime("2026-06-01T10:10:02.000000+00:00");
    engine->SetFocus(true);
    Play(0.5);

    // One announcement only: the zero of the first frame belongs to the start and does not come
    // again with focus.
    ASSERT_EQ(away.size(), 1u);
    EXPECT_NEAR(away[0].TotalSeconds(), 600, 0.001);
    EXPECT_EQ(server.RequestCount(kPath), 2);
}

// A service that fails, or answers what cannot be read, in one of many ways.
struct BadService {
    const char* name;
    LocalHttpServer::Failure failure = LocalHttpServer::Failure::None;
    std::optional<std::string> body;  // the reply in place of a good one
};

class BadServiceTest : public ClockTest, public ::testing::WithParamInterface<BadService> {};

TEST_P(BadServiceTest, RetriesEveryThreeSecondsWhileTheClockStandsStillAndSaysSoOnce) {
    QuietStderr quiet;
    server.SetFailure(GetParam().failure);
    if (GetParam().body) SetBody(*GetParam().body);
    std::vector<double> fetchTimes;
    // Records the game time of each attempt. The text must match exactly, so the "Fetching Time
    // failed" lines are not counted as attempts.
    const int sink = platform::Log::AddSink([&](const platform::LogLine& line) {
        if (line.text == "Fetching Time") fetchTimes.push_back(engine->Time().time);
    });

    StartClock();
    const DateTime deviceTime = TimeManager::CurrentTime();
    Play(10);

    // Attempts fall near 0, 3, 6 and 9 s, which makes four within the 10 s played.
    ASSERT_EQ(fetchTimes.size(), 4u);
    for (std::size_t i = 1; i < fetchTimes.size(); ++i) {
        EXPECT_GE(fetchTimes[i] - fetchTimes[i - 1], 3.0);
        EXPECT_LE(fetchTimes[i] - fetchTimes[i - 1], 3.1) << "3 s plus a couple of frames";
    }
    EXPECT_EQ(TimeManager::CurrentTime(), deviceTime);
    EXPECT_EQ(away.size(), 1u) << "only the first frame's zero";
    // A failed fetch must store nothing, or a later run would measure the time away from a moment
    // the web never confirmed.
    EXPECT_FALSE(PrefsUtility::HasKey("LastActiveTime"));
    // An unreadable reply is logged as an error once, however many retries follow. The rows
    // without a body fail before there is anything to read and log no such line.
    EXPECT_EQ(capture->CountContaining("Fetching Time failed", platform::LogLevel::Error), GetParam().body ? 1 : 0);

    // The service comes back: the next retry sets the clock.
    server.SetFailure(LocalHttpServer::Failure::None);
    // This time has no fraction of a second, so both forms have to be readable. The next attempt
    // is due near 12 s, within the 3.5 s played from 10 s.
    SetWebTime("2026-06-01T10:00:00+00:00");
    Play(3.5);
    EXPECT_EQ(TimeManager::CurrentTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(away.size(), 2u);
    platform::Log::RemoveSink(sink);
}

// A reply past the time service's size limit: a well-formed answer, padded.
const std::string kOversizedAnswer =
    R"({"utc_datetime":"2026-06-01T10:00:00+00:00","padding":")" + std::string(70 * 1024, 'x') + R"("})";

// The first two rows fail as requests; the others get an answer whose content is unusable. The two
// calendar rows parse as dates but leave the range: 0001-01-01T00:00 at +14:00 lies 14 hours
// before year 1 in UTC, and 9999-12-31T23:00 UTC passes the end of year 9999 once the two local
// hours are added. Deep nests 20000 arrays, and Oversized is valid JSON that is only too long. The
// names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BadServiceTest,
    ::testing::Values(BadService{"Status500", LocalHttpServer::Failure::Status500, {}},
                      BadService{"NoAnswer", LocalHttpServer::Failure::CloseWithoutAnswer, {}},
                      BadService{"NotJson", {}, "not json"}, BadService{"Empty", {}, ""},
                      BadService{"Null", {}, "null"}, BadService{"Array", {}, R"(["2026-06-01T10:00:00+00:00"])"},
                      BadService{"NoTime", {}, "{}"}, BadService{"Cut", {}, R"({"utc_datetime":"2026-06-01T1)"},
                      BadService{"Number", {}, R"({"utc_datetime": 17})"},
                      BadService{"NullTime", {}, R"({"utc_datetime": null})"},
                      BadService{"Nested", {}, R"({"utc_datetime": {"utc_datetime": "2026-06-01T10:00:00Z"}})"},
                      BadService{"Words", {}, R"({"utc_datetime": "yesterday"})"},
                      BadService{"EmptyTime", {}, R"({"utc_datetime": ""})"},
                      BadService{"NoSuchDay", {}, R"({"utc_datetime": "2026-02-30T10:00:00+00:00"})"},
                      BadService{"NoSuchOffset", {}, R"({"utc_datetime": "2026-06-01T10:00:00+99:00"})"},
                      BadService{"BeforeTheCalendar", {}, R"({"utc_datetime": "0001-01-01T00:00:00+14:00"})"},
                      BadService{"EndOfTheCalendar", {}, R"({"utc_datetime": "9999-12-31T23:00:00+00:00"})"},
                      BadService{"NotText", {}, "{\"utc_datetime\": \"\xff\xfe\"}"},
                      BadService{"Deep", {}, std::string(20000, '[') + std::string(20000, ']')},
                      BadService{"Oversized", {}, kOversizedAnswer}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ClockTest, WithoutNetworkWaitsAndAsksNothing) {
    platform::Network::SetOverride(platform::NetworkReachability::Unreachable);
    StartClock();
    const DateTime deviceTime = TimeManager::CurrentTime();
    Play(10);
    // The line is logged once, before the wait for a network, so it appears although no request is
    // sent.
    EXPECT_EQ(capture->Count("Fetching Time"), 1);
    EXPECT_EQ(server.RequestCount(kPath), 0);
    EXPECT_EQ(TimeManager::CurrentTime(), deviceTime);

    platform::Network::SetOverride(platform::NetworkReachability::ViaMobileData);
    // Eight frames suffice: the waiting fetch goes on as soon as a network is there and does not
    // sit out the 3 s of a retry.
    Play(0.2);
    EXPECT_EQ(server.RequestCount(kPath), 1);
    EXPECT_EQ(TimeManager::CurrentTime(), Local(2026, 6, 1, 12, 0, 0));
}

// A stored moment the game cannot read is set aside and reads as now: the clock runs at once,
// with nothing announced as time away.
TEST_F(ClockTest, AnUnreadableStoredMomentReadsAsNowAndTheClockRuns) {
    QuietStderr quiet;
    // The text starts with digits, so a reader that stops at the first letter would wrongly take
    // it for 12.
    PrefsUtility::SetString("LastActiveTime", "12abc");
    StartClock();
    Play(3);
    EXPECT_GT(TimeManager::CurrentTime(), Local(2026, 6, 1, 12, 0, 0)) << "the clock runs";
    // One zero from the first frame and one from the fetch, the same as on a first run.
    EXPECT_EQ(away, (std::vector<TimeSpan>{TimeSpan{}, TimeSpan{}}));
    EXPECT_EQ(capture->CountContaining("\"LastActiveTime\"", platform::LogLevel::Warning), 1);
    // The running clock has written over the unreadable text with its own moment.
    EXPECT_EQ(PrefsUtility::GetString("LastActiveTime", ""), std::to_string(TimeManager::CurrentTime().ToBinary()));
}

TEST_F(ClockTest, FocusRegainedWithinASecondStopsTheClockUntilTheNextRegain) {
    StartClock();
    Play(0.5);
    ASSERT_EQ(TimeManager::CurrentTime(), Local(2026, 6, 1, 12, 0, 0));

    engine->SetFocus(false);
    // Only half a second has passed since the start, so this regain is refused. It still stops the
    // running clock, which is why the time below does not move for 3 s.
    engine->SetFocus(true);
    EXPECT_EQ(capture->Count("Time Fetching Too Fast"), 1);
    Play(3);
    EXPECT_EQ(TimeManager::CurrentTime(), Local(2026, 6, 1, 12, 0, 0)) << "no clock runs";
    EXPECT_EQ(server.RequestCount(kPath), 1);

    // A regain counts even without a loss of focus before it. Enough time has passed by now, so it
    // fetches and starts the clock again.
    engine->SetFocus(true);
    Play(2.1);
    EXPECT_EQ(server.RequestCount(kPath), 2);
    EXPECT_EQ(TimeManager::CurrentTime(), Local(2026, 6, 1, 12, 0, 2));
}

TEST_F(ClockTest, ServiceAddressComesFromTheSettingUnlessOverridden) {
    GameConfig config;
    // The slash at the end must not be doubled when the path is appended.
    config.timeServiceHost = "https://time.example.org/";
    GameConfig::SetInstance(&config);
    // SetUp pointed the service at the local server, and that override would win over the setting.
    TimeManager::SetServiceBaseUrl("");
    EXPECT_EQ(TimeManager::APIUrl(), "https://time.example.org/api/timezone/UTC");
    TimeManager::SetServiceBaseUrl("http://127.0.0.1:8080");
    EXPECT_EQ(TimeManager::APIUrl(), "http://127.0.0.1:8080/api/timezone/UTC");
    // The config is a local of this test, so the pointer to it is withdrawn before it goes out of
    // scope.
    GameConfig::SetInstance(nullptr);
}

}  // namespace
