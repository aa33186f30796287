#pragma once
#include <array>
#include <limits>

#include "platform/camera/Camera.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Ray.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

// World taps: a press records everything under the finger, the release clicks every
// ColliderButton among those hits. Sits on the camera object.
class GetClick : public platform::Component {
public:
    static constexpr int kMaxHits = 20;
    static constexpr float RayLength = std::numeric_limits<float>::infinity();

    void OnCreate() override;
    void OnUpdate() override { TapStep(); }

    void TapStep();
    void ExecuteMouseClick();

    int HitCount() const { return _hitCount; }

private:
    platform::Ref<platform::Camera> _camera;
    std::array<platform::RaycastHit, kMaxHits> _hits{};
    int _hitCount = 0;
    platform::Ray _ray;
    // What the press hit, held as references: a tapped object may go before the release.
    std::array<platform::Ref<platform::Collider>, kMaxHits> _hitColliders{};
};
