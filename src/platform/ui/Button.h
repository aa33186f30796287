#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

// A clickable screen element. The pointer reaches it, and every other component of its
// object, through the pointer hooks; a click raises onClick only while the button is
// interactable and active.
class Button : public Component {
public:
    bool interactable = true;
    Event<> onClick;

    static void Describe(Fields<Button>& f);

    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace platform
