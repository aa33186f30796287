// The front-end module's entry point: the window, its renderer and the mixer's sound behind the
// game's FrontEnd interface.
#include <SDL.h>

#include "platform/desktop/MixerAudioBackend.h"
#include "platform/desktop/Window.h"
#include "platform/window/FrontEnd.h"

namespace platform {
namespace {

// Owns the window and, once OpenSound has found a device, the sound back-end. UpdateSound does
// nothing until then, so the game can call it every frame with or without sound.
class DesktopFrontEnd final : public FrontEnd {
public:
    explicit DesktopFrontEnd(const WindowOptions& options) : _window(options) {}
    ~DesktopFrontEnd() override {
        // Runs before the members are destroyed, so the current back-end is cleared while _sound
        // still exists. Without a device nothing was registered here, and the current one is left
        // alone.
        if (_sound) AudioBackend::SetCurrent(nullptr);
    }

    Drawing& GetDrawing() override { return _window.GetRenderer(); }
    void PumpEvents(Engine& engine) override { _window.PumpEvents(engine); }
    void WaitForEvents(Engine& engine, int timeoutMs) override { _window.WaitForEvents(engine, timeoutMs); }
    void Present() override { _window.Present(); }
    void Script(std::vector<ScriptedEvent> events) override { _window.Script(std::move(events)); }

    void OpenSound() override {
        _sound = MixerAudioBackend::Open();
        if (_sound) AudioBackend::SetCurrent(_sound.get());
    }
    void UpdateSound() override {
        if (_sound) _sound->Update();
    }

    bool Ask(const std::string& title, const std::string& text, const std::string& yes, const std::string& no) override {
        // The ids 0 and 1 are what SDL writes into pressed: Escape answers no, Return answers yes.
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
        };
        const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), text.c_str(), 2, buttons, nullptr};
        int pressed = 0;
        if (SDL_ShowMessageBox(&box, &pressed) != 0) return false;  // nobody could answer
        // SDL reports -1 when the box is closed without a button, so anything but 1 counts as no.
        return pressed == 1;
    }

private:
    Window _window;
    std::unique_ptr<MixerAudioBackend> _sound;  // after the window: the sound goes first
};

}  // namespace
}  // namespace platform

// C linkage keeps the name unmangled, so it can be looked up by that name. The caller owns the
// returned object; a std::exception during construction becomes null plus its text in error.
extern "C" platform::FrontEnd* pellmora_open_front_end(const platform::WindowOptions& options, std::string& error) {
    try {
        return new platform::DesktopFrontEnd(options);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}
