#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/math/Bounds.h"

namespace platform {

class Engine;
class BoxCollider;

// The boxes a navigation mesh is built from, read from the world at one moment: the floors
// that are walked on (their upward faces) and the obstacles that are cut out of them.
class NavGeometry {
public:
    struct Box {
        // Corner i lies at the local corner (x, y, z) = (i & 1, i & 2, i & 4) of the box.
        std::array<glm::vec3, 8> corners;
        Bounds bounds;
    };

    // Every active, enabled box collider of the world with a navigation role.
    static NavGeometry Collect(const Engine& engine);

    void Add(const BoxCollider& collider);

    const std::vector<Box>& Floors() const { return _floors; }
    const std::vector<Box>& Obstacles() const { return _obstacles; }

private:
    std::vector<Box> _floors;
    std::vector<Box> _obstacles;
};

}  // namespace platform
