/*
 * Turns a tap on a world object into its onClick event, testing the switch and the screen elements
 * under the pointer at the moment of the click, not of the press.
 */
#include "gameplay/input/ColliderButton.h"

#include "platform/content/ContentRegistry.h"
#include "platform/ui/UiInput.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<ColliderButton>("ColliderButton");

void ColliderButton::OnMouseClick() {
    if (!interactable || IsMouseOverUI()) return;
    onClick.Invoke();
}

bool ColliderButton::IsMouseOverUI() { return platform::UiInput::IsPointerOverUI(); }

void ColliderButton::Describe(platform::Fields<ColliderButton>& f) {
    f.Field("interactable", &ColliderButton::interactable);
    f.Field("exclusive", &ColliderButton::exclusive);
}
