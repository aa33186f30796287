#pragma once
#include <optional>
#include <string>
#include <vector>

// What the player or a script asked for on the command line.
struct CommandLine {
    bool help = false;
    bool headless = false;
    std::optional<double> seconds;              // simulated seconds to run; none: until interrupted
    std::string dataDir;                        // empty: the user's data folder
    std::string contentDir;                     // empty: the installed or source content
    std::string timeService;                    // empty: the time service of the settings asset
    std::string analyticsUrl;                   // empty: the analytics collector of the settings, if any
    bool noAds = false;                         // every advert fails to show
    int windowWidth = 0, windowHeight = 0;      // 0: the window's default size
    std::optional<long> frames;                 // frames to draw, then exit
    std::string screenshot;                     // PNG of the last frame drawn (needs frames)
    std::string inputScript;                    // mouse events pushed into the window at given frames
    bool deliverNotifications = false;          // run as the notification deliverer, not the game
    std::optional<int> openedFromNotification;  // the number of the notification that started us
    bool resetNotificationPermission = false;   // forget the notification permission answer
    std::string error;                          // set when the arguments could not be understood
    std::string notice;                         // what was asked for and changed, to tell the player

    // The largest window side: a window far past any display costs gigabytes of memory.
    static constexpr int kMaxWindowSide = 4096;
    // The input script is a list of short lines; anything near this size is not one.
    static constexpr long kMaxInputScriptBytes = 1 << 20;

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
    // The text of the input script at `path`; throws std::runtime_error naming the path for
    // what is not a regular file, is larger than kMaxInputScriptBytes or cannot be read.
    static std::string ReadInputScript(const std::string& path);
};
