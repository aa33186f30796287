#include <gtest/gtest.h>

#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/notifications/DesktopNotificationService.h"
#include "platform/services/notifications/NotificationDeliverer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::DateTime;
using platform::DesktopNotificationService;
using platform::LocalNotification;
using platform::TimeSpan;

pid_t Spawn(const std::vector<std::string>& args, int stdoutFd = -1) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Polls `done` every 20 ms for up to `seconds` of real time: these tests talk to other
// processes, so they wait for what those processes do, never for a fixed time.
template <class F>
bool WaitFor(F done, double seconds = 20.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        DesktopNotificationService::Pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// A private session bus with a notification server of our own, for the whole suite: the
// desktop library keeps its connection for the life of the process.
class DesktopNotificationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("pellmora-notify-" + std::to_string(getpid()));
        fs::create_directories(root);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        busPid = Spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"}, pipeFds[1]);
        close(pipeFds[1]);
        ASSERT_GT(busPid, 0);
        std::string address;
        char c = 0;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n') address += c;
        close(pipeFds[0]);
        ASSERT_FALSE(address.empty());
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        log = root / "server.log";
        const fs::path script = fs::path(PELLMORA_SOURCE_CONTENT_DIR).parent_path() /
                                "tests/platform/services/notifications/notification_server.py";
        serverPid = Spawn({"/usr/bin/python3", script.string(), log.string()});
        ASSERT_GT(serverPid, 0);
        ASSERT_TRUE(WaitFor([] { return !Events("ready").empty(); }));
    }

    static void TearDownTestSuite() {
        for (pid_t pid : {serverPid, busPid})
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void SetUp() override {
        dataDir = root / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dataDir);
    }
    // A deliverer left by a failed check must not outlive the test.
    void TearDown() override { platform::NotificationDeliverer::EndRunning(dataDir); }

    static std::vector<nlohmann::json> Events(const std::string& kind) {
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
    static std::vector<nlohmann::json> Shown(const std::string& summary) {
        std::vector<nlohmann::json> out;
        for (auto& j : Events("notify"))
            if (j["summary"] == summary) out.push_back(j);
        return out;
    }

    // A service whose player allowed notifications.
    std::unique_ptr<DesktopNotificationService> Service() {
        auto s = std::make_unique<DesktopNotificationService>(dataDir, "Pellmora", [] { return true; });
        s->Initialise();
        s->RequestPermission();
        return s;
    }

    static LocalNotification Notification(int number, const std::string& title, DateTime fire) {
        return {number, title, "💰 Claim it now!", fire, std::nullopt};
    }

    static void Activate(unsigned id) {
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        ASSERT_NE(bus, nullptr);
        GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.Notifications",
                                                      "/org/freedesktop/Notifications", "org.pellmora.TestControl",
                                                      "Activate", g_variant_new("(u)", id), nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        ASSERT_NE(reply, nullptr);
        g_variant_unref(reply);
        g_object_unref(bus);
    }

    static inline fs::path root;
    static inline fs::path log;
    static inline pid_t busPid = -1;
    static inline pid_t serverPid = -1;
    fs::path dataDir;
};

TEST_F(DesktopNotificationTest, ADueNotificationReachesTheBusWithItsTitleTextAndChannelName) {
    auto service = Service();
    ASSERT_TRUE(service->Available());
    service->RegisterChannel({"idle_revenue", "Offline Earnings", "Max offline reward reached"});
    const DateTime now = DateTime::Now();
    service->SendNotification(Notification(3, "Idle Revenue Ready!", now + TimeSpan::FromSeconds(60)), "idle_revenue");
    EXPECT_EQ(service->DeliverDue(now), 0);
    EXPECT_EQ(service->DeliverDue(now + TimeSpan::FromSeconds(61)), 1);
    ASSERT_TRUE(WaitFor([] { return !Shown("Idle Revenue Ready!").empty(); }));
    const nlohmann::json shown = Shown("Idle Revenue Ready!").front();
    EXPECT_EQ(shown["body"], "💰 Claim it now!");
    EXPECT_EQ(shown["category"], "Offline Earnings");
    EXPECT_EQ(shown["actions"].front(), "default");
    EXPECT_TRUE(service->Schedule().Entries().empty()) << "a one-off leaves the schedule once shown";
}

TEST_F(DesktopNotificationTest, TheScheduleOutlivesTheProcessAndACancelBeforeTheFireTimeShowsNothing) {
    const DateTime now = DateTime::Now();
    Service()->SendNotification(Notification(1, "Cancelled Reminder", now + TimeSpan::FromHours(1)), "daily");
    auto later = Service();  // as a new process on the same folder
    ASSERT_EQ(later->Schedule().Entries().size(), 1u);
    later->CancelAllScheduledNotifications();
    EXPECT_EQ(later->DeliverDue(now + TimeSpan::FromHours(2)), 0);
    Service()->SendNotification(Notification(9, "Marker", now), "daily");
    Service()->DeliverDue(now);
    ASSERT_TRUE(WaitFor([] { return !Shown("Marker").empty(); }));
    EXPECT_TRUE(Shown("Cancelled Reminder").empty());
}

