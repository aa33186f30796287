#pragma once
#include <glm/vec4.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"

// How the desktop front-end's scene view draws the box collider of this object: a solid box
// in gizmoColor while showGizmo is set. Nothing in the running game reads it.
class BoxColliderGizmo : public platform::Component {
public:
    glm::vec4 gizmoColor{1.0f, 1.0f, 0.0f, 0.3f};  // translucent yellow
    bool showGizmo = true;

    static void Describe(platform::Fields<BoxColliderGizmo>& f);
};
