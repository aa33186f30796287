/*
 * Converts between world points, screen pixels and rays, and keeps the list of enabled cameras
 * from which Main picks. Both directions go through camera space and normalised coordinates from
 * -1 to 1, with HalfView giving the scale at a depth, so WorldPointAt undoes ScreenPointOf. The
 * size of the screen is read on each call and is not part of the cached view.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/core/Transform.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<Camera>("Camera");
static const bool kStatics = Statics::Register(&Camera::ResetStatics);

void Camera::Describe(Fields<Camera>& f) {
    f.Field("orthographic", &Camera::orthographic);
    f.Field("fieldOfView", &Camera::fieldOfView);
    f.Field("orthographicSize", &Camera::orthographicSize);
    f.Field("nearClipPlane", &Camera::nearClipPlane);
    f.Field("farClipPlane", &Camera::farClipPlane);
    f.Field("isMain", &Camera::isMain);
}

void Camera::ResetStatics() { _enabled.clear(); }

void Camera::OnEnable() { _enabled.push_back(this); }

void Camera::OnDisable() { std::erase(_enabled, this); }

Camera* Camera::Main() {
    const Engine* current = Engine::CurrentOrNull();
    // The list spans every engine in the process, so cameras of other engines are passed over;
    // list order is enabling order.
    for (Camera* c : _enabled)
        if (c->isMain && c->node().GetEngine() == current && c->IsShownAndEnabled()) return c;
    return nullptr;
}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

const Camera::View& Camera::CachedView() const {
    const Transform& t = transform();
    // Only the transform and the field of view are compared, because nothing else goes into the
    // cached values.
    if (_view.version == t.Version() && _view.fieldOfView == fieldOfView) return _view;
    _view.version = t.Version();
    _view.fieldOfView = fieldOfView;
    _view.position = t.Position();
    _view.toLocal = glm::inverse(t.Rotation());
    _view.tanHalfFov = std::tan(glm::radians(fieldOfView) * 0.5f);
    return _view;
}

glm::vec2 Camera::HalfView(float depth) const {
    // At 60 degrees and depth 10 the half height is 10 * tan(30°), about 5.77; on a 1080 by 1920
    // screen the half width is then about 3.25.
    const float halfHeight = orthographic ? orthographicSize : depth * CachedView().tanHalfFov;
    return {halfHeight * Aspect(), halfHeight};
}

glm::vec3 Camera::ScreenPointOf(glm::vec3 world) const {
    const View& view = CachedView();
    const glm::vec3 local = view.toLocal * (world - view.position);
    const glm::vec2 ndc = glm::vec2(local) / HalfView(local.z);
    const glm::vec2 size(Screen::Width(), Screen::Height());
    // Maps -1..1 to pixels: the centre, 0, becomes (540, 960) on a 1080 by 1920 screen.
    return {(ndc * 0.5f + 0.5f) * size, local.z};
}

glm::vec3 Camera::WorldPointAt(glm::vec3 screen) const {
    const glm::vec2 size(Screen::Width(), Screen::Height());
    const glm::vec2 ndc = glm::vec2(screen) / size * 2.0f - 1.0f;
    const glm::vec3 local(ndc * HalfView(screen.z), screen.z);
    return transform().Position() + transform().Rotation() * local;
}

Ray Camera::RayThrough(glm::vec2 screen) const {
    const glm::vec3 origin = WorldPointAt({screen, nearClipPlane});
    // Orthographic rays are parallel, while perspective rays spread out from the camera's
    // position.
    const glm::vec3 direction = orthographic ? transform().Forward() : glm::normalize(origin - transform().Position());
    return {origin, direction};
}

}  // namespace platform
