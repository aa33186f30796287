#pragma once
#include <glm/vec4.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/events/Event.h"

namespace platform {
class Button;
class Image;
class UIRect;
}  // namespace platform

// An on/off switch: a sliding handle, an icon per state and a body colour, animated between
// the two looks; raises onStateChange with the state after every change. No scene or template places it yet.
class ToggleUIButton : public platform::Component {
public:
    bool interactable = true;
    platform::Ref<platform::Image> baseImage;
    glm::vec4 onColor{1.0f};
    glm::vec4 offColor{1.0f};
    platform::Ref<platform::Image> onIcon;
    platform::Ref<platform::Image> offIcon;
    platform::Ref<platform::UIRect> handle;
    platform::Ref<platform::Button> button;
    platform::Event<bool> onStateChange;

    bool IsOn() const { return _isOn; }
    // Applies the state even when it did not change, and whether or not taps are allowed.
    void SetIsOn(bool value);

    void OnFirstFrame() override;
    void Toggle();
    void OnStateChange();

    static void Describe(platform::Fields<ToggleUIButton>& f);

private:
    bool _isOn = false;
};
