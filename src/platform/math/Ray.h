#pragma once
#include <glm/vec3.hpp>

namespace platform {

// A half line. Code that makes rays keeps `direction` of unit length, so distances along it
// are world distances.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
