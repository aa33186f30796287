#include "gameplay/input/GetClick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "gameplay/input/ColliderButton.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/DragHandler.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<GetClick>("GetClick");

void GetClick::OnCreate() { _camera = node().Get<platform::Camera>(); }

// A press that turns into a drag pans the camera and clicks nothing: rooms cover most of the
// view, so a pan that began on one would otherwise open it.
void GetClick::TapStep() {
    const glm::vec2 pointer = platform::Input::MousePosition();
    if (platform::Input::PointerPressed(0)) {
        _hitCount = 0;
        _pressPosition = pointer;
        _dragged = false;
        if (!_camera) return;
        _ray = _camera->RayThrough(pointer);
        _hitCount = platform::Physics::CastRayAll(_ray, _hits.data(), kMaxHits, RayLength);
        for (int i = 0; i < _hitCount; ++i)
            _hitColliders[static_cast<std::size_t>(i)] = _hits[static_cast<std::size_t>(i)].collider;
        return;
    }
    if (glm::distance(pointer, _pressPosition) >= platform::DragHandler::kDragThreshold) _dragged = true;
    if (platform::Input::PointerReleased(0) && !_dragged) ExecuteMouseClick();
}

// Litter in front of a room must not swallow the room's tap, so every target along the ray is
// clicked; but rooms and bed boxes are exclusive, or one tap would open two rooms.
void GetClick::ExecuteMouseClick() {
    std::vector<platform::RayHit> alive;
    for (int i = 0; i < _hitCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (platform::Collider* collider = _hitColliders[index].Get())
            alive.push_back({collider, {}, _hits[index].distance});
    }
    for (const Target& target : Resolve(alive)) target.button->OnMouseClick();
}

std::vector<GetClick::Target> GetClick::Resolve(std::span<const platform::RayHit> hits) {
    std::vector<Target> out;
    bool exclusiveTaken = false;
    for (const platform::RayHit& hit : hits) {
        ColliderButton* button = hit.collider ? hit.collider->node().FindInParents<ColliderButton>() : nullptr;
        if (!button || (button->exclusive && exclusiveTaken)) continue;
        if (std::any_of(out.begin(), out.end(), [button](const Target& t) { return t.button == button; })) continue;
        exclusiveTaken = exclusiveTaken || button->exclusive;
        out.push_back({button, hit.distance});
    }
    return out;
}

std::vector<GetClick::Target> GetClick::TargetsAt(const platform::Camera& camera, glm::vec2 screenPoint) {
    std::array<platform::RayHit, kMaxHits> hits{};
    const int count = platform::Physics::CastRayAll(camera.RayThrough(screenPoint), hits.data(), kMaxHits, RayLength);
    return Resolve(std::span(hits.data(), static_cast<std::size_t>(count)));
}
