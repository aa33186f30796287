/*
 * Runs the notification service and the background deliverer against a real private session bus,
 * where a small test server logs the calls it gets as lines of JSON. The suite shares one bus and
 * one server, while the data folder is named after the running test. A test fills the schedule,
 * then either calls DeliverDue with a time of its choosing or starts the executable as a
 * deliverer, and pumps until the log or the schedule on disk shows the outcome. As the log is
 * shared, notifications are told apart by their titles, which must therefore differ between tests.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PollUntil.h"
#include "TempDir.h"
#include "platform/log/Log.h"
#include "platform/services/notifications/DesktopNotificationService.h"
#include "platform/services/notifications/NotificationDeliverer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::DateTime;
using platform::DesktopNotificationService;
using platform::LocalNotification;
using platform::NotificationSchedule;
using platform::TimeSpan;

// Returns the child's pid, or -1 if it could not be started. The first argument must be a path,
// since posix_spawn does not search PATH. A stdoutFd of 0 or more becomes the child's standard
// output. The caller has to reap the child with waitpid.
pid_t Spawn(const std::vector<std::string>& args, int stdoutFd = -1, char** env = environ) {
    // posix_spawn takes pointers to mutable, null-terminated strings. argv points into this copy,
    // which must not change once the pointers are taken.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Polls `done`, with the bus's replies handled before each look: these tests talk to other
// processes, so they wait for what those processes do, never for a fixed time.
bool PumpUntil(const std::function<bool()>& done, double seconds = 20.0) {
    // Pumping comes before the check, so a reply that has already arrived counts in the same
    // round. Gives false when the time runs out.
    return pellmora::test::PollUntil(
        [&] {
            DesktopNotificationService::Pump();
            return done();
        },
        std::chrono::duration<double>(seconds));
}

// A private session bus with a test notification server on it (one that answers, or one that
// holds the name and never answers), and the server's log of calls.
struct TestBus {
    // -1 means not running. Stop() goes by this, so it can be called after a Start() that failed
    // halfway, or twice.
    pid_t busPid = -1;
    pid_t serverPid = -1;
    std::string address;
    fs::path log;

    // The bus comes first, because its address is known only once the daemon has printed it, and
    // the server needs that address to connect.
    bool Start(const fs::path& logFile, bool mute) {
        log = logFile;
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return false;
        busPid = Spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"}, pipeFds[1]);
        // The parent must give up its own writing end. Otherwise a daemon that ended without
        // printing a line would leave the read below waiting for ever instead of seeing the end of
        // the pipe.
        close(pipeFds[1]);
        char c = 0;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n') address += c;
        close(pipeFds[0]);
        if (busPid <= 0 || address.empty()) return false;
        // The server takes the bus address from the environment it inherits, so the variable is
        // changed just around its start and then put back. A second bus can thus be started
        // without moving the suite off its own. An empty earlier value is treated as unset.
        const std::string previous =
            std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        const fs::path script = fs::path(PELLMORA_SOURCE_CONTENT_DIR).parent_path() /
                                "tests/platform/services/notifications/notification_server.py";
        std::vector<std::string> args = {"/usr/bin/python3", script.string(), log.string()};
        if (mute) args.push_back("--mute");
        serverPid = Spawn(args);
        if (previous.empty()) unsetenv("DBUS_SESSION_BUS_ADDRESS");
        else setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1);
        // A started process is not yet a listening one. Waiting for the server's own log entry
        // keeps the first test from running ahead of it.
        return serverPid > 0 && PumpUntil([this] { return !Events("ready").empty(); });
    }
    // Stops the server before the bus it is connected to, and waits for both so that no zombie is
    // left.
    void Stop() {
        for (pid_t* pid : {&serverPid, &busPid})
            if (*pid > 0) {
                kill(*pid, SIGTERM);
                waitpid(*pid, nullptr, 0);
                *pid = -1;
            }
    }

    // Reads the log from the start on each call, so polling sees new lines. A log that does not
    // exist yet gives an empty list.
    std::vector<nlohmann::json> Events(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) {
                nlohmann::json j = nlohmann::json::parse(line);
                if (j["event"] == kind) out.push_back(j);
            }
        return out;
    }
};

// The bus of the whole suite: each service connects afresh to the address in the environment.
class DesktopNotificationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The server's log lies in this folder, so the folder is made before the bus starts and
        // removed after it has stopped.
        root = std::make_unique<pellmora::test::TempDir>("notify");
        ASSERT_TRUE(bus.Start(root->path() / "server.log", false));
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
    }

    static void TearDownTestSuite() {
        bus.Stop();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        root.reset();
    }

    void SetUp() override {
        // A folder for each test keeps its schedule, stored permission and lock file away from the
        // others.
        dataDir = root->path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dataDir);
    }
    // A deliverer left by a failed check must not outlive the test.
    void TearDown() override { platform::NotificationDeliverer::EndRunning(dataDir); }

    // Matches the whole title as the server got it. A title that was cut on the way must be looked
    // up in its cut form.
    static std::vector<nlohmann::json> Shown(const std::string& summary) {
        std::vector<nlohmann::json> out;
        for (auto& j : bus.Events("notify"))
            if (j["summary"] == summary) out.push_back(j);
        return out;
    }

    // A service whose player allowed notifications, connected to the server.
    std::unique_ptr<DesktopNotificationService> Service() {
        // The prompt answers yes at once; returning true says that the question was put. The grant
        // is stored in the data folder, where later services and deliverers on the same folder
        // find it.
        auto s = std::make_unique<DesktopNotificationService>(dataDir, "Pellmora", [](auto answer) {
            answer(true);
            return true;
        });
        s->Initialize();
        s->RequestPermission();
        // An EXPECT, because gtest's ASSERT macros return without a value and this function has
        // one to return.
        EXPECT_TRUE(PumpUntil([&] { return s->Available(); }));
        return s;
    }

    // The empty last member means no repeat, so these are one-offs.
    static LocalNotification Notification(int number, const std::string& title, DateTime fire) {
        return {number, title, "💰 Claim it now!", fire, std::nullopt};
    }

    // Has the server act as if the player had clicked the notification with this id, through an
    // interface of its own beside the standard one. No error details are collected, so a failed
    // call or one over the 5000 ms limit shows as a null reply.
    static void Activate(unsigned id) {
        GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        ASSERT_NE(connection, nullptr);
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.pellmora.TestControl",
            "Activate", g_variant_new("(u)", id), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        ASSERT_NE(reply, nullptr);
        g_variant_unref(reply);
        g_object_unref(connection);
    }

    // The schedule as another process sees it now.
    NotificationSchedule OnDisk() const {
        // A fresh object reads the file, so changes that a service holds only in memory do not
        // count.
        NotificationSchedule schedule(NotificationSchedule::FileIn(dataDir));
        schedule.Refresh();
        return schedule;
    }

    static inline std::unique_ptr<pellmora::test::TempDir> root;
    static inline TestBus bus;
    fs::path dataDir;
};

TEST_F(DesktopNotificationTest, ADueNotificationReachesTheBusWithItsTitleTextAndChannelName) {
    auto service = Service();
    service->RegisterChannel({"idle_revenue", "Offline Earnings", "Max offline reward reached"});
    const DateTime now = DateTime::Now();
    service->SendNotification(Notification(3, "Idle Revenue Ready!", now + TimeSpan::FromSeconds(60)), "idle_revenue");
    // The time is passed in, so nothing has to wait for a minute: due at 60 seconds, the entry
    // stays put at 0 and goes out at 61.
    EXPECT_EQ(service->DeliverDue(now), 0);
    EXPECT_EQ(service->DeliverDue(now + TimeSpan::FromSeconds(61)), 1);
    ASSERT_TRUE(PumpUntil([] { return !Shown("Idle Revenue Ready!").empty(); }));
    const nlohmann::json shown = Shown("Idle Revenue Ready!").front();
    EXPECT_EQ(shown["body"], "💰 Claim it now!");
    EXPECT_EQ(shown["category"], "Offline Earnings");
    EXPECT_EQ(shown["actions"].front(), "default");
    // Polled, as DeliverDue returns without waiting for the server, and the entry may still be on
    // disk at that moment.
    EXPECT_TRUE(PumpUntil([&] { return OnDisk().Entries().empty(); })) << "a one-off leaves the schedule once shown";
}

TEST_F(DesktopNotificationTest, TheScheduleOutlivesTheProcessAndACancelBeforeTheFireTimeShowsNothing) {
    const DateTime now = DateTime::Now();
    // The temporary service is destroyed at the end of this statement, so the next one can know of
    // the entry only from the file.
    Service()->SendNotification(Notification(1, "Cancelled Reminder", now + TimeSpan::FromHours(1)), "daily");
    auto later = Service();  // as a new process on the same folder
    ASSERT_EQ(later->Schedule().Entries().size(), 1u);
    later->CancelAllScheduledNotifications();
    EXPECT_EQ(later->DeliverDue(now + TimeSpan::FromHours(2)), 0);
    // Absence cannot be waited for. A second notification is sent after the cancelled one would
    // have gone out, and once it is in the log the missing title means something.
    auto marker = Service();
    marker->SendNotification(Notification(9, "Marker", now), "daily");
    marker->DeliverDue(now);
    ASSERT_TRUE(PumpUntil([] { return !Shown("Marker").empty(); }));
    EXPECT_TRUE(Shown("Cancelled Reminder").empty());
}

TEST_F(DesktopNotificationTest, ARepeatingReminderMovesToItsNextFireTimeOnceShown) {
    auto service = Service();
    const DateTime fire = DateTime::Now() + TimeSpan::FromMinutes(1);
    service->SendNotification({1, "Daily Repeat", "text", fire, TimeSpan::FromHours(24)}, "daily");
    // At 49 hours past the first fire time the showings at 0, 24 and 48 hours are all due, yet one
    // goes out. The next time still ahead on the same 24-hour grid is 72 hours, which is checked
    // below.
    EXPECT_EQ(service->DeliverDue(fire + TimeSpan::FromHours(49)), 1) << "missed repeats show once";
    // Once nothing is waiting for the server any more, the moved entry can be looked for on disk.
    ASSERT_TRUE(PumpUntil([&] { return service->Waiting() == 0; }));
    ASSERT_EQ(OnDisk().Entries().size(), 1u);
    EXPECT_EQ(OnDisk().Entries()[0].notification.fireTime, fire + TimeSpan::FromHours(72));
}

TEST_F(DesktopNotificationTest, ActivatingAShownNotificationStartsTheGameWithItsNumber) {
    auto service = Service();
    // With sh -c the word after the script becomes $0, so "$*" holds --no-ads followed by what the
    // service appends. This shows that the launcher's own arguments are kept and come first.
    const fs::path started = dataDir / "started";
    // A stand-in for the game that writes down the arguments it was started with.
    service->SetLauncher(platform::NotificationLauncher{
        "/bin/sh", {"-c", "echo \"$*\" > '" + started.string() + "'", "sh", "--no-ads"}});
    service->SendNotification(Notification(5, "Free Investor's Offer!", DateTime::Now()), "reward_notification");
    service->DeliverDue(DateTime::Now());
    ASSERT_TRUE(PumpUntil([] { return !Shown("Free Investor's Offer!").empty(); }));
    // The server hands out the ids, so the one to click is taken from its log; it is not the
    // notification's number 5.
    Activate(Shown("Free Investor's Offer!").front()["id"].get<unsigned>());
    // The shell creates the file before echo writes to it, so existence alone would let the test
    // read an empty line.
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(started) && fs::file_size(started) > 0; }));
    std::ifstream in(started);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "--no-ads --opened-from-notification 5");
}

TEST_F(DesktopNotificationTest, TheDelivererShowsWhatFallsDueAfterTheGameHasQuitAndTheGameEndsIt) {
    Service()->SendNotification(Notification(3, "Shown By The Deliverer", DateTime::Now()), "idle_revenue");
    const pid_t deliverer = Spawn({PELLMORA_EXECUTABLE, "--deliver-notifications", "--data-dir", dataDir.string()});
    ASSERT_GT(deliverer, 0);
    // Makes sure that the first deliverer is at work before the second starts. Without this wait
    // either of them could be the one that gives way.
    ASSERT_TRUE(PumpUntil([] { return !Shown("Shown By The Deliverer").empty(); }));
    // A second one for the same folder ends at once.
    const pid_t second = Spawn({PELLMORA_EXECUTABLE, "--deliver-notifications", "--data-dir", dataDir.string()});
    int status = -1;
    ASSERT_EQ(waitpid(second, &status, 0), second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The shown notification is still open, so the first waits; the starting game ends it.
    platform::NotificationDeliverer::EndRunning(dataDir);
    ASSERT_EQ(waitpid(deliverer, &status, 0), deliverer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Still one showing at the end, so the second deliverer did not show the entry again.
    EXPECT_EQ(Shown("Shown By The Deliverer").size(), 1u);
}

// Whatever holds the lock file, and whatever number the file holds, the starting game signals
// no process: it asks through the file and goes on.
TEST_F(DesktopNotificationTest, AStartingGameSignalsNothingThatHoldsTheLockFile) {
    // A harmless process whose number goes into the lock file. If anything signalled the process
    // named there, this one would end.
    const pid_t stranger = Spawn({"/bin/sleep", "300"});
    ASSERT_GT(stranger, 0);
    const fs::path lockFile = platform::NotificationDeliverer::LockFile(dataDir);
    const int held = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    // flock belongs to the open file, not to the process, so another open of the same path finds
    // it locked even within this test. To EndRunning the folder looks as if a deliverer were
    // running that does not react.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    const std::string pid = std::to_string(stranger);
    ASSERT_EQ(write(held, pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));
    platform::LogCapture log;
    platform::NotificationDeliverer::EndRunning(dataDir);
    // With WNOHANG, 0 means that the child is still running; a child that had ended would give its
    // pid.
    EXPECT_EQ(waitpid(stranger, nullptr, WNOHANG), 0) << "the process named in the lock file was ended";
    EXPECT_EQ(log.CountContaining("it was asked to stop and did not", platform::LogLevel::Warning), 1);
    // Gives up the lock, so that the EndRunning in TearDown does not meet a holder that will not
    // leave.
    close(held);
    kill(stranger, SIGKILL);
    waitpid(stranger, nullptr, 0);
}

TEST_F(DesktopNotificationTest, WithoutASessionBusTheDelivererSaysSoOnceAndEnds) {
    // The service stores the entry but is not asked to deliver it, so it is left for the deliverer
    // below.
    Service()->SendNotification(Notification(3, "Nobody Listens", DateTime::Now()), "idle_revenue");
    const fs::path errors = dataDir / "stderr.txt";
    // Points this one command at a socket path that does not exist, so connecting fails at once,
    // while the test's own environment stays on the suite's bus. Standard error goes to a file for
    // counting.
    const std::string command = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dataDir / "no-bus").string() + " '" +
                                PELLMORA_EXECUTABLE + "' --deliver-notifications --data-dir '" + dataDir.string() +
                                "' 2> '" + errors.string() + "'";
    // An exit status of 0 is expected: a missing bus is reported in words, not as a failed run.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(errors);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("Notifications:") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Shown("Nobody Listens").empty());
    EXPECT_EQ(OnDisk().Entries().size(), 1u) << "what was not shown waits for the next deliverer";
}

// A server that holds the bus name and never answers: no call waits for it, the silence is
// said once, and the reminder is kept.
TEST_F(DesktopNotificationTest, AServerThatNeverAnswersHoldsNothingUpAndIsLoggedOnce) {
    TestBus mute;
    ASSERT_TRUE(mute.Start(dataDir / "mute.log", true));
    // Start() put the suite's address back, so the mute bus has to be chosen here. It must be
    // undone at the end, or the following tests would connect to a bus that is gone.
    setenv("DBUS_SESSION_BUS_ADDRESS", mute.address.c_str(), 1);
    platform::LogCapture log;
    auto granted = [](auto answer) {
        answer(true);
        return true;
    };
    {
        // Lives in a block of its own, so the warnings counted afterwards include those of its
        // destruction.
        DesktopNotificationService service(dataDir, "Pellmora", granted);
        service.RequestPermission();
        service.SendNotification(Notification(3, "Never Answered", DateTime::Now()), "idle_revenue");
        service.Initialize();
        // A call that waited for its answer would return only after its time limit, logged.
        EXPECT_FALSE(service.Unreachable());
        EXPECT_EQ(log.CountContaining("Notifications:", platform::LogLevel::Warning), 0);
        // The server has logged a call it will not answer, so the connection works and the silence
        // to come is the server's.
        ASSERT_TRUE(PumpUntil([&] { return !mute.Events("unanswered").empty(); }));
        EXPECT_EQ(service.DeliverDue(DateTime::Now()), 0) << "nothing is sent before the server has answered";
        // Keeps asking for delivery until the service gives the server up. The five calls after
        // that must not add a second warning.
        ASSERT_TRUE(PumpUntil([&] {
            service.DeliverDue(DateTime::Now());
            return service.Unreachable();
        }));
        for (int i = 0; i < 5; ++i) service.DeliverDue(DateTime::Now());
    }
    EXPECT_EQ(log.CountContaining("Notifications:", platform::LogLevel::Warning), 1);
    EXPECT_EQ(OnDisk().Entries().size(), 1u);
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
    mute.Stop();
}

// 50 due entries written by another process, one with a title of 100 KB: a few go out per call,
// the texts are cut, and every one is shown in the end.
TEST_F(DesktopNotificationTest, DueEntriesGoOutAFewAtATimeWithTheirTextsCut) {
    auto service = Service();
    const DateTime now = DateTime::Now();
    // Stands for the other process: it writes the same file through a schedule object of its own,
    // so the service has to pick the entries up from disk.
    NotificationSchedule writer(NotificationSchedule::FileIn(dataDir));
    for (int i = 0; i < 49; ++i)
        writer.Entries().push_back({Notification(3, "Flood " + std::to_string(i), now), "idle_revenue"});
    writer.Entries().push_back(
        {{3, "Long " + std::string(100'000, 'x'), std::string(100'000, 'y'), now, {}}, "idle_revenue"});
    ASSERT_TRUE(writer.Save());
    int calls = 0;
    // Each round checks both limits, on what one call sends and on what waits for an answer. It
    // ends when the file is empty and no answer is outstanding, since either alone could hold
    // while entries are still under way.
    ASSERT_TRUE(PumpUntil([&] {
        EXPECT_LE(service->DeliverDue(now), DesktopNotificationService::kShownAtOnce);
        EXPECT_LE(service->Waiting(), DesktopNotificationService::kMaxWaiting);
        ++calls;
        return OnDisk().Entries().empty() && service->Waiting() == 0;
    }));
    // If the limit were 4, say, 50 / 4 would give at least 12 calls. Fewer would mean that a call
    // had sent more than it may.
    EXPECT_GE(calls, 50 / DesktopNotificationService::kShownAtOnce);
    std::vector<nlohmann::json> shown;
    for (const nlohmann::json& j : bus.Events("notify"))
        if (j["summary"].get<std::string>().starts_with("Flood ")) shown.push_back(j);
    EXPECT_EQ(shown.size(), 49u);
    // "Long " takes 5 bytes, so 5 + (limit - 5) is exactly the limit. The filler is a single-byte
    // letter, so the cut cannot fall inside a character.
    const std::vector<nlohmann::json> longOne =
        Shown("Long " + std::string(NotificationSchedule::kMaxTitleBytes - 5, 'x'));
    ASSERT_EQ(longOne.size(), 1u);
    EXPECT_EQ(longOne[0]["body"].get<std::string>().size(), NotificationSchedule::kMaxTextBytes);
}

// A deliverer facing a long list still ends at SIGTERM at once, long before the list is shown.
TEST_F(DesktopNotificationTest, TheDelivererEndsAtSigtermWhileALongListIsDue) {
    const DateTime now = DateTime::Now();
    {
        // The block ends the service before the deliverer starts; what passes between them is the
        // saved file.
        auto service = Service();
        for (int i = 0; i < 2000; ++i)
            service->Schedule().Entries().push_back({{3, "Sigterm " + std::to_string(i), "", now, {}}, "x"});
        ASSERT_TRUE(service->Schedule().Save());
    }
    const pid_t deliverer = Spawn({PELLMORA_EXECUTABLE, "--deliver-notifications", "--data-dir", dataDir.string()});
    ASSERT_GT(deliverer, 0);
    // The signal has to arrive while the list is being worked through, so the test waits for the
    // first entry to be shown.
    ASSERT_TRUE(PumpUntil([] { return !Shown("Sigterm 0").empty(); }));
    kill(deliverer, SIGTERM);
    int status = -1;
    ASSERT_EQ(waitpid(deliverer, &status, 0), deliverer);
    // A normal exit with 0 shows that the process handled the signal and ended by itself;
    // SIGTERM's default action would count as killed by a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int shown = 0;
    for (const nlohmann::json& j : bus.Events("notify"))
        shown += j["summary"].get<std::string>().starts_with("Sigterm ");
    // Half of the 2000 entries leaves room for a slow machine. If 40 had been shown, about 1960
    // would still be on disk.
    EXPECT_LT(shown, 1000);
    EXPECT_GT(OnDisk().Entries().size(), 1000u) << "what was not shown stays scheduled";
}

// Not a test of its own: the other half of the next one, run in a process of its own that the
// test starts, stopped dead just before a due entry goes to the server.
TEST(DesktopNotificationKilledDeliverer, RunUntilTheShow) {
    // The variable is both the switch and the data folder. In a normal run of the whole binary it
    // is missing, so this half is skipped.
    const char* dir = std::getenv("PELLMORA_TEST_KILLED_DELIVERER");
    if (!dir) GTEST_SKIP() << "started by DesktopNotificationTest.ADelivererKilledBeforeTheShowLosesNothing";
    // Has no prompt to show, so it relies on the permission that the parent test's service stored
    // in this folder.
    DesktopNotificationService service(dir, "Pellmora", nullptr);
    // SIGKILL cannot be caught, so no destructor or late save can tidy up. What is on disk at this
    // moment is what the next deliverer finds.
    service.beforeShow = [](const NotificationSchedule::Entry&) { raise(SIGKILL); };
    service.Initialize();
    ASSERT_TRUE(PumpUntil([&] { return service.Available(); }));
    service.DeliverDue(DateTime::Now());
    _exit(5);  // the moment was never reached
}

TEST_F(DesktopNotificationTest, ADelivererKilledBeforeTheShowLosesNothing) {
    Service()->SendNotification(Notification(3, "Survives The Kill", DateTime::Now()), "idle_revenue");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // Added to a copy of the environment, so the child also inherits the suite's bus address while
    // this process stays unchanged.
    env.push_back("PELLMORA_TEST_KILLED_DELIVERER=" + dataDir.string());
    // Filled after the list of strings is complete, because adding to that list later could move
    // the strings and leave these pointers dangling.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The test binary starts itself again, with a filter that picks the one test above. Renaming
    // that test means changing the filter as well, or the child would run nothing and exit
    // normally.
    const pid_t child = Spawn({fs::read_symlink("/proc/self/exe").string(),
                               "--gtest_filter=DesktopNotificationKilledDeliverer.RunUntilTheShow"},
                              -1, envp.data());
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by this signal proves that the hook was reached; any other ending would make the
    // checks below meaningless.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with status " << status;
    ASSERT_EQ(OnDisk().Entries().size(), 1u) << "the entry was taken out before it was shown";
    EXPECT_TRUE(Shown("Survives The Kill").empty());
    auto next = Service();
    EXPECT_EQ(next->DeliverDue(DateTime::Now()), 1);
    ASSERT_TRUE(PumpUntil([] { return !Shown("Survives The Kill").empty(); }));
}

TEST_F(DesktopNotificationTest, TwoRefusalsDenyForGoodUntilTheSwitchResetsTheAnswer) {
    int asked = 0;
    bool answer = false;
    // Captures by reference, so the test can change the player's answer later on and count the
    // questions.
    DesktopNotificationService service(dataDir, "Pellmora", [&](auto reply) {
        ++asked;
        reply(answer);
        return true;
    });
    service.RequestPermission();
    EXPECT_EQ(DesktopNotificationService::StoredPermission(dataDir), platform::NotificationPermission::Denied);
    service.RequestPermission();
    EXPECT_EQ(DesktopNotificationService::StoredPermission(dataDir),
              platform::NotificationPermission::PermanentlyDenied);
    // From here the player would say yes, so a prompt shown by mistake would raise the count and
    // grant the permission; both are checked.
    answer = true;
    service.RequestPermission();
    EXPECT_EQ(asked, 2) << "a permanently denied permission shows no prompt";
    EXPECT_FALSE(service.IsPermissionGranted());
    // Resets the stored answer behind the back of the running service, whose next request must put
    // the question again.
    DesktopNotificationService::ResetPermission(dataDir);
    service.RequestPermission();
    EXPECT_TRUE(service.IsPermissionGranted());
    EXPECT_EQ(asked, 3);
}

// Only the player's answer is kept: a question that could not be put, or that is still open,
// refuses nothing, and an open one is not put a second time.
TEST_F(DesktopNotificationTest, APromptThatGotNoAnswerRefusesNothing) {
    int put = 0;
    bool canPut = false;
    DesktopNotificationService::Answer pending;
    DesktopNotificationService service(dataDir, "Pellmora", [&](DesktopNotificationService::Answer reply) {
        // False says that the question could not be put, and the reply is dropped unused.
        if (!canPut) return false;
        ++put;
        // Kept for later, like a prompt that stays open on the screen until the player decides.
        pending = std::move(reply);
        return true;
    });
    // Three attempts, one more than the two refusals that deny for good, so a failed attempt
    // counted as a refusal would show.
    for (int i = 0; i < 3; ++i) service.RequestPermission();
    EXPECT_EQ(DesktopNotificationService::StoredPermission(dataDir), platform::NotificationPermission::NotAsked);
    canPut = true;
    service.RequestPermission();
    // The question from the line before is still open, so this request must not put another: the
    // count stays at 1.
    service.RequestPermission();
    EXPECT_EQ(put, 1);
    EXPECT_EQ(DesktopNotificationService::StoredPermission(dataDir), platform::NotificationPermission::NotAsked);
    // The late answer, given outside any request, still reaches the service and settles the
    // permission.
    pending(true);
    EXPECT_TRUE(service.IsPermissionGranted());
}

}  // namespace
