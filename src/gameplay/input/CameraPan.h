#pragma once
#include <glm/glm.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"

// Vertical drags slide the camera along the world's z axis inside the location's range; after
// the finger lifts the camera coasts on and slows down. Sits on the camera object.
class CameraPan : public platform::Component {
public:
    glm::vec3 _previousMousePosition{0.0f};
    glm::vec3 _dummyVector3{0.0f};
    glm::vec3 _velocity{0.0f};
    glm::vec2 panRange{0.0f, 0.0f};  // x lowest z, y highest z; used while no location is loaded

    static float PanSpeed();
    static float Drag();
    // The current location's range when one is loaded, else panRange.
    glm::vec2 GetPanRange() const;

    void OnLateUpdate() override { PanStep(); }
    void PanStep();
    void ApplyDrag();

    static void Describe(platform::Fields<CameraPan>& f);

private:
    // Moves the camera by −s along world forward and keeps it inside the range.
    void MoveAlongZ(float s);
};
