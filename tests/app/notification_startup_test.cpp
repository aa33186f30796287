#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/NotificationStartup.h"

namespace {

using KeptArguments = std::vector<std::string>;

// The game's options go to its deliverer and from there to the game a notification starts: the
// deliverer's own command line gives back the same list, and what belongs to one run stays out.
TEST(NotificationStartupTest, AGameStartedFromANotificationKeepsTheSchedulingGamesOptions) {
    const CommandLine game =
        CommandLine::Parse({"--content-dir", "/opt/content", "--time-service", "http://127.0.0.1:8080",
                            "--analytics-url", "http://127.0.0.1:9000/collect?key=secret", "--no-ads", "--window-size",
                            "360x640", "--frames", "50", "--screenshot", "a.png", "--input", "i.txt",
                            "--opened-from-notification", "4", "--reset-notification-permission"});
    ASSERT_TRUE(game.error.empty()) << game.error;
    const KeptArguments kept = KeptOptions(game, "/data/player");
    EXPECT_EQ(kept,
              (KeptArguments{"--data-dir", "/data/player", "--content-dir", "/opt/content", "--time-service",
                             "http://127.0.0.1:8080", "--analytics-url", "http://127.0.0.1:9000/collect?key=secret",
                             "--no-ads", "--window-size", "360x640"}));

    KeptArguments deliverer = {"--deliver-notifications"};
    deliverer.insert(deliverer.end(), kept.begin(), kept.end());
    const CommandLine delivering = CommandLine::Parse(deliverer);
    ASSERT_TRUE(delivering.error.empty()) << delivering.error;
    EXPECT_EQ(KeptOptions(delivering, "/data/player"), kept);

    EXPECT_EQ(KeptOptions(CommandLine::Parse({"--headless", "--seconds", "5"}), "/d"),
              (KeptArguments{"--data-dir", "/d"}));
}

}  // namespace
