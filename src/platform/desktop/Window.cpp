/*
 * Opens an SDL window with an OpenGL context, turns SDL's events into calls on the engine's input,
 * focus and pause state, and swaps drawn frames onto the screen. PumpEvents and WaitForEvents both
 * feed Handle, and scripted events go through SDL's queue so that they take the same path as real
 * ones. Pointer positions pass through the rectangle from FitOverlay, which ToOverlay, ToWindow
 * and OnOverlay share. The members _paused, _typing, _mouseDown and _finger remember what was last
 * passed on, so that a change is reported once and a release is matched to its press.
 */
#include "platform/desktop/Window.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/device/DisplaySettings.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiInput.h"

namespace platform {

namespace {

// Strength (0..1) and length in milliseconds of each preset on a controller's motors.
struct Rumble {
    float low, high;
    int ms;
};

Rumble RumbleOf(HapticType type) {
    switch (type) {
        case HapticType::Selection: return {0.0f, 0.25f, 30};
        case HapticType::Success: return {0.3f, 0.5f, 120};
        case HapticType::Warning: return {0.5f, 0.3f, 160};
        case HapticType::Failure: return {0.7f, 0.4f, 220};
        case HapticType::LightImpact: return {0.2f, 0.2f, 40};
        case HapticType::MediumImpact: return {0.45f, 0.35f, 60};
        case HapticType::HeavyImpact: return {0.8f, 0.5f, 80};
        case HapticType::RigidImpact: return {0.3f, 0.8f, 40};
        case HapticType::SoftImpact: return {0.4f, 0.1f, 90};
        case HapticType::Vibrate: return {0.6f, 0.6f, 400};
    }
    // Reached only by a value that matches no case; without it the function would end without a
    // result, which is undefined behaviour.
    return {0.3f, 0.3f, 50};
}

}  // namespace

// The order matters: hints before SDL_Init, GL attributes before the window, the window before its
// context, and the context before the renderer, which makes GL calls for its whole life.
Window::Window(Options options) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are handled as fingers
    // SDL keeps the screen saver off by default while video runs; this hint lets the display sleep
    // as usual.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Only a desktop that a player can see; SDL's off-screen drivers would "succeed" unseen.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG);

    int width = options.width, height = options.height;
    // One missing dimension replaces both, so the default shape is kept. The default is then cut
    // to nine tenths of the first display's usable height: with 800 usable, 960 exceeds 720, so
    // the height becomes 720 and the width follows the overlay's aspect, 405 for 9:16. A size
    // given by the caller is not cut.
    if (width <= 0 || height <= 0) {
        width = kDefaultWidth;
        height = kDefaultHeight;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h * 9 / 10) {
            height = usable.h * 9 / 10;
            width = height * Screen::Width() / Screen::Height();
        }
    }
    // SDL reads these attributes when it creates the window and the context; set later, they would
    // have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow("Pellmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    // A constructor that throws gets no destructor call, so SDL is shut down by hand here. The
    // message is copied first, because SDL_GetError returns a pointer into SDL's own storage.
    if (!_window) {
        const std::string error = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("cannot open the window: " + error);
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_Quit();
        throw std::runtime_error("no OpenGL 3.3 core context: " + error);
    }
    // A quarter of the default size in each direction.
    SDL_SetWindowMinimumSize(_window, 135, 240);
    // SDL starts with text input on; it is on only while a field is being edited.
    SDL_StopTextInput();
    _renderer = std::make_unique<Renderer>();
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    _renderer->SetTargetSize(dw, dh);
    ApplySwapInterval();

    // Controllers already attached arrive as "added" events too.
    Haptics::SetDevice([this](HapticType type) {
        // Strengths scale to SDL's 16-bit range and are truncated: Success gives 0.3 * 65535 =
        // 19660 for the low motor and 0.5 * 65535 = 32767 for the high one, for 120 ms on every
        // open controller.
        const Rumble r = RumbleOf(type);
        for (SDL_GameController* c : _controllers)
            SDL_GameControllerRumble(c, static_cast<Uint16>(r.low * 0xFFFF), static_cast<Uint16>(r.high * 0xFFFF),
                                     r.ms);
    });
}

