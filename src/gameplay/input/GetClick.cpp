#include "gameplay/input/GetClick.h"

#include "gameplay/input/ColliderButton.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<GetClick>("GetClick");

void GetClick::OnCreate() { _camera = gameObject().GetComponent<platform::Camera>(); }

void GetClick::TapStep() {
    if (platform::Input::PointerPressed(0)) {
        _hitCount = 0;
        if (!_camera) return;
        _ray = _camera->ScreenPointToRay(platform::Input::MousePosition());
        _hitCount = platform::Physics::RaycastAll(_ray, _hits.data(), kMaxHits, RayLength);
        for (int i = 0; i < _hitCount; ++i) _hitColliders[static_cast<std::size_t>(i)] = _hits[static_cast<std::size_t>(i)].collider;
    } else if (platform::Input::PointerReleased(0)) {
        ExecuteMouseClick();
    }
}

// Everything along the ray is clicked, not only the nearest: litter in front of a room must
// not swallow the room's tap.
void GetClick::ExecuteMouseClick() {
    for (int i = 0; i < _hitCount; ++i) {
        platform::Collider* collider = _hitColliders[static_cast<std::size_t>(i)].Get();
        if (!collider) continue;
        if (auto* button = collider->gameObject().GetComponent<ColliderButton>()) button->OnMouseClick();
    }
}

