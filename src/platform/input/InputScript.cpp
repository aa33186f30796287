/*
 * Plays pointer gestures by queuing events on the engine's Input and running the frames in
 * between, so each release is queued only after the held frames have run.
 */
#include "platform/input/InputScript.h"

#include <glm/common.hpp>

#include "platform/input/Input.h"

namespace platform {

void InputScript::Tap(Engine& engine, glm::vec2 at, float dt) { Hold(engine, at, 1, dt); }

void InputScript::Hold(Engine& engine, glm::vec2 at, int frames, float dt) {
    Input& input = Input::Of(engine);
    input.Press(at);
    engine.RunFrames(frames, dt);
    input.Release(at);
    engine.Frame(dt);
}

void InputScript::Drag(Engine& engine, glm::vec2 from, glm::vec2 to, int frames, float dt) {
    Input& input = Input::Of(engine);
    input.Press(from);
    engine.Frame(dt);
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames the weights are 0.25, 0.5, 0.75 and 1.
        input.Move(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(frames)));
        engine.Frame(dt);
    }
    input.Release(to);
    engine.Frame(dt);
}

}  // namespace platform
