/*
 * Turns the argument list into a CommandLine in one pass from left to right, then checks the
 * options that depend on each other. Parsing reports trouble through `error` instead of throwing:
 * the first failure ends the pass, and the fields may then be half filled, so a caller needs to
 * look at `error` first. ReadInputScript is separate from the pass and does throw, because only it
 * touches a file.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "platform/device/RegularFile.h"

namespace {
// The whole text has to be the number: `ptr == end` turns away "5s", and from_chars itself refuses
// empty text. Zero passes, so a run can start and exit at once; a NaN fails the comparison.
bool ParseSeconds(const std::string& text, double& out) {
    auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}
// As ParseSeconds, but zero is refused too, and a number too large for long comes back as an error
// in `ec`.
bool ParseCount(const std::string& text, long& out) {
    auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out > 0;
}

// Splits at the first 'x': "540x960" gives 540 and 960. "540x" fails on its empty second half, and
// "1x2x3" fails because "2x3" is not wholly a number.
bool ParseSize(const std::string& text, long& w, long& h) {
    const auto x = text.find('x');
    return x != std::string::npos && ParseCount(text.substr(0, x), w) && ParseCount(text.substr(x + 1), h);
}
}  // namespace

// Expects the arguments without the program's name, which would be refused as an unknown option.
// When an option with a value is repeated, the last one wins.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument, whatever it looks like, and moves `i` past it so that the loop
        // doesn't read it as an option. `a` stays bound to the option itself, so messages still
        // name it.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= args.size()) {
                cl.error = a + " needs " + what;
                return {};
            }
            return args[++i];
        };
        auto path = [&](const char* what) -> std::string {
            std::string v = value(what);
            // A missing value has already set its own message, which this must not replace.
            if (cl.error.empty() && v.empty()) cl.error = a + " needs " + what + ", not an empty name";
            return v;
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--seconds") {
            std::string v = value("a number of seconds");
            double s = 0;
            if (cl.error.empty() && !ParseSeconds(v, s))
                cl.error = "--seconds needs a number of seconds, not '" + v + "'";
            // Set even for 0, which differs from the option being left out.
            cl.seconds = s;
        } else if (a == "--data-dir") {
            // An empty name would be the default folder: the player's real save.
            cl.dataDir = path("a folder");
        } else if (a == "--content-dir") {
            cl.contentDir = path("a folder");
        } else if (a == "--time-service") {
            // Uses `value`, not `path`: an empty address is allowed and means the same as leaving
            // the option out.
            cl.timeService = value("a base address such as https://time.example.org");
        } else if (a == "--analytics-url") {
            cl.analyticsUrl = value("an address such as http://127.0.0.1:8080");
        } else if (a == "--no-ads") {
            cl.noAds = true;
        } else if (a == "--window-size") {
            std::string v = value("a size such as 540x960");
            long w = 0, h = 0;
            if (cl.error.empty() && !ParseSize(v, w, h)) {
                cl.error = "--window-size needs a size such as 540x960, not '" + v + "'";
            } else if (w > kMaxWindowSide || h > kMaxWindowSide) {
                // Too large is no error: each side is cut by itself, so 5000x960 opens as 4096x960
                // and the notice says so. This also keeps both sides within int for the casts
                // below.
                w = std::min<long>(w, kMaxWindowSide);
                h = std::min<long>(h, kMaxWindowSide);
                cl.notice = "--window-size " + v + " is larger than the largest window (" +
                            std::to_string(kMaxWindowSide) + "x" + std::to_string(kMaxWindowSide) + "): opening " +
                            std::to_string(w) + "x" + std::to_string(h);
            }
            cl.windowWidth = static_cast<int>(w);
            cl.windowHeight = static_cast<int>(h);
        } else if (a == "--frames") {
            std::string v = value("a number of frames");
            long n = 0;
            if (cl.error.empty() && !ParseCount(v, n))
                cl.error = "--frames needs a positive number of frames, not '" + v + "'";
            cl.frames = n;
        } else if (a == "--screenshot") {
            cl.screenshot = path("a PNG file");
        } else if (a == "--input") {
            cl.inputScript = path("a file of mouse events");
        } else if (a == "--deliver-notifications") {
            cl.deliverNotifications = true;
        } else if (a == "--reset-notification-permission") {
            cl.resetNotificationPermission = true;
        } else if (a == "--opened-from-notification") {
            const std::string v = value("a notification number");
            int n = 0;
            // Parsed in place because ParseCount would refuse zero and negative numbers, which are
            // accepted here.
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (cl.error.empty() && (ec != std::errc() || ptr != v.data() + v.size()))
                cl.error = "--opened-from-notification needs a notification number, not '" + v + "'";
            cl.openedFromNotification = n;
        } else {
            cl.error = "unknown option '" + a + "'";
        }
        // Options after the first error go unread, so a later --help is not noticed.
        if (!cl.error.empty()) break;
    }
    // Checked after the loop so that the order of the options doesn't matter.
    if (cl.error.empty() && !cl.screenshot.empty() && !cl.frames) cl.error = "--screenshot needs --frames";
    if (cl.error.empty() && cl.headless && (!cl.screenshot.empty() || !cl.inputScript.empty()))
        cl.error = "--screenshot and --input need the window, not --headless";
    return cl;
}

std::string CommandLine::ReadInputScript(const std::string& path) {
    // A named path of the player's own may well be a link; what it leads to must be a file.
    auto file = platform::RegularFile::Read(path, kMaxInputScriptBytes, platform::RegularFile::Links::Follow);
    // A member of a local is not moved by itself on return; without the move the text would be
    // copied.
    if (file.Ok()) return std::move(file.bytes);
    // An empty reason is reported as a file that isn't there.
    throw std::runtime_error("--input " + path + ": " + (file.reason.empty() ? "no such file" : file.reason));
}

// Written by hand: a new option in Parse, or another kMaxWindowSide, needs its change here as
// well.
std::string CommandLine::Usage() {
    return "Usage: pellmora [options]\n"
           "\n"
           "  --headless          run without a window, as fast as the machine allows\n"
           "  --window-size WxH   open the window at this size, at most 4096 a side (default\n"
           "                      540x960, or smaller to fit the display)\n"
           "  --frames N          run N frames, then exit (in the window, one fixed 1/40 s each)\n"
           "  --screenshot FILE   write the last frame drawn as a PNG (with --frames)\n"
           "  --input FILE        push mouse events into the window: lines of\n"
           "                      'FRAME press|release|move X Y' in window coordinates, or\n"
           "                      'FRAME close' for the window's close button\n"
           "  --seconds N         run N simulated seconds, then exit (default: until Ctrl-C)\n"
           "  --data-dir DIR      keep the player's data in DIR (default: $XDG_DATA_HOME/pellmora\n"
           "                      or ~/.local/share/pellmora)\n"
           "  --content-dir DIR   read the game's content from DIR\n"
           "  --time-service URL  ask this web time service (base address) instead of the one\n"
           "                      in the settings\n"
           "  --analytics-url URL also post analytics events to this collector, and read the\n"
           "                      remote configuration from URL/config\n"
           "  --no-ads            turn adverts off: every advert fails to show\n"
           "  --deliver-notifications\n"
           "                      show the scheduled notifications of the data folder until\n"
           "                      none is left or the game starts (the game starts this itself)\n"
           "  --opened-from-notification N\n"
           "                      start as if notification N had been activated\n"
           "  --reset-notification-permission\n"
           "                      forget the answer to the notification permission prompt\n"
           "  --help              show this text\n";
}
