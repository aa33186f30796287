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
}  // namespace platform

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

    // What the element was last placed from. Transform versions only go up, so their sum moves
    // whenever the target, the camera, the element or its parent moved: one number answers
    // "did anything move" for the many anchors that stand still.
    struct Placed {
        const void* target = nullptr;
        const void* camera = nullptr;
        const void* parent = nullptr;
        std::uint64_t moves = ~0ULL;
        glm::vec2 offset{0.0f}, localClamp{0.0f};
        float fieldOfView = 0.0f, orthographicSize = 0.0f;
        int screenWidth = 0, screenHeight = 0;
        bool activeLocalClamp = false, orthographic = false;
    };
    Placed _placed;
};
