/*
 * Feeds argument lists to CommandLine::Parse and compares the fields, the error and the notice
 * that come back. Parse reports a bad argument in `error` instead of throwing, while a window size
 * it cuts down is told in `notice` and leaves `error` empty. ReadInputScript is tested apart on
 * real paths and does throw: a std::runtime_error that names the path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "TempDir.h"
#include "app/CommandLine.h"

namespace {

namespace fs = std::filesystem;

TEST(CommandLineTest, ReadsEveryOption) {
    auto cl =
        CommandLine::Parse({"--headless", "--seconds", "90", "--data-dir", "/tmp/x", "--content-dir", "c",
                            "--time-service", "http://127.0.0.1:8080", "--analytics-url", "http://127.0.0.1:9000"});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_TRUE(cl.headless);
    ASSERT_TRUE(cl.seconds);
    EXPECT_DOUBLE_EQ(*cl.seconds, 90.0);
    EXPECT_EQ(cl.dataDir, "/tmp/x");
    EXPECT_EQ(cl.contentDir, "c");
    EXPECT_EQ(cl.timeService, "http://127.0.0.1:8080");
    EXPECT_EQ(cl.analyticsUrl, "http://127.0.0.1:9000");
    // Without the option the value is absent, which callers can tell apart from a run of 0
    // seconds.
    EXPECT_FALSE(CommandLine::Parse({}).seconds);

    // These options need a command line of their own: a screenshot is refused together with
    // --headless, and also without --frames.
    auto window = CommandLine::Parse(
        {"--window-size", "720x1280", "--frames", "300", "--screenshot", "a.png", "--input", "i.txt"});
    EXPECT_TRUE(window.error.empty()) << window.error;
    EXPECT_FALSE(window.headless);
    EXPECT_EQ(window.windowWidth, 720);
    EXPECT_EQ(window.windowHeight, 1280);
    ASSERT_TRUE(window.frames);
    EXPECT_EQ(*window.frames, 300);
    EXPECT_EQ(window.screenshot, "a.png");
    EXPECT_EQ(window.inputScript, "i.txt");

    auto notifications = CommandLine::Parse(
        {"--deliver-notifications", "--opened-from-notification", "4", "--reset-notification-permission"});
    EXPECT_TRUE(notifications.error.empty());
    EXPECT_TRUE(notifications.deliverNotifications);
    EXPECT_EQ(notifications.openedFromNotification, 4);
    EXPECT_TRUE(notifications.resetNotificationPermission);
    EXPECT_FALSE(CommandLine::Parse({}).openedFromNotification);
}

TEST(CommandLineTest, RefusesWhatItCannotRead) {
    // `fragment` is a piece of text the error must contain, often the refused value itself, so the
    // message has to tell the player what was wrong.
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    for (const Case& c :
         std::vector<Case>{{{"--seconds"}, "needs"},
                           {{"--seconds", "soon"}, "soon"},
                           {{"--seconds", "-3"}, "-3"},
                           {{"--data-dir"}, "needs a folder"},
                           {{"--data-dir", ""}, "not an empty name"},
                           {{"--input", ""}, "not an empty name"},
                           {{"--analytics-url"}, "needs an address"},
                           {{"--opened-from-notification"}, "needs a notification number"},
                           {{"--opened-from-notification", "5x"}, "'5x'"},
                           {{"--fly"}, "unknown option '--fly'"},
                           {{"--window-size", "540"}, "540"},
                           {{"--window-size", "0x960"}, "0x960"},
                           {{"--window-size", "540x-960"}, "540x-960"},
                           {{"--frames", "0"}, "positive"},
                           {{"--screenshot", "a.png"}, "needs --frames"},
                           {{"--headless", "--frames", "3", "--screenshot", "a.png"}, "need the window"}}) {
        auto cl = CommandLine::Parse(c.args);
        // An accepted command line fails here too, because an empty error contains none of the
        // fragments.
        EXPECT_NE(cl.error.find(c.fragment), std::string::npos) << cl.error;
    }
}

// A window past any display would take gigabytes: each side is cut to the largest window, and
// the player is told.
TEST(CommandLineTest, AWindowLargerThanTheLargestIsCutDownAndSaidSo) {
    struct Case {
        const char* size;
        int width, height;
        bool told;
    };
    // The limit itself is allowed: 4096x4096 passes without a notice. Each side is cut on its own,
    // so 540x99999 becomes 540x4096 and the proportions are not kept.
    for (const Case& c : {Case{"540x960", 540, 960, false}, Case{"4096x4096", 4096, 4096, false},
                          Case{"16384x16384", 4096, 4096, true}, Case{"540x99999", 540, 4096, true}}) {
        auto cl = CommandLine::Parse({"--window-size", c.size});
        EXPECT_TRUE(cl.error.empty()) << cl.error;
        EXPECT_EQ(cl.windowWidth, c.width) << c.size;
        EXPECT_EQ(cl.windowHeight, c.height) << c.size;
        // Compared as two booleans, so a notice about the largest window is also a failure when
        // nothing was cut.
        EXPECT_EQ(cl.notice.find("largest window") != std::string::npos, c.told) << cl.notice;
    }
}

// Only a regular file of a script's size is read; anything else is refused at once, never read
// until memory runs out or waited on.
TEST(CommandLineTest, TheInputScriptIsARegularFileOfASensibleSize) {
    const pellmora::test::TempDir dir("input");
    const fs::path& folder = dir.path();
    dir.Write("script.txt", "3 press 10 20\n");
    // One byte over the limit, the smallest size that must be refused.
    dir.Write("huge.txt", std::string(CommandLine::kMaxInputScriptBytes + 1, '#'));
    ::mkfifo((folder / "pipe").c_str(), 0600);
    EXPECT_EQ(CommandLine::ReadInputScript((folder / "script.txt").string()), "3 press 10 20\n");
    struct Case {
        std::string path;
        const char* fragment;
    };
    // Nothing ever opens the pipe for writing, so an ordinary blocking open for reading would hang
    // the test instead of failing it. /dev/zero has no end, so reading it to the end would never
    // finish. Both must be recognised by their kind of file before any reading starts.
    for (const Case& c :
         {Case{"/dev/zero", "not a regular file"}, Case{folder.string(), "not a regular file"},
          Case{(folder / "pipe").string(), "not a regular file"}, Case{(folder / "huge.txt").string(), "larger than"},
          Case{(folder / "missing.txt").string(), "no such file"}}) {
        try {
            CommandLine::ReadInputScript(c.path);
            // Reached only when nothing was thrown; the failure is recorded and the loop goes on
            // to the next path.
            ADD_FAILURE() << c.path << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
}

}  // namespace
