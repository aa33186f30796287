#pragma once
#include <deque>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Engine.h"

namespace platform {

// The primary pointer (mouse button 0 or the first finger) as seen during one frame.
struct Pointer {
    glm::vec2 position{0.0f};  // screen pixels, origin at the bottom left
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

// Pointer input of one engine. A driver (the window, a test) queues events between frames;
// once per frame, before anything else runs, the queue is sampled into `Pointer`, so every
// component sees the same state for the whole frame. A frame takes at most one press and one
// release, in the order they came: a release queued after a press waits for the next frame
// (and so does a press after a release), so a quick tap is still seen as pressed in one frame
// and released in a later one. Moves are applied in order up to where sampling stopped.
// The static functions read the module of Engine::Current(); only button 0 exists.
class Input final : public EngineModule {
public:
    // The module of the engine, installed when missing (engines normally install it at start).
    static Input& Of(Engine& engine);
    static Input& Current();

    static bool PointerPressed(int button);
    static bool PointerHeld(int button);
    static bool PointerReleased(int button);
    // The last known position, kept after release; z is 0.
    static glm::vec3 MousePosition();
    // 1 while the pointer is held and in the frame it is released (as a lifted finger is
    // still counted), 0 otherwise.
    static int TouchCount();
    static const Pointer& PrimaryPointer();

    static void QueuePress(glm::vec2 position);
    static void QueueMove(glm::vec2 position);
    static void QueueRelease(glm::vec2 position);

    void BeforeFrame(Engine&) override;

    const Pointer& State() const { return _pointer; }
    void Press(glm::vec2 position) { _queue.push_back({Kind::Press, position}); }
    void Move(glm::vec2 position) { _queue.push_back({Kind::Move, position}); }
    void Release(glm::vec2 position) { _queue.push_back({Kind::Release, position}); }

private:
    enum class Kind { Press, Move, Release };
    struct Event {
        Kind kind;
        glm::vec2 position;
    };

    Pointer _pointer;
    std::deque<Event> _queue;
};

}  // namespace platform
