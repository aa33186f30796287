#pragma once
#include <optional>
#include <string>
#include <vector>

// What the player or a script asked for on the command line.
struct CommandLine {
    bool help = false;
    bool headless = false;
    std::optional<double> seconds;  // simulated seconds to run; none: until interrupted
    std::string dataDir;            // empty: the user's data folder
    std::string contentDir;         // empty: the installed or source content
    std::string timeService;        // empty: the time service of the settings asset
    std::string analyticsUrl;       // empty: the analytics collector of the settings, if any
    bool noAds = false;             // every advert fails to show
    int windowWidth = 0, windowHeight = 0;  // 0: the window's default size
    std::optional<long> frames;     // frames to draw, then exit
    std::string screenshot;         // PNG of the last frame drawn (needs frames)
    std::string inputScript;        // mouse events pushed into the window at given frames
    bool deliverNotifications = false;         // run as the notification deliverer, not the game
    std::optional<int> openedFromNotification;  // the number of the notification that started us
    bool resetNotificationPermission = false;  // forget the notification permission answer
    std::string error;              // set when the arguments could not be understood

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};
