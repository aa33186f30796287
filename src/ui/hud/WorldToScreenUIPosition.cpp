/*
 * Projects a world point to the screen and moves a UI element onto it, skipping the work while
 * nothing it depends on has changed. OnFirstFrame looks up the element's rectangle and the main
 * camera; OnLateUpdate compares the current inputs with those stored in _placed, and recomputes
 * and stores them again on a difference. With alwaysFollow off, the component disables itself
 * after one successful placement.
 */
#include "ui/hud/WorldToScreenUIPosition.h"

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/ui/UIRect.h"

static const bool kRegistered =
    platform::ContentRegistry::RegisterComponent<WorldToScreenUIPosition>("WorldToScreenUIPosition");

void WorldToScreenUIPosition::Describe(platform::Fields<WorldToScreenUIPosition>& f) {
    f.Field("target", &WorldToScreenUIPosition::target);
    f.Field("activeLocalClamp", &WorldToScreenUIPosition::activeLocalClamp);
    f.Field("alwaysFollow", &WorldToScreenUIPosition::alwaysFollow);
    f.Field("localClamp", &WorldToScreenUIPosition::localClamp);
    f.Field("offset", &WorldToScreenUIPosition::offset);
}

void WorldToScreenUIPosition::OnFirstFrame() {
    _rectTransform = node().Get<platform::UIRect>();
    _camera = platform::Camera::Main();
}

// Late, so the point is read after everything has moved this frame.
void WorldToScreenUIPosition::OnLateUpdate() {
    // Each look through a Ref checks that its target lives: look once, every frame counts.
    platform::Transform* anchor = target.Get();
    if (!anchor) return;
    // Looked up again when there was no camera at the first frame or the old one is gone. Until a
    // camera and a rectangle exist nothing is placed, and a one-shot element stays enabled and
    // keeps trying.
    if (!_camera) _camera = platform::Camera::Main();
    platform::Camera* camera = _camera.Get();
    platform::UIRect* rectTransform = _rectTransform.Get();
    if (!camera || !rectTransform) return;

    platform::Transform& rect = rectTransform->transform();
    const platform::Transform* parent = rect.Parent();
    const platform::Transform& eye = camera->transform();
    const std::uint64_t moves = anchor->Version() + eye.Version() + rect.Version() + (parent ? parent->Version() : 0);
    const int width = platform::Screen::Width(), height = platform::Screen::Height();
    // The version sum alone is not enough: a new anchor at version 7 in place of an old one at 7
    // gives the same sum, so the objects are compared too. Offset, clamp, lens and screen size are
    // compared as values of their own. Before the first placement the stored target is null, so
    // this cannot match.
    if (moves == _placed.moves && anchor == _placed.target && camera == _placed.camera && parent == _placed.parent &&
        offset == _placed.offset && localClamp == _placed.localClamp && activeLocalClamp == _placed.activeLocalClamp &&
        camera->orthographic == _placed.orthographic && camera->fieldOfView == _placed.fieldOfView &&
        camera->orthographicSize == _placed.orthographicSize && width == _placed.screenWidth &&
        height == _placed.screenHeight) {
        if (!alwaysFollow) SetEnabled(false);
        return;
    }

    const glm::vec3 scale = anchor->LocalScale();
    // An offset of 2 in y on a target scaled by 1.5 lifts the point by 3 world units. The target's
    // rotation does not turn the offset.
    targetPosition = anchor->Position() + glm::vec3(offset.x * scale.x, offset.y * scale.y, 0.0f);
    dummyVector = camera->ScreenPointOf(targetPosition);
    // The overlay's world units are screen pixels; the element is placed once, in its parent's
    // space, and left alone when it is already there.
    dummyVector = parent ? parent->InverseTransformPoint(dummyVector) : dummyVector;
    // Applied in the parent's space and to x alone: with a clamp of (-300, 300), an x of 340
    // becomes 300, while y may leave the screen.
    if (activeLocalClamp) {
        if (dummyVector.x < localClamp.x) dummyVector.x = localClamp.x;
        else if (dummyVector.x > localClamp.y) dummyVector.x = localClamp.y;
    }
    dummyVector.z = 0.0f;
    if (rect.LocalPosition() != dummyVector) rect.SetLocalPosition(dummyVector);
    // The versions are summed afresh because placing the element raises its own version; storing
    // the earlier sum would force another placement next frame.
    _placed = {anchor,
               camera,
               parent,
               anchor->Version() + eye.Version() + rect.Version() + (parent ? parent->Version() : 0),
               offset,
               localClamp,
               camera->fieldOfView,
               camera->orthographicSize,
               width,
               height,
               activeLocalClamp,
               camera->orthographic};

    if (!alwaysFollow) SetEnabled(false);
}
