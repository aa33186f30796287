#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace platform {
class Image;
}
class WorldToScreenUIPosition;

// The dial over an assistant that fills up while it talks to or treats a customer.
class CircleTimerUIElement : public platform::Component {
public:
    platform::Ref<WorldToScreenUIPosition> worldToScreenUIPosition;
    platform::Ref<platform::Image> circleImage;  // radial fill, 0 to 1
    platform::Tween _fillTween;

    void Init(platform::Transform* target, float duration);

    static void Describe(platform::Fields<CircleTimerUIElement>& f);
};
