#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Services of the running application: opening links outside the game and the request to quit.
// Focus belongs to the engine (Engine::HasFocus).
class Application {
public:
    // Hands a checked URL to whatever opens it; answers whether it was taken.
    using UrlOpener = std::function<bool(const std::string& url)>;

    // Opens a web page or a mail draft. Only http, https and mailto links are opened, and no
    // link with control characters; a refused link logs a warning and answers false.
    static bool OpenURL(const std::string& url);
    // The check OpenURL makes before handing a link on.
    static bool IsOpenableURL(std::string_view url);

    // Until the app asks for the system's opener, links are only recorded (OpenedURLs), so a
    // test or a headless run never starts a browser. A null opener goes back to recording.
    static void SetUrlOpener(UrlOpener opener);
    // Links go to the desktop's xdg-open, started directly (never through a shell) with the
    // link as its one argument and its standard streams on /dev/null.
    static void UseSystemUrlOpener();
    // The links the recording opener was given, oldest first.
    static const std::vector<std::string>& OpenedURLs();

    // Percent-encoding of a query component: every byte but A-Z, a-z, 0-9 and "-._~" is
    // written as %XX, so a space is "%20" and "é" is "%C3%A9".
    static std::string EscapeURL(std::string_view text);

    // The folder of the player's data (the preference store's); the user's data folder until
    // the start-up says otherwise.
    static std::filesystem::path DataFolder();
    static void SetDataFolder(std::filesystem::path folder);
    // Asks the main loop to stop after the current frame.
    static void Quit();
    static bool QuitRequested();

    static void ResetStatics();
};

}  // namespace platform
