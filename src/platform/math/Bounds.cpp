/*
 * Derives corners from centre and half-sizes, and grows a box through its corners.
 */
#include "platform/math/Bounds.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

namespace platform {

glm::vec3 Bounds::Min() const { return center - extents; }
glm::vec3 Bounds::Max() const { return center + extents; }

bool Bounds::Contains(glm::vec3 point) const {
    return glm::all(glm::greaterThanEqual(point, Min())) && glm::all(glm::lessThanEqual(point, Max()));
}

void Bounds::Encapsulate(glm::vec3 point) {
    // Centre 0 and extent 1 taking in 3 gives corners -1 and 3, so centre 1 and extent 2.
    glm::vec3 lo = glm::min(Min(), point), hi = glm::max(Max(), point);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.Min());
    Encapsulate(other.Max());
}

}  // namespace platform
