/*
 * Turns the pointer hooks into button events and remembers whether a press or a hover is open.
 * Whether the button can be used is tested when a press or hover begins, while its end depends
 * only on the remembered flag, so a button switched off in mid-press still raises its release.
 */
#include "platform/ui/Button.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/ui/ElementGroup.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<Button>("Button");

void Button::Describe(Fields<Button>& f) { f.Field("interactable", &Button::interactable); }

bool Button::IsInteractable() const {
    return interactable && IsShownAndEnabled() && ElementGroup::InteractableOf(node());
}

// Looks at the object's own components only; one switched-off button is enough, even beside usable
// ones.
bool Button::ShowsDisabled(const Node& object) {
    for (const auto& c : object.Components())
        if (const auto* button = dynamic_cast<const Button*>(c.get());
            button && button->enabled() && !button->interactable)
            return true;
    return false;
}

void Button::OnPointerClick(const PointerEvent& /*e*/) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent& /*e*/) {
    if (!IsInteractable()) return;
    _pressed = true;
    onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEvent& /*e*/) {
    if (!_pressed) return;
    // Cleared before the event is raised, so a listener that disables the button does not raise
    // the release a second time.
    _pressed = false;
    onPointerUp.Invoke();
}

void Button::OnPointerEnter(const PointerEvent& /*e*/) {
    if (!IsInteractable()) return;
    _hovered = true;
    onPointerEnter.Invoke();
}

void Button::OnPointerExit(const PointerEvent& /*e*/) {
    if (!_hovered) return;
    _hovered = false;
    onPointerExit.Invoke();
}

void Button::OnDisable() {
    // A button that goes away under the pointer ends its press and hover.
    OnPointerUp({});
    OnPointerExit({});
}

}  // namespace platform
