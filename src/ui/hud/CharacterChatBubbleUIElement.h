#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {
class Image;
struct Sprite;
}  // namespace platform
class WorldToScreenUIPosition;

// The bubble over a customer with the icon of the room it has chosen.
class CharacterChatBubbleUIElement : public platform::Component {
public:
    platform::Ref<WorldToScreenUIPosition> worldToScreenUIPosition;
    platform::Ref<platform::Image> itemIconImage;

    void Init(platform::Transform* target, platform::Sprite* icon);

    static void Describe(platform::Fields<CharacterChatBubbleUIElement>& f);
};
