/*
 * Decides whether a link may be opened and passes it on, and holds the process-wide data folder
 * and quit flag. OpenURL asks RefusalOf first, so a refused link reaches neither an installed
 * opener nor the recorded list. A link that passes goes to gOpener, or to RecordUrl while none is
 * set. This state lives in file-level variables that ResetStatics puts back to their starting
 * values. Quit merely raises a flag, which QuitRequested reports.
 */
#include "platform/device/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <thread>

#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"

extern char** environ;

namespace platform {

namespace {
std::filesystem::path gDataFolder;

std::vector<std::string> gOpened;
Application::UrlOpener gOpener;
bool gQuitRequested = false;

// Kept in lower case, because RefusalOf compares them with the lowered result of SchemeOf.
constexpr std::array<std::string_view, 3> kOpenableSchemes{"http", "https", "mailto"};

bool RecordUrl(const std::string& url) {
    gOpened.push_back(url);
    return true;
}

bool SpawnXdgOpen(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    // posix_spawnp takes pointers to mutable characters, so the program name and the link are
    // copied into local strings that outlive the call.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not in errno. Zero means that the program started,
    // not that it managed to open the link.
    int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning(std::string("Could not start xdg-open: ") + std::strerror(error));
        return false;
    }
    // The opener may stay until the browser closes; reap it aside so the game never waits.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

// Plain range checks, whose answers, unlike those of isalpha, do not vary with the C locale.
bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The scheme as RFC 3986 writes it (a letter, then letters, digits, "+", "-" or "."), in lower
// case, or empty when the text does not start with one.
std::string SchemeOf(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        // Digits and signs count from the second character on, so "1http:" has no scheme. A slash
        // fails as well, so "//host:80" yields none although it has a colon.
        bool ok = IsAsciiLetter(c) || (i > 0 && (IsAsciiDigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

// Why a link is not opened, or empty when it may be. The link itself never goes into the
// reason: it may carry control characters or a user's details.
std::string RefusalOf(std::string_view url) {
    bool control = std::any_of(url.begin(), url.end(), [](char ch) {
        unsigned char c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F;
    });
    if (control) return "Refused to open a link with control characters";
    std::string scheme = SchemeOf(url);
    if (scheme.empty()) return "Refused to open a link without a scheme";
    if (std::find(kOpenableSchemes.begin(), kOpenableSchemes.end(), scheme) == kOpenableSchemes.end())
        return "Refused to open a link of scheme \"" + scheme + "\"";
    // "http:" is 5 characters, the 4 of its scheme and the colon, so nothing follows the scheme
    // and it is refused.
    if (url.size() == scheme.size() + 1) return "Refused to open an empty " + scheme + " link";
    return {};
}

}  // namespace

static const bool kStatics = Statics::Register(&Application::ResetStatics);

bool Application::IsOpenableURL(std::string_view url) { return RefusalOf(url).empty(); }

bool Application::OpenURL(const std::string& url) {
    if (std::string refusal = RefusalOf(url); !refusal.empty()) {
        Log::Warning(refusal);
        return false;
    }
    return gOpener ? gOpener(url) : RecordUrl(url);
}

void Application::SetUrlOpener(UrlOpener opener) { gOpener = std::move(opener); }

void Application::UseSystemUrlOpener() { gOpener = &SpawnXdgOpen; }

const std::vector<std::string>& Application::OpenedURLs() { return gOpened; }

std::string Application::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that a byte such as 0xC3 gives the table indexes 12 and 3; a negative char
        // would shift to a negative index.
        unsigned char c = static_cast<unsigned char>(ch);
        if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

void Application::Quit() { gQuitRequested = true; }

bool Application::QuitRequested() { return gQuitRequested; }

// An empty path stands for "not set", so setting an empty folder brings the default back.
std::filesystem::path Application::DataFolder() { return gDataFolder.empty() ? DefaultDataDir() : gDataFolder; }

void Application::SetDataFolder(std::filesystem::path folder) { gDataFolder = std::move(folder); }

void Application::ResetStatics() {
    gDataFolder.clear();
    gOpened.clear();
    gOpener = nullptr;
    gQuitRequested = false;
}

}  // namespace platform
