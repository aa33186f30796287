#pragma once
#include <array>
#include <limits>
#include <span>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Ray.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RayHit.h"

class ColliderButton;

// World taps: a press records everything under the finger, the release clicks the tap
// targets among those hits, unless the finger moved away far enough to make it a drag. Sits on
// the camera object.
class GetClick : public platform::Component {
public:
    static constexpr int kMaxHits = 20;
    static constexpr float RayLength = std::numeric_limits<float>::infinity();

    // A tap target a ray reaches, and how far along the ray its first collider was met.
    struct Target {
        ColliderButton* button = nullptr;
        float distance = 0.0f;
    };

    void OnCreate() override;
    void OnUpdate() override { TapStep(); }

    void TapStep();
    void ExecuteMouseClick();

    int HitCount() const { return _hitCount; }

    // The targets that hits met by one ray (nearest first) reach, nearest first, each once:
    // every target that is not exclusive, and the nearest exclusive one.
    static std::vector<Target> Resolve(std::span<const platform::RayHit> hits);
    // What a tap at a screen point reaches through a camera, as the release would click it.
    static std::vector<Target> TargetsAt(const platform::Camera& camera, glm::vec2 screenPoint);

private:
    platform::Ref<platform::Camera> _camera;
    std::array<platform::RayHit, kMaxHits> _hits{};
    int _hitCount = 0;
    platform::Ray _ray;
    // What the press hit, held as references: a tapped object may go before the release.
    std::array<platform::Ref<platform::Collider>, kMaxHits> _hitColliders{};
    glm::vec2 _pressPosition{0.0f};
    bool _dragged = false;
};
