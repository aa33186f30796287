#pragma once
#include <glm/vec3.hpp>

namespace platform {

// An axis-aligned box: its centre and half-sizes (the extents are never negative).
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 Min() const;
    glm::vec3 Max() const;
    // Faces included.
    bool Contains(glm::vec3 point) const;
    // Grows the box to take in the point (or the other box).
    void Encapsulate(glm::vec3 point);
    void Encapsulate(const Bounds& other);
    // Touching faces count as intersecting.
    bool Intersects(const Bounds& other) const;
};

}  // namespace platform
