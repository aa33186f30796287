#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "TempDir.h"
#include "platform/render/Drawing.h"

namespace pellmora::test {

// The real executable played as a person plays it: in a window of the test's X display, under a
// real window manager (openbox, started once per test binary when none runs), through real X
// pointer and keyboard events (xdotool). The picture is read back from the X server, so it shows
// what was presented, not what was drawn. Every wait polls with a deadline.
class LiveGame {
public:
    using Seconds = std::chrono::duration<double>;
    static constexpr Seconds kDeadline{90.0};

    // A data folder of its own, empty; the game is not started yet, so a test can prepare the
    // folder first.
    explicit LiveGame(const std::string& name);
    // A game still running is asked to stop, then killed. The folder goes too, unless the test
    // has failed (its path is printed then).
    ~LiveGame();
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;

    const std::filesystem::path& DataDir() const { return _dataDir; }

    // Starts the game in a 540 x 960 window with the closed loopback time service and the sound
    // on SDL's dummy device, then `args` (which win over those), and waits until its window is
    // shown. Throws when it is not shown in time.
    void Start(const std::vector<std::string>& args = {});
    bool Running();
    pid_t Pid() const { return _pid; }

    // Pointer input in window coordinates (pixels from the top left).
    void Click(glm::ivec2 at);
    void Press(glm::ivec2 at);
    void MoveTo(glm::ivec2 at);
    void Release();
    // Press, a move in `steps` steps spread over about `seconds`, release: a hand's drag.
    void Drag(glm::ivec2 from, glm::ivec2 to, int steps = 10, double seconds = 0.5);
    // Keyboard input to the game's window (made the active window first): UTF-8 text, and keys
    // by their X names (Return, Escape, BackSpace), several separated by spaces.
    void Type(const std::string& text);
    void Key(const std::string& names);

    // Through the window manager.
    void Minimise();
    void Restore();
    void Close();
    bool Iconic() const;

    // The window as it is shown now; empty while it is not viewable.
    platform::Pixels Picture() const;
    // What the game has printed so far (stdout and stderr).
    std::string Output() const;
    // Processor time used so far, user and system, in seconds.
    double CpuSeconds() const;
    // A value of the game's preference store, read without disturbing a running game.
    std::optional<std::string> Stored(const std::string& key) const;

    // Polls `condition` every 50 ms until it holds; false when the deadline passes first.
    static bool WaitFor(const std::function<bool()>& condition, Seconds deadline = kDeadline);
    // The exit code once the game has ended; -1 when it did not end in time or ended by a signal.
    int WaitForExit(Seconds deadline = kDeadline);

private:
    void Activate();
    unsigned long FindWindow() const;

    TempDir _folder;
    std::filesystem::path _dataDir;
    pid_t _pid = -1;
    int _exitStatus = -1;
    bool _ended = false;
    unsigned long _window = 0;
};

}  // namespace pellmora::test
