#pragma once
#include <cmath>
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
    // Touching counts. Inline: the trigger pass asks it for every trigger against every box.
    bool Intersects(const Bounds& other) const {
        const glm::vec3 d = center - other.center;
        const glm::vec3 reach = extents + other.extents;
        return std::abs(d.x) <= reach.x && std::abs(d.y) <= reach.y && std::abs(d.z) <= reach.z;
    }
};

}  // namespace platform
