/*
 * Keeps the stored switches, the audio levels and the popup's icons in step. Each On or Off method
 * saves its state through GameConfig, rewires its button so that the next press calls the opposite
 * method, and sets the matching sprite; music and sound also set a volume. OnFirstFrame runs one
 * method of each pair according to the stored value, so start-up and a press take the same path.
 * The energy saver is a single toggle with a check icon, and the contact button opens a mail
 * draft.
 */
#include "ui/screens/SettingPopup.h"

#include "core/audio/AudioManager.h"
#include "core/config/GameConfig.h"
#include "gameplay/flow/GameManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"
#include "platform/device/Application.h"
#include "platform/device/DeviceInfo.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

SettingPopup* SettingPopup::Instance = nullptr;

// Hands the platform a function that clears Instance, so the static pointer can be reset along
// with the others registered there.
static const bool kStatics = platform::Statics::Register(&SettingPopup::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<SettingPopup>("SettingPopup");

void SettingPopup::Describe(platform::Fields<SettingPopup>& f) {
    f.Field("popup", &SettingPopup::popup);
    f.Field("closeButton", &SettingPopup::closeButton);
    f.Field("energySaverButton", &SettingPopup::energySaverButton);
    f.Field("energySaverCheckIcon", &SettingPopup::energySaverCheckIcon);
    f.Field("musicButton", &SettingPopup::musicButton);
    f.Field("musicImage", &SettingPopup::musicImage);
    f.Field("musicOnSprite", &SettingPopup::musicOnSprite);
    f.Field("musicOffSprite", &SettingPopup::musicOffSprite);
    f.Field("soundButton", &SettingPopup::soundButton);
    f.Field("soundImage", &SettingPopup::soundImage);
    f.Field("soundOnSprite", &SettingPopup::soundOnSprite);
    f.Field("soundOffSprite", &SettingPopup::soundOffSprite);
    f.Field("vibrationButton", &SettingPopup::vibrationButton);
    f.Field("vibrationImage", &SettingPopup::vibrationImage);
    f.Field("vibrationOnSprite", &SettingPopup::vibrationOnSprite);
    f.Field("vibrationOffSprite", &SettingPopup::vibrationOffSprite);
    f.Field("notificationButton", &SettingPopup::notificationButton);
    f.Field("notificationImage", &SettingPopup::notificationImage);
    f.Field("notificationOnSprite", &SettingPopup::notificationOnSprite);
    f.Field("notificationOffSprite", &SettingPopup::notificationOffSprite);
    f.Field("contactButton", &SettingPopup::contactButton);
}

void SettingPopup::ResetStatics() { Instance = nullptr; }

void SettingPopup::OnCreate() { Instance = this; }

void SettingPopup::OnDestroy() {
    // A newer popup may have taken Instance over by now, and an older one that is destroyed late
    // must not clear it.
    if (Instance == this) Instance = nullptr;
    // The fade drives the shared music volume and not a member, so it would have no reason to end
    // with the popup by itself.
    if (_musicTween.IsActive()) _musicTween.Stop();
}

void SettingPopup::OnFirstFrame() {
    // This hide comes before the view's listeners are added below, so events it raises at once do
    // not reach OnHide.
    if (popup) popup->Hide(false);
    for (auto& button : closeButton)
        if (button) button->onClick.Add([this] { Hide(); }, this);
    // These four calls write the stored value back unchanged; what matters is that they set the
    // levels and sprites and give each button its first listener. Without them a press would do
    // nothing.
    GameConfig::Music() ? MusicOn() : MusicOff();
    GameConfig::Sound() ? SoundOn() : SoundOff();
    GameConfig::Vibration() ? VibrationOn() : VibrationOff();
    GameConfig::Notifications() ? NotificationOn() : NotificationOff();
    if (energySaverButton) energySaverButton->onClick.Add([this] { OnEnergySaverButtonClicked(); }, this);
    UpdateEnergySaverButtonVisual();
    if (contactButton) contactButton->onClick.Add([this] { OnContactButtonClicked(); }, this);
    if (popup) {
        popup->onShowStarted.Add([this] { OnShow(); }, this);
        popup->onHidden.Add([this] { OnHide(); }, this);
    }
}

void SettingPopup::Show() {
    if (popup) popup->Show(true);
}

void SettingPopup::Hide() {
    if (popup) popup->Hide(true);
}

// The view is listed when it starts to show but taken off only once it is fully hidden, so it
// still counts as active while it closes.
void SettingPopup::OnShow() {
    if (popup) GameManager::ActiveViews.emplace_back(popup.Get());
}

void SettingPopup::OnHide() { GameManager::RemoveActiveView(popup.Get()); }

static void SetSprite(const platform::Ref<platform::Image>& image, platform::Sprite* sprite) {
    if (image) image->sprite = sprite;
}

// Moves the music volume from wherever it is now to the target, 0 for on and -80 for off. Off
// pressed while the level is at -30 on its way up runs from -30 down to -80, with no jump.
void SettingPopup::FadeMusic(float target) {
    // Killed where it stands: the next fade starts from the level the last one reached.
    if (_musicTween.IsActive()) _musicTween.Stop(false);
    const GameConfig* config = GameConfig::Instance();
    // The start value is read from AudioManager and not from a member, so it is the level really
    // in force. Without a config the duration is 0.
    _musicTween = platform::Tweens::To<float>([] { return AudioManager::MusicVolume(); },
                                              [](float v) { AudioManager::SetMusicVolume(v); }, target,
                                              config ? config->audioLerpTime : 0.0f);
}

void SettingPopup::MusicOn() {
    FadeMusic(0.0f);
    GameConfig::SetMusic(true);
    if (musicButton) {
        // The list is emptied first so that one handler remains. If the old one stayed, a single
        // press would run both MusicOn and MusicOff. Clear also drops listeners added from
        // elsewhere.
        musicButton->onClick.Clear();
        musicButton->onClick.Add([this] { MusicOff(); }, this);
    }
    SetSprite(musicImage, musicOnSprite);
}

void SettingPopup::MusicOff() {
    // The same steps as MusicOn with the opposite target, so a change to one of the pair needs its
    // match in the other.
    FadeMusic(-80.0f);
    GameConfig::SetMusic(false);
    if (musicButton) {
        musicButton->onClick.Clear();
        musicButton->onClick.Add([this] { MusicOn(); }, this);
    }
    SetSprite(musicImage, musicOffSprite);
}

void SettingPopup::SoundOn() {
    // Effects have no fade: the volume is set in one step, with the same 0 and -80 as the music.
    AudioManager::SetSfxVolume(0.0f);
    GameConfig::SetSound(true);
    if (soundButton) {
        soundButton->onClick.Clear();
        soundButton->onClick.Add([this] { SoundOff(); }, this);
    }
    SetSprite(soundImage, soundOnSprite);
}

void SettingPopup::SoundOff() {
    AudioManager::SetSfxVolume(-80.0f);
    GameConfig::SetSound(false);
    if (soundButton) {
        soundButton->onClick.Clear();
        soundButton->onClick.Add([this] { SoundOn(); }, this);
    }
    SetSprite(soundImage, soundOffSprite);
}

// Vibration and notifications swap only their own listener; any other stays on the button.
void SettingPopup::VibrationOn() {
    GameConfig::SetVibration(true);
    if (vibrationButton) {
        // The id is 0 until the first Add, and from then on names the handler now on the button.
        // The new id must be kept, or the next swap could not remove that handler and one press
        // would run both.
        vibrationButton->onClick.Remove(_vibrationListener);
        _vibrationListener = vibrationButton->onClick.Add([this] { VibrationOff(); }, this);
    }
    SetSprite(vibrationImage, vibrationOnSprite);
}

void SettingPopup::VibrationOff() {
    GameConfig::SetVibration(false);
    if (vibrationButton) {
        vibrationButton->onClick.Remove(_vibrationListener);
        _vibrationListener = vibrationButton->onClick.Add([this] { VibrationOn(); }, this);
    }
    SetSprite(vibrationImage, vibrationOffSprite);
}

// Only the stored switch, the listener and the sprite change here; the method itself neither asks
// for a permission nor schedules anything.
void SettingPopup::NotificationOn() {
    GameConfig::SetNotifications(true);
    if (notificationButton) {
        notificationButton->onClick.Remove(_notificationListener);
        _notificationListener = notificationButton->onClick.Add([this] { NotificationOff(); }, this);
    }
    SetSprite(notificationImage, notificationOnSprite);
}

void SettingPopup::NotificationOff() {
    GameConfig::SetNotifications(false);
    if (notificationButton) {
        notificationButton->onClick.Remove(_notificationListener);
        _notificationListener = notificationButton->onClick.Add([this] { NotificationOn(); }, this);
    }
    SetSprite(notificationImage, notificationOffSprite);
}

void SettingPopup::OnEnergySaverButtonClicked() {
    // The switch is flipped in the store first, because the icon is redrawn from the stored value
    // and not from a copy.
    GameConfig::SetEnergySaver(!GameConfig::EnergySaver());
    UpdateEnergySaverButtonVisual();
}

void SettingPopup::UpdateEnergySaverButtonVisual() {
    if (energySaverCheckIcon) energySaverCheckIcon->SetShown(GameConfig::EnergySaver());
}

std::string SettingPopup::GetDeviceAndAppInfo() {
    using platform::DeviceInfo;
    // The first literal is wrapped in std::string so that the + signs join text; two bare literals
    // cannot be added. The leading newline leaves the top line of the mail free for the player's
    // own words.
    return std::string("\nApp Info:\n") + "Version: " + DeviceInfo::AppVersion() + "\n" + "Device Details:\n" +
           "Device: " + DeviceInfo::DeviceModel() + "\n" + "OS: " + DeviceInfo::OperatingSystem() + "\n" +
           "Language: " + DeviceInfo::SystemLanguage() + "\n" +
           "Device Type: " + std::string(DeviceInfo::DeviceTypeName(DeviceInfo::Type())) + "\n";
}

// Subject and body are escaped because they sit in a query: a bare "&" in "Help & Support" would
// end the subject after "Help", and the body has line breaks. The address is inserted as it
// stands, and without a config it is empty, which leaves the draft without a recipient.
std::string SettingPopup::SupportMailLink() {
    const GameConfig* config = GameConfig::Instance();
    const std::string address = config ? config->supportEmail : std::string();
    const std::string subject = config ? config->mailSubject : std::string("[Pellmora] Help & Support");
    return "mailto:" + address + "?subject=" + platform::Application::EscapeURL(subject) +
           "&body=" + platform::Application::EscapeURL(GetDeviceAndAppInfo());
}

void SettingPopup::OnContactButtonClicked() { platform::Application::OpenURL(SupportMailLink()); }
