/*
 * Animates a two-state switch and reports its state. Taps through Toggle and calls to SetIsOn both
 * set the flag and then run OnStateChange, which starts the icon, handle and body animations and
 * raises the event. The first frame takes the same path, so the authored state is shown and
 * announced without a tap.
 */
#include "ui/shop/ToggleUIButton.h"

#include "platform/content/ContentRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiTweens.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<ToggleUIButton>("ToggleUIButton");

void ToggleUIButton::Describe(platform::Fields<ToggleUIButton>& f) {
    f.Field("interactable", &ToggleUIButton::interactable);
    // Binds the private flag, so the content can choose the starting state.
    f.Field("isOn", &ToggleUIButton::_isOn);
    f.Field("baseImage", &ToggleUIButton::baseImage);
    f.Field("onColor", &ToggleUIButton::onColor);
    f.Field("offColor", &ToggleUIButton::offColor);
    f.Field("onIcon", &ToggleUIButton::onIcon);
    f.Field("offIcon", &ToggleUIButton::offIcon);
    f.Field("handle", &ToggleUIButton::handle);
    f.Field("button", &ToggleUIButton::button);
}

void ToggleUIButton::SetIsOn(bool value) {
    _isOn = value;
    OnStateChange();
}

void ToggleUIButton::OnFirstFrame() {
    OnStateChange();
    if (button) button->onClick.Add([this] { Toggle(); }, this);
}

void ToggleUIButton::Toggle() {
    if (!interactable) return;
    _isOn = !_isOn;
    OnStateChange();
}

// Each animation first jumps whatever still runs on its target to the end, so a quick second
// tap starts from the finished look of the first.
void ToggleUIButton::OnStateChange() {
    constexpr float kSeconds = 0.25f;
    const auto ease = platform::Ease::OutSine;
    if (onIcon) {
        platform::Tweens::Stop(onIcon.Get(), true);
        // The two icons get opposite targets: when on, this one fades to 1 while the off icon
        // fades to 0.
        platform::UiTweens::Fade(onIcon.Get(), _isOn ? 1.0f : 0.0f, kSeconds).Easing(ease);
    }
    if (offIcon) {
        platform::Tweens::Stop(offIcon.Get(), true);
        platform::UiTweens::Fade(offIcon.Get(), _isOn ? 0.0f : 1.0f, kSeconds).Easing(ease);
    }
    if (handle) {
        platform::Tweens::Stop(handle.Get(), true);
        // The tween's functions run after this method has returned, so they hold their own
        // reference and test it on every step.
        platform::Ref<platform::UIRect> rect = handle;
        // The handle rests at 45 or -45, so a full switch moves it 90 units in a quarter of a
        // second.
        const float x = _isOn ? 45.0f : -45.0f;
        // A hand-built tween; BelongTo ties it to the handle, which is how the Stop above finds it
        // at the next change.
        platform::Tweens::To<float>([rect] { return rect ? rect->AnchoredPosition().x : 0.0f; },
                                    [rect](float v) {
                                        // The tween drives x alone; y is read afresh, so a
                                        // vertical move made meanwhile is kept.
                                        if (rect) rect->SetAnchoredPosition({v, rect->AnchoredPosition().y});
                                    },
                                    x, kSeconds)
            .Easing(ease)
            .BelongTo(handle.Get());
    }
    if (baseImage) {
        platform::Tweens::Stop(baseImage.Get(), true);
        platform::UiTweens::Colour(baseImage.Get(), _isOn ? onColor : offColor, kSeconds).Easing(ease);
    }
    // Raised as soon as the animations start, so listeners do not wait for them to finish.
    onStateChange.Invoke(_isOn);
}