TEST_F(DesktopNotificationTest, ARepeatingReminderMovesToItsNextFireTime) {
    auto service = Service();
    const DateTime fire = DateTime::Now() + TimeSpan::FromMinutes(1);
    service->SendNotification({1, "Daily Repeat", "text", fire, TimeSpan::FromHours(24)}, "daily");
    EXPECT_EQ(service->DeliverDue(fire + TimeSpan::FromHours(49)), 1) << "missed repeats show once";
    ASSERT_EQ(service->Schedule().Entries().size(), 1u);
    EXPECT_EQ(service->Schedule().Entries()[0].notification.fireTime, fire + TimeSpan::FromHours(72));
}

TEST_F(DesktopNotificationTest, ActivatingAShownNotificationStartsTheGameWithItsNumber) {
    auto service = Service();
    const fs::path started = dataDir / "started";
    // A stand-in for the game that writes down the arguments it was started with.
    service->SetLauncher(platform::NotificationLauncher{
        "/bin/sh", {"-c", "echo \"$*\" > '" + started.string() + "'", "sh"}});
    service->SendNotification(Notification(5, "Free Investor's Offer!", DateTime::Now()), "reward_notification");
    service->DeliverDue(DateTime::Now());
    ASSERT_TRUE(WaitFor([] { return !Shown("Free Investor's Offer!").empty(); }));
    Activate(Shown("Free Investor's Offer!").front()["id"].get<unsigned>());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(started) && fs::file_size(started) > 0; }));
    std::ifstream in(started);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "--opened-from-notification 5");
}

TEST_F(DesktopNotificationTest, TheDelivererShowsWhatFallsDueAfterTheGameHasQuitAndTheGameEndsIt) {
    Service()->SendNotification(Notification(3, "Shown By The Deliverer", DateTime::Now()), "idle_revenue");
    const pid_t deliverer = Spawn({PELLMORA_EXECUTABLE, "--deliver-notifications", "--data-dir", dataDir.string()});
    ASSERT_GT(deliverer, 0);
    ASSERT_TRUE(WaitFor([] { return !Shown("Shown By The Deliverer").empty(); }));
    // A second one for the same folder ends at once.
    const pid_t second = Spawn({PELLMORA_EXECUTABLE, "--deliver-notifications", "--data-dir", dataDir.string()});
    int status = -1;
    ASSERT_EQ(waitpid(second, &status, 0), second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The shown notification is still open, so the first waits; the starting game ends it.
    platform::NotificationDeliverer::EndRunning(dataDir);
    ASSERT_EQ(waitpid(deliverer, &status, 0), deliverer);
    EXPECT_EQ(Shown("Shown By The Deliverer").size(), 1u);
}

TEST_F(DesktopNotificationTest, WithoutANotificationServerTheDelivererSaysSoOnceAndEnds) {
    Service()->SendNotification(Notification(3, "Nobody Listens", DateTime::Now()), "idle_revenue");
    const fs::path errors = dataDir / "stderr.txt";
    const std::string command = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dataDir / "no-bus").string() + " '" +
                                PELLMORA_EXECUTABLE + "' --deliver-notifications --data-dir '" + dataDir.string() +
                                "' 2> '" + errors.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(errors);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("Notifications:") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Shown("Nobody Listens").empty());
}

TEST_F(DesktopNotificationTest, TwoRefusalsDenyForGoodUntilTheSwitchResetsTheAnswer) {
    int asked = 0;
    bool answer = false;
    DesktopNotificationService service(dataDir, "Pellmora", [&] {
        ++asked;
        return answer;
    });
    service.RequestPermission();
    EXPECT_EQ(DesktopNotificationService::StoredPermission(dataDir), platform::NotificationPermission::Denied);
    service.RequestPermission();
    EXPECT_EQ(DesktopNotificationService::StoredPermission(dataDir),
              platform::NotificationPermission::PermanentlyDenied);
    answer = true;
    service.RequestPermission();
    EXPECT_EQ(asked, 2) << "a permanently denied permission shows no prompt";
    EXPECT_FALSE(service.IsPermissionGranted());
    DesktopNotificationService::ResetPermission(dataDir);
    service.RequestPermission();
    EXPECT_TRUE(service.IsPermissionGranted());
    EXPECT_EQ(asked, 3);
}

}  // namespace
