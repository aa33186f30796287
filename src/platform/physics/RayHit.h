#pragma once
#include <glm/vec3.hpp>

namespace platform {

class Collider;

// One collider met by a ray cast: where, and how far from the ray's origin (world units).
struct RayHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

}  // namespace platform
