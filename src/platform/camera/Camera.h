#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/math/Ray.h"

namespace platform {

// A view into the world from its object's place, looking along the transform's forward (+z)
// with its up as the screen's up; the object's scale is ignored. Screen points are pixels of
// the whole screen (Screen), origin at the bottom left; their z is the distance in front of
// the camera along its forward.
class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the height of the view, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool isMain = false;

    // The camera marked main that became enabled first among those enabled in the current
    // engine's world; null when there is none.
    static Camera* Main();

    float Aspect() const;
    glm::vec3 ScreenPointOf(glm::vec3 world) const;
    glm::vec3 WorldPointAt(glm::vec3 screen) const;
    // From the near plane through the screen point, with a unit direction.
    Ray RayThrough(glm::vec2 screen) const;
    Ray RayThrough(glm::vec3 screen) const { return RayThrough(glm::vec2(screen)); }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Fields<Camera>& f);
    static void ResetStatics();

private:
    // Half the width and height of the view at distance `depth` (any depth when orthographic).
    glm::vec2 HalfView(float depth) const;

    // Screen elements over the world project a point each every frame: the camera's placement
    // and lens are kept until its transform or field of view changes.
    struct View {
        std::uint64_t version = ~0ULL;
        float fieldOfView = 0.0f;
        glm::vec3 position{0.0f};
        glm::quat toLocal{1.0f, 0.0f, 0.0f, 0.0f};
        float tanHalfFov = 0.0f;
    };
    const View& CachedView() const;
    mutable View _view;

    static inline std::vector<Camera*> _enabled;
};

}  // namespace platform
