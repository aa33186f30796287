/*
 * Runs the local analytics services against real files in a temporary folder and, in the collector
 * tests, against an HTTP server on the same machine. Events become one JSON object a line in a
 * file for each service; the second service buffers them until told to send, and then also posts
 * the batch if a collector is set. HTTP answers come in by polling, so tests wait for them with
 * PumpUntil. The clock is set by hand, which makes the written times exact. Settings must be in
 * place before the service that uses them is built.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "LocalHttpServer.h"
#include "PollUntil.h"
#include "TempDir.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/services/analytics/AnalyticsServices.h"
#include "platform/services/analytics/LocalAnalytics.h"
#include "platform/time/DateTime.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using pellmora::test::HttpReply;
using pellmora::test::LocalHttpServer;
using pellmora::test::ServedRequest;
using namespace std::chrono_literals;
using ordered_json = nlohmann::ordered_json;

class LocalAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::ResetAll();
        Log::SetStderrLevel(LogLevel::Error);
        // Keeps requests to the loopback address from going through a proxy set in the
        // environment.
        setenv("no_proxy", "127.0.0.1", 1);
        folder = root.path() / "analytics";
        // The moment is fixed, so the time written with an event can be compared as exact text.
        clock.SetUtcNowTicks(DateTime::FromParts(2026, 3, 2, 9, 30, 15, DateTimeKind::Utc).Ticks());
        DeviceClock::SetCurrent(&clock);
    }
    void TearDown() override {
        // The clock is a member of the fixture, so the pointer to it must be gone before the
        // fixture is destroyed.
        DeviceClock::SetCurrent(nullptr);
        Statics::ResetAll();
    }

    // Reads one JSON object a line and keeps the keys in file order. A missing file gives an empty
    // list, while a broken line throws and so fails the test.
    static std::vector<ordered_json> Lines(const fs::path& file) {
        std::vector<ordered_json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(ordered_json::parse(line));
        return out;
    }

    // Polls as the engine's frames would, until the condition holds or a generous limit passes.
    bool PumpUntil(const std::function<bool()>& condition) {
        // Each attempt polls first and then asks, so the condition sees answers that have just
        // come in. It returns false when the time is up, which is why callers assert on the
        // result.
        return pellmora::test::PollUntil(
            [&] {
                http.Poll();
                return condition();
            },
            5s);
    }

    pellmora::test::TempDir root{"analytics"};
    fs::path folder;
    ManualClock clock;
    AnalyticsSettings settings;
    // Services built in the test bodies hold a pointer to this client. They are locals there, so
    // they are gone before the fixture and its client.
    HttpClient http;
};

TEST_F(LocalAnalyticsTest, EachServiceWritesItsEventsAsOneJsonObjectALineInItsOwnFile) {
    LocalAnalytics analytics(folder, settings, &http);
    ASSERT_EQ(AnalyticsServices::Attribution(), &analytics.Attribution()) << "put in place while it lives";
    // Quotes, a line break and a key order that is not alphabetical must survive.
    const AnalyticsParameters parameters = {{"upgrade_id", "say \"hi\"\nnow"}, {"level", "2"}, {"session", "1"}};
    // The calls go through the global access points, as the game's would, and not through the
    // object made above.
    AnalyticsServices::Attribution()->SendEvent("upgrade", parameters);
    AnalyticsServices::First()->DesignEvent("upgrade", parameters, false);
    AnalyticsServices::Second()->ReportEvent("upgrade", parameters);
    AnalyticsServices::Second()->ReportEvent("level_start");
    EXPECT_FALSE(fs::exists(folder / LocalSecondAnalyticsService::kFileName)) << "held until sent";
    // Only the second service needs this call; the other two have their line in the file without
    // it.
    AnalyticsServices::Second()->SendBufferedEvents();

    const ordered_json expectedParameters = {{"upgrade_id", "say \"hi\"\nnow"}, {"level", "2"}, {"session", "1"}};
    struct Case {
        const char* file;
        const char* service;
        std::size_t lines;
    };
    // The second service expects two lines, since its two events were held together and written by
    // one send.
    for (const Case& c : {Case{LocalAttributionService::kFileName, "attribution", 1},
                          Case{LocalFirstAnalyticsService::kFileName, "first", 1},
                          Case{LocalSecondAnalyticsService::kFileName, "second", 2}}) {
        SCOPED_TRACE(c.file);
        const auto lines = Lines(folder / c.file);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines[0]["service"], c.service);
        EXPECT_EQ(lines[0]["event"], "upgrade");
        EXPECT_EQ(lines[0]["parameters"], expectedParameters);
        EXPECT_EQ(lines[0]["parameters"].dump(), expectedParameters.dump()) << "in the order sent";
        EXPECT_EQ(lines[0]["time"], "2026-03-02T09:30:15Z");
    }
    EXPECT_EQ(Lines(folder / LocalSecondAnalyticsService::kFileName)[1]["event"], "level_start");
    // An event sent without parameters still carries an empty object, so a reader of the file
    // always finds the key.
    EXPECT_EQ(Lines(folder / LocalSecondAnalyticsService::kFileName)[1]["parameters"], ordered_json::object());
}

TEST_F(LocalAnalyticsTest, AFileIsMovedAsideAtTheRotationSizeSoItNeverGrowsWithoutEnd) {
    // Forty lines are several times what two files of 400 bytes can hold, so the file is moved
    // aside more than once and an earlier aside file has to give way.
    settings.rotationBytes = 400;
    LocalAttributionService service(folder, settings);
    for (int i = 0; i < 40; ++i) service.SendEvent("janitor", {{"n", std::to_string(i)}});

    const fs::path current = folder / LocalAttributionService::kFileName;
    const fs::path aside = fs::path(current.string() + ".1");
    EXPECT_LE(fs::file_size(current), 400u);
    EXPECT_LE(fs::file_size(aside), 400u);
    // Just the current file and one aside: older ones do not pile up under further names.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    // Nothing is lost between the two files: the newest event closes the current one.
    const auto lines = Lines(current);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["parameters"]["n"], "39");
    const auto older = Lines(aside);
    ASSERT_FALSE(older.empty());
    // The numbers must run on across the two files: if the older one ends with 35, the current one
    // must begin with 36. A gap would mean an event lost during the move.
    EXPECT_EQ(std::stoi(older.back()["parameters"]["n"].get<std::string>()) + 1,
              std::stoi(lines.front()["parameters"]["n"].get<std::string>()));
}

TEST_F(LocalAnalyticsTest, AFileThatCannotBeWrittenIsLoggedOnceAndTheGameGoesOn) {
    // A plain file stands at the folder's path, so neither the folder nor a file inside it can be
    // created.
    std::ofstream(root.path() / "blocked") << "a file where the folder should be";
    // Capture starts before the services are built, so a warning from their construction would be
    // counted too.
    LogCapture log;
    LocalAnalytics analytics(root.path() / "blocked", settings, &http);
    for (int i = 0; i < 3; ++i) {
        analytics.Attribution().SendEvent("janitor", {});
        analytics.Second().ReportEvent("janitor");
        analytics.Second().SendBufferedEvents();
    }
    // Two files are written to here, each of them three times, yet each is reported just once. The
    // first service sends nothing in this test.
    EXPECT_EQ(log.CountContaining("Analytics: cannot write", LogLevel::Warning), 2) << "once for each file";
    EXPECT_EQ(log.CountContaining(LocalAttributionService::kFileName, LogLevel::Warning), 1);
    // Events that could not be written are let go, so the buffer does not grow while the folder
    // stays blocked.
    EXPECT_EQ(analytics.Second().BufferedCount(), 0);
}

// A FIFO where a file of the folder should be would hold the game at its open: each is refused
// at once, said once, and the game goes on with what it has.
TEST_F(LocalAnalyticsTest, AFifoInPlaceOfAFileIsRefusedAtOnceAndTheDefaultsStay) {
    fs::create_directories(folder);
    for (const char* name : {LocalAttributionService::kFileName, LocalFirstAnalyticsService::kFileName,
                             LocalSecondAnalyticsService::kFileName, LocalFirstAnalyticsService::kRemoteConfigFileName})
        ASSERT_EQ(mkfifo((folder / name).c_str(), 0600), 0) << name;
    // With no collector to wait for, the remote configuration must be ready as soon as Initialize
    // returns.
    settings.analyticsCollectorUrl.clear();
    settings.remoteValues = {{"colour", "blue"}};
    LogCapture log;
    LocalAnalytics analytics(folder, settings, &http);
    analytics.First().Initialize();
    EXPECT_TRUE(analytics.First().IsRemoteConfigReady());
    // The configuration file was refused, so the value comes from the settings.
    EXPECT_EQ(analytics.First().GetRemoteValue("colour", "none"), "blue");
    for (int i = 0; i < 3; ++i) {
        analytics.Attribution().SendEvent("janitor", {});
        analytics.First().DesignEvent("janitor", {}, false);
        analytics.Second().ReportEvent("janitor");
        analytics.Second().SendBufferedEvents();
    }
    // Three event files and the remote configuration file make four, although the event files are
    // each tried three times.
    EXPECT_EQ(log.CountContaining("a FIFO, not a regular file", LogLevel::Warning), 4) << "once for each file";
}

class CollectorTest : public LocalAnalyticsTest {
protected:
    void SetUp() override {
        LocalAnalyticsTest::SetUp();
        server.Route("/collect", [this](const ServedRequest& request) {
            // The server may call this from another thread, so the helpers below read the posts
            // under the same mutex.
            std::lock_guard lock(mutex);
            posts.push_back(request);
            return HttpReply{200, "ok", {}, {}};
        });
        // Services take the address from the settings, so it has to be set here, before a test
        // body builds one.
        settings.analyticsCollectorUrl = server.BaseUrl() + "/collect";
    }

    // Joins the "n" values of all the posts in order of arrival. Batch borders vanish, but an
    // event posted twice would appear twice. Each event must carry an "n" parameter that is a
    // string.
    std::vector<std::string> PostedEvents() {
        std::lock_guard lock(mutex);
        std::vector<std::string> names;
        for (const ServedRequest& post : posts)
            for (const auto& event : ordered_json::parse(post.body)) names.push_back(event["parameters"]["n"]);
        return names;
    }
    int PostCount() {
        std::lock_guard lock(mutex);
        return static_cast<int>(posts.size());
    }

    LocalHttpServer server;
    std::mutex mutex;
    std::vector<ServedRequest> posts;
};

TEST_F(CollectorTest, SendingPostsTheBatchAsAJsonArrayWithoutWaitingForTheAnswer) {
    LocalSecondAnalyticsService second(folder, settings, &http);
    second.ReportEvent("box_open", {{"n", "1"}});
    second.ReportEvent("box_open", {{"n", "2"}});
    // One call does both jobs: the file is complete on return, while the post is still on its way
    // until a poll brings the answer.
    second.SendBufferedEvents();
    EXPECT_TRUE(second.IsPosting()) << "the answer comes with a later poll";
    EXPECT_EQ(Lines(folder / LocalSecondAnalyticsService::kFileName).size(), 2u) << "the file is written at once";

    ASSERT_TRUE(PumpUntil([&] { return !second.IsPosting(); }));
    // Two events but one request: they travel in a single array.
    ASSERT_EQ(PostCount(), 1);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(PostedEvents(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(ordered_json::parse(posts[0].body)[0], Lines(folder / LocalSecondAnalyticsService::kFileName)[0])
        << "the same objects as the file's lines";
    EXPECT_EQ(second.UnpostedCount(), 0);
}

TEST_F(CollectorTest, AFailedBatchIsKeptForTheNextSendAndTheOldestGoBeyondTheBound) {
    // The limit counts events still waiting to be posted, including those left over from failed
    // batches.
    settings.bufferLimit = 3;
    LogCapture log;
    LocalSecondAnalyticsService second(folder, settings, &http);
    // Requests that fail this way never reach the /collect handler, so the list at the end holds
    // only what was accepted.
    server.SetFailure(LocalHttpServer::Failure::Status500);
    for (int i = 1; i <= 2; ++i) {
        second.ReportEvent("upgrade", {{"n", std::to_string(i)}});
        second.SendBufferedEvents();
        // Each post must be over before the next round, or the second event would merely queue up
        // behind a batch still on its way.
        ASSERT_TRUE(PumpUntil([&] { return !second.IsPosting(); }));
    }
    EXPECT_EQ(second.UnpostedCount(), 2);
    EXPECT_EQ(log.CountContaining("posting events to", LogLevel::Warning), 1) << "logged once while it keeps failing";

    // Two more: one over the bound, so the oldest goes, counted in the log.
    second.ReportEvent("upgrade", {{"n", "3"}});
    // Now 1, 2, 3 and 4 are waiting with room for three. The next send drops 1 and posts 2, 3 and
    // 4.
    second.ReportEvent("upgrade", {{"n", "4"}});
    server.SetFailure(LocalHttpServer::Failure::None);
    second.SendBufferedEvents();
    EXPECT_EQ(log.CountContaining("dropped the 1 oldest events", LogLevel::Warning), 1);
    ASSERT_TRUE(PumpUntil([&] { return !second.IsPosting(); }));
    EXPECT_EQ(PostedEvents(), (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_EQ(second.UnpostedCount(), 0);
}

TEST_F(CollectorTest, EventsSentWhileABatchIsOnItsWayGoWithTheNextOne) {
    LocalSecondAnalyticsService second(folder, settings, &http);
    second.ReportEvent("upgrade", {{"n", "1"}});
    second.SendBufferedEvents();
    second.ReportEvent("upgrade", {{"n", "2"}});
    // A post is already on its way, so this send starts no other. Event 2 stays behind until the
    // send after the first answer.
    second.SendBufferedEvents();
    ASSERT_TRUE(PumpUntil([&] { return !second.IsPosting(); }));
    // The answer to the first batch must clear event 1 alone. Clearing the whole list would lose
    // event 2, which was never posted.
    EXPECT_EQ(second.UnpostedCount(), 1) << "only the batch that was posted is done with";
    second.SendBufferedEvents();
    ASSERT_TRUE(PumpUntil([&] { return !second.IsPosting(); }));
    EXPECT_EQ(PostedEvents(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(CollectorTest, RemoteConfigurationLayersTheAuthoredValuesTheDataFolderAndTheCollector) {
    // Lowest of three layers. The file in the folder replaces "colour" and adds "size"; the
    // collector replaces "shape" and "ad_setting".
    settings.remoteValues = {{"ad_setting", "authored"}, {"colour", "blue"}, {"shape", "round"}};
    fs::create_directories(folder);
    std::ofstream(folder / LocalFirstAnalyticsService::kRemoteConfigFileName) << R"({"colour": "green", "size": 3})";
    // The configuration is fetched from the collector's own address with /config added.
    server.Route("/collect/config", HttpReply{200, R"({"shape": "square", "ad_setting": {"forceRv": true}})", {}, {}});

    LocalFirstAnalyticsService first(folder, settings, &http);
    EXPECT_FALSE(first.IsRemoteConfigReady());
    // Even an authored value is held back until the configuration is ready; callers get their own
    // fallback until then.
    EXPECT_EQ(first.GetRemoteValue("colour", "none"), "none") << "nothing before it has arrived";
    first.Initialize();
    EXPECT_FALSE(first.IsRemoteConfigReady()) << "waits for the collector";
    ASSERT_TRUE(PumpUntil([&] { return first.IsRemoteConfigReady(); }));

    struct Case {
        const char* key;
        const char* value;
    };
    // Values come back as text: a string as it is, the number 3 as "3", and an object as compact
    // JSON, without the spaces it was sent with. A key found in none of the layers gives the
    // caller's default.
    for (const Case& c : {Case{"colour", "green"}, Case{"size", "3"}, Case{"shape", "square"},
                          Case{"ad_setting", R"({"forceRv":true})"}, Case{"missing", "default"}}) {
        EXPECT_EQ(first.GetRemoteValue(c.key, "default"), c.value) << c.key;
    }
}

// Outside JSON nested far past the reader's limit, from the data folder or from the collector:
// refused before any value is read or written out again, and the authored values stay.
TEST_F(CollectorTest, AConfigurationNestedThreeHundredThousandDeepIsRefusedWithoutACrash) {
    // The brackets are balanced, so the text is well formed and only its depth can be the reason
    // to refuse it.
    const std::string deep = "{\"colour\": " + std::string(300000, '[') + std::string(300000, ']') + "}";
    settings.remoteValues = {{"colour", "blue"}};
    // In each round one source is too deep and the other is an empty object, so the single warning
    // must come from the source under test.
    for (const bool fromCollector : {false, true}) {
        SCOPED_TRACE(fromCollector ? "collector" : "file");
        fs::create_directories(folder);
        std::ofstream(folder / LocalFirstAnalyticsService::kRemoteConfigFileName) << (fromCollector ? "{}" : deep);
        server.Route("/collect/config", HttpReply{200, fromCollector ? deep : "{}", {}, {}});
        LogCapture log;
        LocalFirstAnalyticsService first(folder, settings, &http);
        first.Initialize();
        // A refused configuration still counts as arrived; otherwise the game would wait for it
        // without end.
        ASSERT_TRUE(PumpUntil([&] { return first.IsRemoteConfigReady(); }));
        EXPECT_EQ(first.GetRemoteValue("colour", "none"), "blue");
        EXPECT_EQ(log.CountContaining("nested deeper than 64 levels", LogLevel::Warning), 1);
    }
}

TEST_F(CollectorTest, AnUnreachableCollectorLeavesTheLocalConfiguration) {
    settings.remoteValues = {{"colour", "blue"}};
    // The connection closes with no reply at all, unlike the error status used in the batch test.
    server.SetFailure(LocalHttpServer::Failure::CloseWithoutAnswer);
    LogCapture log;
    LocalFirstAnalyticsService first(folder, settings, &http);
    first.Initialize();
    // The failed request ends the wait as well, and the local values are then served.
    ASSERT_TRUE(PumpUntil([&] { return first.IsRemoteConfigReady(); }));
    EXPECT_EQ(first.GetRemoteValue("colour", "default"), "blue");
    EXPECT_EQ(log.CountContaining("remote configuration from", LogLevel::Warning), 1);

    // Without a collector the local values count as arrived at once.
    settings.analyticsCollectorUrl.clear();
    LocalFirstAnalyticsService local(folder, settings, &http);
    local.Initialize();
    // Checked with no poll in between, so readiness cannot have come from an HTTP answer.
    EXPECT_TRUE(local.IsRemoteConfigReady());
}

}  // namespace
}  // namespace platform
