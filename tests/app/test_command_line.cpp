/*
 * Feeds argument lists to CommandLine::Parse and reads back the fields and the error text. A
 * refused list is reported through the error field, which stays empty when the list was accepted.
 * The first test covers lists that are accepted, the second covers lists that are not.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// The options are spread over several lists because some exclude each other: --frames and
// --screenshot need the window, so they cannot stand beside --headless.
TEST(CommandLineTest, ReadsEveryOption) {
    auto cl = CommandLine::Parse({"--headless", "--seconds", "90", "--data-dir", "/tmp/x", "--content-dir", "c",
                                  "--time-service", "http://127.0.0.1:8080", "--analytics-url", "http://127.0.0.1:9000"});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_TRUE(cl.headless);
    // Stops the test when the value is missing, since the next line dereferences the optional.
    ASSERT_TRUE(cl.seconds);
    EXPECT_DOUBLE_EQ(*cl.seconds, 90.0);
    EXPECT_EQ(cl.dataDir, "/tmp/x");
    EXPECT_EQ(cl.contentDir, "c");
    EXPECT_EQ(cl.timeService, "http://127.0.0.1:8080");
    EXPECT_EQ(cl.analyticsUrl, "http://127.0.0.1:9000");
    // Without the option the field is empty, which keeps "not given" apart from a number.
    EXPECT_FALSE(CommandLine::Parse({}).seconds);

    auto window = CommandLine::Parse({"--window-size", "720x1280", "--frames", "300", "--screenshot", "a.png", "--input", "i.txt"});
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
    // The fragment is the part of the message that matters: the rejected value or what the option
    // lacks.
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // A size needs two positive numbers, so 540 has no height, 0x960 has a zero width and 540x-960
    // a negative height. The last two rows use options that are fine alone but wrong in their
    // combination.
    for (const Case& c : std::vector<Case>{{{"--seconds"}, "needs"},
                                           {{"--seconds", "soon"}, "soon"},
                                           {{"--seconds", "-3"}, "-3"},
                                           {{"--data-dir"}, "needs a folder"},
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
        // A list accepted by mistake leaves error empty, where no fragment is found, so it fails
        // here too.
        EXPECT_NE(cl.error.find(c.fragment), std::string::npos) << cl.error;
    }
}

}  // namespace
