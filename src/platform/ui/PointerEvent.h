#pragma once
#include <glm/vec2.hpp>

namespace platform {

// What the pointer hooks of a component receive: where the pointer is, in screen pixels, and
// which pointer it is (0 for the mouse or the first touch). Drags also carry the movement since
// the last drag event and the point where the press began.
struct PointerEvent {
    glm::vec2 position{0};
    int pointerId = 0;
    glm::vec2 delta{0};
    glm::vec2 pressPosition{0};
};

}  // namespace platform
