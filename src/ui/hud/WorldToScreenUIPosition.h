#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {
class Camera;
class UIRect;
}

// Keeps a screen element over a point of the world: the point is projected with the camera
// late in every frame, after everything has moved, and the element is placed on it.
class WorldToScreenUIPosition : public platform::Component {
public:
    platform::Ref<platform::Transform> target;
    bool activeLocalClamp = true;
    bool alwaysFollow = true;
    glm::vec2 localClamp{0.0f, 0.0f};  // lowest and highest local x
    glm::vec2 offset{0.0f, 0.0f};      // world units, scaled by the target's own scale

    void OnFirstFrame() override;
    void OnLateUpdate() override;

    static void Describe(platform::Fields<WorldToScreenUIPosition>& f);

private:
    platform::Ref<platform::UIRect> _rectTransform;
    platform::Ref<platform::Camera> _camera;
    glm::vec3 targetPosition{0.0f};
    glm::vec3 dummyVector{0.0f};

    // Everything the placement depends on, as of the last frame that placed the element: most
    // anchors and the camera stand still for many frames.
    struct Inputs {
        const void* target = nullptr;
        const void* camera = nullptr;
        std::uint64_t targetVersion = 0, cameraVersion = 0, parentVersion = 0, rectVersion = 0;
        glm::vec2 offset{0.0f}, localClamp{0.0f};
        bool activeLocalClamp = false, orthographic = false;
        float fieldOfView = 0.0f, orthographicSize = 0.0f;
        int screenWidth = 0, screenHeight = 0;
        bool operator==(const Inputs&) const = default;
    };
    Inputs _placed;
};
