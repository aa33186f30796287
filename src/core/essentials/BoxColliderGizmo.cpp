/*
 * Makes the component known to the content registry at start-up and ties its two authored fields
 * to names.
 */
#include "core/essentials/BoxColliderGizmo.h"

#include "platform/content/ContentRegistry.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<BoxColliderGizmo>("BoxColliderGizmo");

void BoxColliderGizmo::Describe(platform::Fields<BoxColliderGizmo>& f) {
    f.Field("gizmoColor", &BoxColliderGizmo::gizmoColor);
    f.Field("showGizmo", &BoxColliderGizmo::showGizmo);
}
