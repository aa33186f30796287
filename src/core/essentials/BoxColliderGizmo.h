#pragma once
#include <glm/vec4.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"

// Authored colour and switch for showing the box collider of this object as a solid box. The
// game has no view that draws such boxes: nothing reads it, and no scene or template places it.
class BoxColliderGizmo : public platform::Component {
public:
    glm::vec4 gizmoColor{1.0f, 1.0f, 0.0f, 0.3f};  // translucent yellow
    bool showGizmo = true;

    static void Describe(platform::Fields<BoxColliderGizmo>& f);
};
