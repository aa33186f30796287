#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/desktop/Renderer.h"
#include "platform/window/FrontEnd.h"

struct SDL_Window;
union SDL_Event;
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name

namespace platform {

class Engine;

// The desktop window: SDL2 owns it, its events and its OpenGL 3.3 core context. The screen
// overlay is fitted into it with its aspect kept; pointer positions are turned into overlay
// pixels before they reach the engine's Input. The system's text input (with its input methods)
// runs only while a text field has the keyboard focus; its text and the editing keys (Return,
// Escape, Backspace) go to that field.
class Window {
public:
    using Options = WindowOptions;
    using ScriptedEvent = platform::ScriptedEvent;

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // Throws std::runtime_error when the window or its context cannot be made.
    explicit Window(Options options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& GetRenderer() { return *_renderer; }

    // Hands every waiting event to the engine (pointer, focus, minimise, controllers) and asks
    // the game to stop when the window is closed. Call once before each frame.
    void PumpEvents(Engine& engine);
    // While the engine is paused: sleeps until an event comes (or `timeoutMs` passes), then
    // hands over every waiting event as PumpEvents does.
    void WaitForEvents(Engine& engine, int timeoutMs);
    // Shows the frame just drawn, if one was drawn.
    void Present();
    // Mouse events to push into the event queue before the given frames.
    void Script(std::vector<ScriptedEvent> events) { _script = std::move(events); }

    // Window coordinates (SDL's, which may differ from pixels on high-DPI screens) to overlay
    // pixels, y up; points on the bars are clamped onto the overlay.
    glm::vec2 ToOverlay(glm::vec2 windowPoint) const;
    // Overlay pixels (y up) to window coordinates.
    glm::vec2 ToWindow(glm::vec2 overlay) const;
    // Whether a window point lies on the overlay rather than on a bar beside it.
    bool OnOverlay(glm::vec2 windowPoint) const;
    void DrawableSize(int& width, int& height) const;

private:
    void Handle(const SDL_Event& event, Engine& engine);
    // Pauses the engine while the window is minimised or hidden, and lets it go on when the
    // window is back.
    void FollowVisibility(Engine& engine);
    void HandleKey(const SDL_Event& event, Engine& engine);
    // Starts or stops the system's text input as a field gains or loses the focus.
    void FollowTextFocus(Engine& engine);
    void ApplySwapInterval();
    void OpenController(int index);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<Renderer> _renderer;
    std::vector<_SDL_GameController*> _controllers;
    std::vector<ScriptedEvent> _script;
    std::size_t _scriptNext = 0;
    long _frame = 0;
    long _shown = 0;  // frames put on screen
    std::uint64_t _firstFrameTicks = 0;
    int _swapInterval = -1;
    bool _paused = false;     // by this window, for being out of sight
    bool _mouseDown = false;  // a press reached the game and its release has not
    bool _typing = false;     // the system's text input is on
    long _finger = -1;        // the finger that acts as the pointer, while one is down
};

}  // namespace platform
