#include "platform/ui/Button.h"

#include "platform/content/ContentRegistry.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<Button>("Button");

void Button::Describe(Fields<Button>& f) { f.Field("interactable", &Button::interactable); }

void Button::OnPointerClick(const PointerEvent& /*e*/) {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace platform
