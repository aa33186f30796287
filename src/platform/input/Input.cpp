/*
 * Samples queued pointer events into one per-frame state that the static queries read. Queuing
 * only appends; BeforeFrame takes what one frame may hold and leaves the rest at the front for the
 * next.
 */
#include "platform/input/Input.h"

#include <memory>

namespace platform {

Input& Input::Of(Engine& engine) {
    if (auto* input = engine.Module<Input>()) return *input;
    return engine.AddModule(std::make_unique<Input>());
}

Input& Input::Current() { return Of(Engine::Current()); }

bool Input::PointerPressed(int button) { return button == 0 && Current()._pointer.pressedThisFrame; }
bool Input::PointerHeld(int button) { return button == 0 && Current()._pointer.held; }
bool Input::PointerReleased(int button) { return button == 0 && Current()._pointer.releasedThisFrame; }

glm::vec3 Input::MousePosition() { return glm::vec3(Current()._pointer.position, 0.0f); }

int Input::TouchCount() {
    const Pointer& p = Current()._pointer;
    // On the release frame `held` is already false, so the release flag keeps the count at 1.
    return p.held || p.releasedThisFrame ? 1 : 0;
}

const Pointer& Input::PrimaryPointer() { return Current()._pointer; }

void Input::QueuePress(glm::vec2 position) { Current().Press(position); }
void Input::QueueMove(glm::vec2 position) { Current().Move(position); }
void Input::QueueRelease(glm::vec2 position) { Current().Release(position); }

void Input::BeforeFrame(Engine&) {
    _pointer.pressedThisFrame = false;
    _pointer.releasedThisFrame = false;
    while (!_queue.empty()) {
        const Event e = _queue.front();
        if (e.kind == Kind::Press && !_pointer.held) {
            // Stops without popping, so the press opens the next frame. For press, move, release,
            // press: the first frame takes the press and the move, the second the release, the
            // third the last press.
            if (_pointer.releasedThisFrame) break;
            _pointer.held = true;
            _pointer.pressedThisFrame = true;
        } else if (e.kind == Kind::Release && _pointer.held) {
            if (_pointer.pressedThisFrame) break;
            _pointer.held = false;
            _pointer.releasedThisFrame = true;
        }
        // A press while held or a release while up only moves the pointer.
        _pointer.position = e.position;
        _queue.pop_front();
    }
}

}  // namespace platform
