/*
 * Fills in a spawned chat bubble: the follower gets the transform to track and the image gets the
 * icon.
 */
#include "ui/hud/CharacterChatBubbleUIElement.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "ui/hud/WorldToScreenUIPosition.h"

static const bool kRegistered =
    platform::ContentRegistry::RegisterComponent<CharacterChatBubbleUIElement>("CharacterChatBubbleUIElement");

void CharacterChatBubbleUIElement::Describe(platform::Fields<CharacterChatBubbleUIElement>& f) {
    f.Field("worldToScreenUIPosition", &CharacterChatBubbleUIElement::worldToScreenUIPosition);
    f.Field("itemIconImage", &CharacterChatBubbleUIElement::itemIconImage);
}

// Each reference is checked by itself, so a template lacking one part still gets the other; a null
// target or icon is passed on.
void CharacterChatBubbleUIElement::Init(platform::Transform* target, platform::Sprite* icon) {
    if (worldToScreenUIPosition) worldToScreenUIPosition->target = target;
    if (itemIconImage) itemIconImage->sprite = icon;
}
