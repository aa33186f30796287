#include "LiveGame.h"

// Before Xlib, whose None and Bool macros would break GoogleTest's own names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "PollUntil.h"
#include "StoredValue.h"

extern char** environ;

namespace pellmora::test {
namespace {

// One connection to the test's display for every query, kept for the whole test binary. Errors
// (a window that went away between two requests) are answered by an empty reply, not by exit.
Display* XDisplay() {
    static Display* display = [] {
        Display* d = XOpenDisplay(nullptr);
        if (!d) throw std::runtime_error("no X display to play in (DISPLAY is not set or does not answer)");
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        return d;
    }();
    return display;
}

Atom AtomNamed(const char* name) { return XInternAtom(XDisplay(), name, False); }

std::vector<unsigned long> Property(::Window window, const char* name, Atom type = AnyPropertyType) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(XDisplay(), window, AtomNamed(name), 0, 64, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data) {
        // Xlib hands 32-bit items over as longs.
        if (format == 32)
            out.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
        XFree(data);
    }
    return out;
}

::Window Root() { return DefaultRootWindow(XDisplay()); }

bool WindowManagerRuns() { return !Property(Root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty(); }

pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& output,
            const std::vector<std::string>& extraEnvironment = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment(extraEnvironment);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& extra : extraEnvironment)
            replaced |= entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        if (!replaced) environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(failed));
    return pid;
}

// The window manager this binary started, ended with it.
struct StartedWindowManager {
    pid_t pid = -1;
    ~StartedWindowManager() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

void EnsureWindowManager() {
    static TempDir logs("openbox");  // made first, so it goes after the window manager has ended
    static StartedWindowManager started;
    if (started.pid > 0 || WindowManagerRuns()) return;
    started.pid = Spawn({"openbox", "--sm-disable"}, logs.path() / "openbox.log");
    if (!LiveGame::WaitFor(WindowManagerRuns)) throw std::runtime_error("openbox did not take over the display");
}

void Xdotool(const std::string& arguments) {
    const std::string command = "xdotool " + arguments;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string At(glm::ivec2 at) { return std::to_string(at.x) + " " + std::to_string(at.y); }

// xdotool types a letter missing from the keyboard map by binding it to a spare key for the
// moment of the key press; a game that reads the map a moment later sees nothing there. So every
// such letter gets a key of its own first, for the rest of the display's life.
void BindLettersOf(const std::string& text) {
    Display* d = XDisplay();
    int first = 0, last = 0, perCode = 0;
    XDisplayKeycodes(d, &first, &last);
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
        i += length;
        // Latin-1 letters are their own keysyms; the rest of Unicode is offset.
        KeySym sym = code <= 0xFF ? code : 0x01000000 + code;
        if (code < 0x80 || XKeysymToKeycode(d, sym) != 0) continue;
        KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(first), last - first + 1, &perCode);
        int spare = 0;
        for (int c = last; c >= first && !spare; --c) {
            bool empty = true;
            for (int j = 0; j < perCode; ++j) empty &= map[(c - first) * perCode + j] == NoSymbol;
            if (empty) spare = c;
        }
        XFree(map);
        if (!spare)
            throw std::runtime_error("no spare key to type U+" + std::to_string(static_cast<unsigned>(code)) + " with");
        KeySym both[2] = {sym, sym};
        XChangeKeyboardMapping(d, spare, 2, both, 1);
        XSync(d, False);
    }
}

}  // namespace

LiveGame::LiveGame(const std::string& name) : _folder("live-" + name), _dataDir(_folder.path() / "data") {
    std::filesystem::create_directories(_dataDir);
}

LiveGame::~LiveGame() {
    if (Running()) {
        kill(_pid, SIGTERM);
        if (WaitForExit(Seconds(30)) == -1 && Running()) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    // Kept for a look when the test failed.
    if (::testing::Test::HasFailure()) {
        _folder.Keep();
        std::fprintf(stderr, "The game's folder is kept in %s\n", _folder.path().c_str());
    }
}

void LiveGame::Start(const std::vector<std::string>& args) {
    EnsureWindowManager();
    std::vector<std::string> argv = {PELLMORA_EXECUTABLE,  "--data-dir",    _dataDir.string(), "--time-service",
                                     "http://127.0.0.1:9", "--window-size", "540x960"};
    argv.insert(argv.end(), args.begin(), args.end());
    _pid = Spawn(argv, _folder.path() / "output.txt", {"SDL_AUDIODRIVER=dummy"});
    if (!WaitFor([this] {
            _window = FindWindow();
            return _window != 0 || !Running();
        }) ||
        !_window)
        throw std::runtime_error("the game's window was not shown; it printed:\n" + Output());
}

bool LiveGame::Running() {
    if (_pid <= 0 || _ended) return false;
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) != _pid) return true;
    _ended = true;
    _exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

int LiveGame::WaitForExit(Seconds deadline) {
    if (!WaitFor([this] { return !Running(); }, deadline)) return -1;
    return _exitStatus;
}

