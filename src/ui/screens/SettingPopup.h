#pragma once
#include <string>
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class Image;
struct Sprite;
class View;
}  // namespace platform

// The settings popup (GamePlay/Settings): music, sound, vibration, notifications and the
// energy saver, each stored at once, and a support mail draft. It also applies the stored
// switches at start, so the mixer levels are right before the player opens it.
class SettingPopup : public platform::Component {
public:
    // The live popup; the newest one wins.
    static SettingPopup* Instance;

    platform::Ref<platform::View> popup;
    std::vector<platform::Ref<platform::Button>> closeButton;
    platform::Ref<platform::Button> energySaverButton;
    platform::Ref<platform::Node> energySaverCheckIcon;
    platform::Ref<platform::Button> musicButton;
    platform::Ref<platform::Image> musicImage;
    platform::Sprite* musicOnSprite = nullptr;
    platform::Sprite* musicOffSprite = nullptr;
    platform::Ref<platform::Button> soundButton;
    platform::Ref<platform::Image> soundImage;
    platform::Sprite* soundOnSprite = nullptr;
    platform::Sprite* soundOffSprite = nullptr;
    platform::Ref<platform::Button> vibrationButton;
    platform::Ref<platform::Image> vibrationImage;
    platform::Sprite* vibrationOnSprite = nullptr;
    platform::Sprite* vibrationOffSprite = nullptr;
    platform::Ref<platform::Button> notificationButton;
    platform::Ref<platform::Image> notificationImage;
    platform::Sprite* notificationOnSprite = nullptr;
    platform::Sprite* notificationOffSprite = nullptr;
    platform::Ref<platform::Button> contactButton;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    void Show();
    void Hide();

    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();
    void VibrationOn();
    void VibrationOff();
    void NotificationOn();
    void NotificationOff();

    void OnEnergySaverButtonClicked();
    void UpdateEnergySaverButtonVisual();
    void OnContactButtonClicked();
    // The mail body: the application's and the device's details, one per line.
    static std::string GetDeviceAndAppInfo();
    // The whole "mailto:" link the contact button opens.
    static std::string SupportMailLink();

    void OnShow();
    void OnHide();

    static void Describe(platform::Fields<SettingPopup>& f);
    static void ResetStatics();

private:
    void FadeMusic(float target);

    platform::Tween _musicTween;
    int _vibrationListener = 0;
    int _notificationListener = 0;
};
