#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class Label;
class View;
}  // namespace platform

// The consent popup (GamePlay/NotificationConsent): asks for the notification permission and
// pays a one-time diamond reward once it is granted.
class NotificationConsent : public platform::Component {
public:
    static constexpr const char* kIsRewardedKey = "IsRewarded";

    platform::Ref<platform::View> view;
    platform::Ref<platform::Button> yesButton;
    platform::Ref<platform::Button> noButton;
    int rewardAmount = 25;
    // The offer, written with the reward it pays.
    platform::Ref<platform::Label> pitchText;

    static bool IsRewarded();
    static void SetIsRewarded(bool value);

    void OnFirstFrame() override;

    void Show();
    void Hide();
    void OnYesButtonClicked();
    void OnNoButtonClicked();

    // The grant poll started by the Yes button.
    const platform::Tween& CheckingTween() const { return _checkingTween; }

    static void Describe(platform::Fields<NotificationConsent>& f);

private:
    void StopCheck();

    platform::Tween _checkingTween;
};