bool LiveGame::WaitFor(const std::function<bool()>& condition, Seconds deadline) {
    // A look every 50 ms: often enough to see each change, seldom enough to leave the software
    // renderer its processor, and two equal pictures in a row mean a still screen.
    return PollUntil(condition, deadline, std::chrono::milliseconds(50));
}

unsigned long LiveGame::FindWindow() const {
    // The game's top window carries its process id; the window manager's frame around it does not.
    std::vector<::Window> open = {Root()};
    while (!open.empty()) {
        const ::Window w = open.back();
        open.pop_back();
        const std::vector<unsigned long> pid = Property(w, "_NET_WM_PID", XA_CARDINAL);
        XWindowAttributes attributes;
        if (!pid.empty() && static_cast<pid_t>(pid[0]) == _pid && XGetWindowAttributes(XDisplay(), w, &attributes) &&
            attributes.map_state == IsViewable)
            return w;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(XDisplay(), w, &root, &parent, &children, &count) && children) {
            open.insert(open.end(), children, children + count);
            XFree(children);
        }
    }
    return 0;
}

void LiveGame::Click(glm::ivec2 at) {
    Xdotool("mousemove --window " + std::to_string(_window) + " " + At(at) + " click 1");
}

void LiveGame::Press(glm::ivec2 at) {
    Xdotool("mousemove --window " + std::to_string(_window) + " " + At(at) + " mousedown 1");
}

void LiveGame::MoveTo(glm::ivec2 at) { Xdotool("mousemove --window " + std::to_string(_window) + " " + At(at)); }

void LiveGame::Release() { Xdotool("mouseup 1"); }

void LiveGame::Drag(glm::ivec2 from, glm::ivec2 to, int steps, double seconds) {
    // One xdotool run, so the steps keep their spacing however long a process takes to start.
    const std::string window = std::to_string(_window);
    const std::string pause = " sleep " + std::to_string(seconds / (steps + 1));
    std::string command = "mousemove --window " + window + " " + At(from) + " mousedown 1";
    for (int i = 1; i <= steps; ++i) {
        const glm::ivec2 at = from + (to - from) * i / steps;
        command += pause + " mousemove --window " + window + " " + At(at);
    }
    Xdotool(command + pause + " mouseup 1");
}

void LiveGame::Activate() {
    const auto active = [this] {
        const std::vector<unsigned long> w = Property(Root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return !w.empty() && w[0] == _window;
    };
    if (active()) return;
    Xdotool("windowactivate " + std::to_string(_window));
    if (!WaitFor(active)) throw std::runtime_error("the game's window did not become the active window");
}

void LiveGame::Type(const std::string& text) {
    BindLettersOf(text);
    Activate();
    Xdotool("type --delay 40 -- " + Quoted(text));
}

void LiveGame::Key(const std::string& names) {
    Activate();
    Xdotool("key --delay 40 -- " + names);
}

void LiveGame::Minimise() {
    Xdotool("windowminimize " + std::to_string(_window));
    if (!WaitFor([this] { return Iconic(); })) throw std::runtime_error("the window manager did not minimise the game");
}

void LiveGame::Restore() {
    Xdotool("windowactivate " + std::to_string(_window));
    if (!WaitFor([this] { return !Iconic() && !Picture().rgba.empty(); }))
        throw std::runtime_error("the window manager did not restore the game");
}

void LiveGame::Close() {
    // As the close button of the frame does: the window manager asks the game to close its window.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = _window;
    e.xclient.message_type = AtomNamed("_NET_CLOSE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;  // sent on a person's behalf
    XSendEvent(XDisplay(), Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(XDisplay());
}

bool LiveGame::Iconic() const {
    const std::vector<unsigned long> state = Property(_window, "WM_STATE");
    return !state.empty() && state[0] == IconicState;
}

platform::Pixels LiveGame::Picture() const {
    platform::Pixels out;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(XDisplay(), _window, &attributes) || attributes.map_state != IsViewable) return out;
    XImage* image = XGetImage(XDisplay(), _window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return out;
    out.width = image->width;
    out.height = image->height;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        return static_cast<std::uint8_t>((pixel & mask) >> std::countr_zero(mask));
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            std::uint8_t* to = out.rgba.data() + (static_cast<std::size_t>(y) * out.width + x) * 4;
            to[0] = channel(p, image->red_mask);
            to[1] = channel(p, image->green_mask);
            to[2] = channel(p, image->blue_mask);
            to[3] = 255;
        }
    XDestroyImage(image);
    return out;
}

std::string LiveGame::Output() const {
    std::ifstream in(_folder.path() / "output.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double LiveGame::CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(_pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in brackets and may hold spaces: utime and
    // stime are the 12th and 13th of them.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    double ticks = 0.0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i >= 12) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::optional<std::string> LiveGame::Stored(const std::string& key) const {
    return StoredValue(_dataDir / "prefs.db", key);
}

}  // namespace pellmora::test