Window::~Window() {
    // How the frames went, for whoever looks into the energy saver or the pause.
    if (_frame > 0) {
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(1);
        // _frame counts calls of PumpEvents, so time spent in WaitForEvents adds to the seconds
        // but not to the frames.
        line << "Window: " << _frame << " frames in " << (SDL_GetTicks64() - _firstFrameTicks) / 1000.0 << " s, "
             << _renderer->FramesDrawn() << " drawn, " << _shown << " shown";
        Log::Info(line.str());
    }
    // The callback captures this and walks _controllers, so it is taken back before the
    // controllers are closed.
    Haptics::SetDevice(nullptr);
    for (SDL_GameController* c : _controllers) SDL_GameControllerClose(c);
    // The renderer needs a current context, so it goes before the context does instead of waiting
    // for the member's own destruction.
    _renderer.reset();
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// Takes SDL's device index, not the instance id that identifies a controller once it is open.
// Joysticks without a controller mapping are passed over.
void Window::OpenController(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(index)) _controllers.push_back(c);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

// Example with a 540x960 overlay, an 800x960 window and a 1600x1920 drawable: the overlay fills
// 1080x1920 pixels from x = 260. Window point (400, 240) is pixel (800, 1440), then overlay ((800
// - 260) * 540 / 1080, 1440 * 960 / 1920) = (270, 720). Window x = 50 gives -80, clamped to 0.
glm::vec2 Window::ToOverlay(glm::vec2 windowPoint) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    DrawableSize(dw, dh);
    if (ww <= 0 || wh <= 0) return {0.0f, 0.0f};
    // Drawable pixels, y up, then overlay pixels.
    const glm::vec2 pixel(windowPoint.x * dw / ww, dh - windowPoint.y * dh / wh);
    const PixelRect r = FitOverlay(dw, dh, Screen::Width(), Screen::Height());
    const glm::vec2 overlay((pixel.x - r.x) * Screen::Width() / r.width, (pixel.y - r.y) * Screen::Height() / r.height);
    return glm::clamp(overlay, glm::vec2(0.0f), glm::vec2(Screen::Width(), Screen::Height()));
}

// The inverse of ToOverlay, without its clamp: in the same example (270, 720) goes back through
// pixel (800, 1440) to (400, 240). The drawable size is the divisor here, so that is what the
// guard checks.
glm::vec2 Window::ToWindow(glm::vec2 overlay) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    DrawableSize(dw, dh);
    if (dw <= 0 || dh <= 0) return {0.0f, 0.0f};
    const PixelRect r = FitOverlay(dw, dh, Screen::Width(), Screen::Height());
    const glm::vec2 pixel(r.x + overlay.x * r.width / Screen::Width(), r.y + overlay.y * r.height / Screen::Height());
    return {pixel.x * ww / dw, (dh - pixel.y) * wh / dh};
}

// Repeats ToOverlay's first step but tests the point before any clamping, since a clamped point
// from a bar looks just like one on the overlay's edge. The edges count as inside.
bool Window::OnOverlay(glm::vec2 windowPoint) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    DrawableSize(dw, dh);
    if (ww <= 0 || wh <= 0) return false;
    const glm::vec2 pixel(windowPoint.x * dw / ww, dh - windowPoint.y * dh / wh);
    const PixelRect r = FitOverlay(dw, dh, Screen::Width(), Screen::Height());
    return pixel.x >= r.x && pixel.x <= r.x + r.width && pixel.y >= r.y && pixel.y <= r.y + r.height;
}

void Window::ApplySwapInterval() {
    // Any positive count becomes an interval of 1.
    const int wanted = DisplaySettings::VSyncCount() > 0 ? 1 : 0;
    // PumpEvents calls this each frame, so SDL is asked only on a change. _swapInterval starts at
    // -1, which matches neither 0 nor 1, so the first call gets through.
    if (wanted == _swapInterval) return;
    _swapInterval = wanted;
    SDL_GL_SetSwapInterval(wanted);
}

void Window::PumpEvents(Engine& engine) {
    if (++_frame == 1) _firstFrameTicks = SDL_GetTicks64();
    // Frames count from 1, and the script has to be sorted by frame, because the loop stops at the
    // first later event: with frames 1, 5, 3 the last one waits until frame 5. Events of the same
    // frame keep their order.
    while (_scriptNext < _script.size() && _script[_scriptNext].frame <= _frame) {
        const ScriptedEvent& s = _script[_scriptNext++];
        // Zeroing leaves the mouse id at 0, which is not SDL_TOUCH_MOUSEID, so Handle accepts the
        // event as a real mouse. Script positions are window coordinates with y down, cut to whole
        // numbers.
        SDL_Event e{};
        if (s.kind == ScriptedEvent::Kind::Close) {
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = SDL_GetWindowID(_window);
            e.window.event = SDL_WINDOWEVENT_CLOSE;
        } else if (s.kind == ScriptedEvent::Kind::Move) {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SDL_GetWindowID(_window);
            e.motion.x = static_cast<int>(s.position.x);
            e.motion.y = static_cast<int>(s.position.y);
        } else {
            e.type = s.kind == ScriptedEvent::Kind::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(_window);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = s.kind == ScriptedEvent::Kind::Press ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(s.position.x);
            e.button.y = static_cast<int>(s.position.y);
        }
        SDL_PushEvent(&e);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, engine);
    // Read after the events, since a resize may have been among them; this frame is then drawn at
    // the new size.
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    _renderer->SetTargetSize(dw, dh);
    ApplySwapInterval();
    FollowTextFocus(engine);
}

