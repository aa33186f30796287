#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

// The tap target of a world object (a room, a bed's unlock box, a gift box, litter, the
// investor). GetClick on the camera calls OnMouseClick for every one of these along the ray
// of a tap; listeners come from the content or from the owning component's code.
class ColliderButton : public platform::Component {
public:
    bool interactable = true;
    platform::Event<> onClick;

    // Raises onClick unless the button is switched off or the finger is on a screen element.
    void OnMouseClick();
    // Whether any screen element lies under the pointer; false while no UI is up at all.
    static bool IsMouseOverUI();

    static void Describe(platform::Fields<ColliderButton>& f);
};
