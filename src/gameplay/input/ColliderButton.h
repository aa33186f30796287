#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

// The tap target of a world object (a room, a bed's unlock box, a gift box, litter, the
// investor). GetClick on the camera calls OnMouseClick for the targets along the ray of a tap;
// every collider on the target's object or below it (down to the next target) is part of its
// tap area, so an object drawn from several parts takes taps on each of them. Listeners come
// from the content or from the owning component's code.
class ColliderButton : public platform::Component {
public:
    bool interactable = true;
    // Exclusive targets (rooms, bed boxes) take a tap one at a time: of those a ray meets, only
    // the nearest is clicked, so the room or box drawn in front wins. The others (litter, the
    // investor, gift boxes) are clicked whenever the ray meets them.
    bool exclusive = false;
    platform::Event<> onClick;

    // Raises onClick unless the button is switched off or the finger is on a screen element.
    void OnMouseClick();
    // Whether any screen element lies under the pointer; false while no UI is up at all.
    static bool IsMouseOverUI();

    static void Describe(platform::Fields<ColliderButton>& f);
};
