#pragma once
#include <array>
#include <glm/glm.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/physics/Collider.h"

namespace platform {

// A box in its object's local space, turned and scaled with the object's transform.
class BoxCollider : public Collider {
public:
    // How the navigation mesh treats the box: the top of a floor is walked on, an obstacle is
    // cut out of the floor, anything else is ignored.
    enum NavRole { None, WalkableFloor, Obstacle };

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    NavRole navRole = None;

    Bounds WorldBounds() const override;
    std::optional<float> IntersectRay(const Ray& ray) const override;
    bool Overlaps(const Collider& other) const override;

    // The box as placed in the world: its centre, its three unit axes and its half-sizes along them.
    struct Oriented {
        glm::vec3 center;
        std::array<glm::vec3, 3> axes;
        glm::vec3 extents;
    };
    Oriented WorldBox() const;

    static void Describe(Fields<BoxCollider>& f);

private:
    // Most colliders never move: their world box is kept until the transform or the box changes.
    struct Cache {
        std::uint64_t version = ~0ULL;
        glm::vec3 center{0.0f}, size{0.0f};
        Oriented box{};
        Bounds bounds{};
        // What the axes and half-sizes were made from: a box that only moved keeps them.
        bool shaped = false;
        glm::mat3 basis{0.0f};
        glm::vec3 shapedSize{0.0f};
    };
    const Cache& Cached() const;
    mutable Cache _cache;
};

}  // namespace platform
