#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Engine.h"

namespace platform {

// Pointer gestures played into an engine frame by frame, for tests and scripted runs. Each
// queues its events on the engine's Input and runs the frames itself.
class InputScript {
public:
    static constexpr float kFrame = 1.0f / 40.0f;

    // Pressed in one frame, released in the next: two frames.
    static void Tap(Engine& engine, glm::vec2 at, float dt = kFrame);
    // Pressed for `frames` frames (the first of them is the press frame), then released in one
    // more frame.
    static void Hold(Engine& engine, glm::vec2 at, int frames, float dt = kFrame);
    // Pressed at `from` in one frame, moved in `frames` equal steps (one a frame) to `to`,
    // released there in one more frame: frames + 2 frames in all.
    static void Drag(Engine& engine, glm::vec2 from, glm::vec2 to, int frames, float dt = kFrame);
};

}  // namespace platform
