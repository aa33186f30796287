#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

class Drawing;
class Engine;

struct WindowOptions {
    int width = 0, height = 0;  // 0: the default size, shrunk to fit the display
    bool visible = true;
};

// A mouse event pushed through the window's own event path, in window coordinates, or the
// window's close button.
struct ScriptedEvent {
    long frame = 0;
    enum class Kind { Press, Release, Move, Close } kind = Kind::Press;
    glm::vec2 position{0.0f};
};

// Whether there is a display to open a window on (X11 or Wayland).
bool DisplayAvailable();
// Reads "FRAME press|release|move X Y" and "FRAME close" lines, sorted by frame; throws with the
// line number on a bad line.
std::vector<ScriptedEvent> ParseInputScript(const std::string& text);

// The desktop front-end: the window with its events, the picture and the sound. It lives in a
// module of its own beside the executable, loaded only when a window is asked for, so a headless
// game never maps the windowing, font, picture and sound libraries it would not use.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    virtual Drawing& GetDrawing() = 0;
    // Hands every waiting event to the engine and asks the game to stop when the window is
    // closed. Call once before each frame.
    virtual void PumpEvents(Engine& engine) = 0;
    // While the engine is paused (the window minimised or hidden): sleeps on the event queue
    // until an event comes or `timeoutMs` passes, then hands over every waiting event.
    virtual void WaitForEvents(Engine& engine, int timeoutMs) = 0;
    // Shows the frame just drawn, if one was drawn.
    virtual void Present() = 0;
    // Mouse events to push into the event queue before the given frames.
    virtual void Script(std::vector<ScriptedEvent> events) = 0;
    // Opens the sound device and makes it the current audio back-end; with no device, one log
    // line and the silent back-end stays. Sources pick their back-end when they are made, so
    // this comes before the engine, and the front-end outlives every source.
    virtual void OpenSound() = 0;
    // Brings what is heard in line with the sources; once a frame.
    virtual void UpdateSound() = 0;
    // A system message box with a yes and a no button; false when it cannot be shown.
    virtual bool Ask(const std::string& title, const std::string& text, const std::string& yes,
                     const std::string& no) = 0;
};

// Loads the front-end module found beside the executable and opens the window. Throws
// std::runtime_error when the module cannot be loaded or the window cannot be made.
std::unique_ptr<FrontEnd> OpenFrontEnd(const std::string& executable, const WindowOptions& options);

}  // namespace platform

// The module's one entry point: the front-end with its window open, or null with the reason in
// `error`.
extern "C" platform::FrontEnd* pellmora_open_front_end(const platform::WindowOptions& options, std::string& error);