void Window::FollowTextFocus(Engine& engine) {
    TextInput* field = UiInput::Of(engine).Focused();
    const bool wanted = field && field->IsShownAndEnabled();
    if (wanted && !_typing) {
        // The input method shows what is being composed beside the field.
        if (UIRect* rect = field->node().Get<UIRect>()) {
            const Rect r = rect->ScreenRect();
            // Overlay y points up and window y down, so the top-left corner pairs min.x with
            // max.y, which keeps the width and height positive. With ToOverlay's example sizes, a
            // field from (100, 700) to (300, 760) gives a = (230, 200), b = (430, 260) and an area
            // of 200x60.
            const glm::vec2 a = ToWindow({r.min.x, r.max.y}), b = ToWindow({r.max.x, r.min.y});
            SDL_Rect area{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                          static_cast<int>(b.y - a.y)};
            SDL_SetTextInputRect(&area);
        }
        SDL_StartTextInput();
    } else if (!wanted && _typing) {
        SDL_StopTextInput();
    }
    _typing = wanted;
}

void Window::HandleKey(const SDL_Event& event, Engine& engine) {
    UiInput& ui = UiInput::Of(engine);
    // Text is sorted out first because the event is a union: event.key holds nothing meaningful
    // for SDL_TEXTINPUT.
    if (event.type == SDL_TEXTINPUT) {
        ui.Type(event.text.text);
        return;
    }
    switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE: ui.Backspace(); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: ui.Submit(); break;
        case SDLK_ESCAPE: ui.Cancel(); break;
        // Printable keys are ignored here, as their characters arrive separately as SDL_TEXTINPUT;
        // handling both would type them twice.
        default: break;
    }
}

void Window::Handle(const SDL_Event& event, Engine& engine) {
    Input& input = Input::Of(engine);
    switch (event.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL makes up from touches are dropped, or one finger could press
            // twice, once here and once as a finger.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            const glm::vec2 at(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // A press on a bar beside the overlay presses nothing; a release always counts, so a
            // drag that ends there still ends.
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                if (OnOverlay(at)) {
                    input.Press(ToOverlay(at));
                    _mouseDown = true;
                }
            } else if (_mouseDown) {
                input.Release(ToOverlay(at));
                _mouseDown = false;
            }
            break;
        }
        case SDL_TEXTINPUT:
        case SDL_KEYDOWN:
            if (_typing) HandleKey(event, engine);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.Move(ToOverlay({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are fractions of the window.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(_window, &ww, &wh);
            const glm::vec2 at = ToOverlay({event.tfinger.x * ww, event.tfinger.y * wh});
            const long finger = static_cast<long>(event.tfinger.fingerId);
            // The first finger down on the overlay becomes the pointer until it lifts. If finger 5
            // holds it, finger 7 matches neither branch, so its moves and its release do nothing.
            // The raw point is tested, because the clamped one would count as on the overlay even
            // for a touch on a bar.
            if (event.type == SDL_FINGERDOWN && _finger < 0 &&
                OnOverlay({event.tfinger.x * ww, event.tfinger.y * wh})) {
                _finger = finger;
                input.Press(at);
            } else if (finger == _finger) {
                if (event.type == SDL_FINGERUP) {
                    input.Release(at);
                    _finger = -1;
                } else {
                    input.Move(at);
                }
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // FollowVisibility may already have changed the focus, so both focus events
                    // check the engine's state before setting it.
                    if (!engine.HasFocus()) engine.SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (engine.HasFocus()) engine.SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
                default: break;
            }
            FollowVisibility(engine);
            break;
        // For an added device, which is a device index; for a removed one it is the instance id,
        // hence the search by id below.
        case SDL_CONTROLLERDEVICEADDED: OpenController(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = _controllers.begin(); it != _controllers.end(); ++it)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == event.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    _controllers.erase(it);
                    // Erasing invalidates the iterator, so the loop has to end here.
                    break;
                }
            break;
        default: break;
    }
}

void Window::FollowVisibility(Engine& engine) {
    // SDL's own idea of the window, which every minimise, hide, show and restore event updates,
    // whichever of them the window manager sends.
    const bool away = (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    // Runs after each window event, so it acts only when visibility really changes.
    if (away == _paused) return;
    _paused = away;
    if (away) {
        // As a phone sends an application to the background: it loses the focus, then pauses.
        if (engine.HasFocus()) engine.SetFocus(false);
        Log::Info("The window is out of sight: the game is paused");
        engine.SetPaused(true);
    } else {
        Log::Info("The window is back: the game goes on");
        // The focus is not given back here; it returns with SDL's own focus event.
        engine.SetPaused(false);
    }
}

// The way out of a pause: a restore event reaches FollowVisibility through Handle, which resumes
// the engine. On a timeout nothing is handled. No frame is counted and no script event is pushed
// here; that waits for the next PumpEvents.
void Window::WaitForEvents(Engine& engine, int timeoutMs) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs)) {
        Handle(event, engine);
        while (SDL_PollEvent(&event)) Handle(event, engine);
    }
}

void Window::Present() {
    // A frame that was not drawn is not shown: its swap would put the frame before on screen
    // again and, with a vertical sync, hold the loop to the display's rate.
    if (!_renderer->DrewLastFrame() || _paused) return;
    SDL_GL_SwapWindow(_window);
    ++_shown;
}

}  // namespace platform
