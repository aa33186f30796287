#include "platform/nav/NavGeometry.h"

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace platform {

NavGeometry NavGeometry::Collect(const Engine& engine) {
    NavGeometry geometry;
    for (Node* root : engine.RootObjects())
        for (BoxCollider* box : root->FindAllInTree<BoxCollider>())
            if (box->IsShownAndEnabled()) geometry.Add(*box);
    return geometry;
}

void NavGeometry::Add(const BoxCollider& collider) {
    if (collider.navRole == BoxCollider::None) return;
    // Through the full matrix rather than an oriented box, so a sheared parent still places
    // the corners where they are drawn.
    const glm::mat4 toWorld = collider.transform().LocalToWorld();
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corners[i] = glm::vec3(toWorld * glm::vec4(collider.center + sign * collider.size, 1.0f));
    }
    Box box{corners, {corners[0], glm::vec3(0.0f)}};
    for (const glm::vec3& c : corners) box.bounds.Encapsulate(c);
    (collider.navRole == BoxCollider::WalkableFloor ? _floors : _obstacles).push_back(box);
}

}  // namespace platform
