/*
 * Tests the settings popup by pressing its switches and reading back the stored flags, the sprites
 * and the mixer levels. The popup takes its starting state from GameConfig in its first frame, so
 * a test stores its settings first and calls Build afterwards. Music fades over a second of
 * simulated time, while the sound level jumps. The mixer belongs to the fixture and is made the
 * current one for the length of each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PopupTest.h"
#include "core/audio/AudioManager.h"
#include "core/config/GameConfig.h"
#include "platform/audio/AudioMixer.h"
#include "platform/device/Application.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/Sprite.h"
#include "ui/screens/SettingPopup.h"

namespace {

class SettingPopupTest : public pellmora::test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        mixer.groups = {{"Music", "musicVol"}, {"Sfx", "sfxVol"}};
        platform::AudioMixer::SetCurrent(&mixer);
        // Both levels start at the bottom, so a level of 0 later on can only have been set by the
        // popup.
        mixer.SetFloat("musicVol", -80.0f);
        mixer.SetFloat("sfxVol", -80.0f);
        config.musicAudioMixerGroup = "Music";
        config.sfxMixerGroup = "Sfx";
        // A fade of one second: a wait of 1.1 s sees its end, and one of 0.5 s stops inside it.
        config.audioLerpTime = 1.0f;
        config.supportEmail = "help@pellmora.example";
    }
    void TearDown() override {
        // The mixer is a member of this object, so the global pointer to it has to be cleared
        // before it is destroyed.
        platform::AudioMixer::SetCurrent(nullptr);
        PopupTest::TearDown();
    }

    // The popup with its switches, through its first frame.
    void Build() {
        auto o = Element("Settings", {0, 0}, {1080, 1920});
        popup = o->Add<SettingPopup>();
        platform::Node* root = engine->Adopt(std::move(o), canvas);
        popup->popup = AddView(ViewId::GamePlay::Settings);
        popup->closeButton = {AddButton(*root, "Close")};
        popup->energySaverButton = AddButton(*root, "EnergySaver");
        popup->energySaverCheckIcon = root->AddChild(Element("Check"));
        // Wires one switch. The four share the same two sprites, so comparing an image's sprite
        // pointer with their addresses tells on from off. The image is the one on the button's own
        // node.
        auto wire = [&](const char* name, platform::Ref<platform::Button>& button,
                        platform::Ref<platform::Image>& image, platform::Sprite*& on, platform::Sprite*& off) {
            button = AddButton(*root, name);
            image = button->node().Get<platform::Image>();
            on = &onSprite;
            off = &offSprite;
        };
        wire("Music", popup->musicButton, popup->musicImage, popup->musicOnSprite, popup->musicOffSprite);
        wire("Sound", popup->soundButton, popup->soundImage, popup->soundOnSprite, popup->soundOffSprite);
        wire("Vibration", popup->vibrationButton, popup->vibrationImage, popup->vibrationOnSprite,
             popup->vibrationOffSprite);
        wire("Notification", popup->notificationButton, popup->notificationImage, popup->notificationOnSprite,
             popup->notificationOffSprite);
        popup->contactButton = AddButton(*root, "Contact");
        // The popup reads the stored settings in this frame. That is why Build is not part of
        // SetUp: what a test stores beforehand counts as the player's earlier choice.
        Frames(1);
    }

    static float Level(const char* parameter) {
        float value = 0.0f;
        platform::AudioMixer::Current().GetFloat(parameter, value);
        return value;
    }

    platform::AudioMixer mixer;
    platform::Sprite onSprite;
    platform::Sprite offSprite;
    SettingPopup* popup = nullptr;
};

TEST_F(SettingPopupTest, ANewPlayerStartsWithEverythingOnAndTheMusicFadingIn) {
    Build();
    EXPECT_FALSE(popup->popup->IsVisible());
    EXPECT_FLOAT_EQ(Level("sfxVol"), 0.0f);
    // One frame into the fade the music has hardly left -80, while the sound already stands at 0.
    EXPECT_LT(Level("musicVol"), -40.0f);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(Level("musicVol"), 0.0f);
    for (auto* image : {popup->musicImage.Get(), popup->soundImage.Get(), popup->vibrationImage.Get(),
                        popup->notificationImage.Get()})
        EXPECT_EQ(image->sprite, &onSprite);
    EXPECT_FALSE(popup->energySaverCheckIcon->IsShown());
}

TEST_F(SettingPopupTest, StoredMusicOffFadesOutAndAQuickSecondPressFadesOnFromWhereItStands) {
    GameConfig::SetMusic(false);
    // The level starts at the top although music is stored as off, so reaching -80 proves that the
    // popup faded it down.
    mixer.SetFloat("musicVol", 0.0f);
    Build();
    Seconds(1.1);
    EXPECT_FLOAT_EQ(Level("musicVol"), -80.0f);
    EXPECT_EQ(popup->musicImage->sprite, &offSprite);

    Click(popup->musicButton.Get());  // on
    EXPECT_TRUE(GameConfig::Music());
    Seconds(0.5);
    Click(popup->musicButton.Get());  // off again, half-way up
    EXPECT_FALSE(GameConfig::Music());
    const float stood = Level("musicVol");
    EXPECT_GT(stood, -80.0f);
    EXPECT_LT(stood, 0.0f);
    Frames(1);
    // A fade that started again from the top at 0 would be above the level noted here after its
    // first frame.
    EXPECT_LE(Level("musicVol"), stood) << "the second fade starts where the first was killed";
    Seconds(1.1);
    EXPECT_FLOAT_EQ(Level("musicVol"), -80.0f);
}

TEST_F(SettingPopupTest, EachSwitchFlipsItsStoredFlagOnEveryPress) {
    Build();
    struct Case {
        const char* name;
        platform::Button* button;
        platform::Image* image;
        std::function<bool()> stored;
    };
    const Case cases[] = {
        {"music", popup->musicButton.Get(), popup->musicImage.Get(), [] { return GameConfig::Music(); }},
        {"sound", popup->soundButton.Get(), popup->soundImage.Get(), [] { return GameConfig::Sound(); }},
        {"vibration", popup->vibrationButton.Get(), popup->vibrationImage.Get(),
         [] { return GameConfig::Vibration(); }},
        {"notifications", popup->notificationButton.Get(), popup->notificationImage.Get(),
         [] { return GameConfig::Notifications(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags start on, so the first press turns a switch off. The third press shows that
        // the switch goes on working after a full round.
        for (bool expected : {false, true, false}) {
            Click(c.button);
            EXPECT_EQ(c.stored(), expected);
            EXPECT_EQ(c.image->sprite, expected ? &onSprite : &offSprite);
        }
    }
    // The sound switch was left off by its third press, and its level is down without any wait for
    // a fade.
    EXPECT_FLOAT_EQ(Level("sfxVol"), -80.0f);
}

TEST_F(SettingPopupTest, VibrationAndNotificationSwitchesKeepOtherListenersMusicAndSoundDropThem) {
    Build();
    int others = 0;
    // Added after Build, so these listeners stand behind the popup's own in each button's list.
    for (platform::Button* b : {popup->musicButton.Get(), popup->soundButton.Get(), popup->vibrationButton.Get(),
                                popup->notificationButton.Get()})
        b->onClick.Add([&others] { ++others; });
    for (platform::Button* b : {popup->musicButton.Get(), popup->soundButton.Get(), popup->vibrationButton.Get(),
                                popup->notificationButton.Get()}) {
        Click(b);
        Click(b);
    }
    // Music and sound drop the extra listener at their first switch, before it is reached;
    // vibration and notifications keep it.
    EXPECT_EQ(others, 0 + 0 + 2 + 2);
}

TEST_F(SettingPopupTest, EnergySaverFlipsTheFlagAndTheCheckAndAsksForTheDisplayUpdateEachTime) {
    Build();
    int updates = 0;
    // Counts requests: three presses make three, the one that turns the saver off included.
    GameConfig::UpdateEnergySaver.Add([&updates] { ++updates; });
    for (bool expected : {true, false, true}) {
        Click(popup->energySaverButton.Get());
        EXPECT_EQ(GameConfig::EnergySaver(), expected);
        EXPECT_EQ(popup->energySaverCheckIcon->IsShown(), expected);
    }
    EXPECT_EQ(updates, 3);
}

TEST_F(SettingPopupTest, TheSupportMailEscapesSubjectAndBodyButNotTheAddress) {
    // Set before Build, so the values are in place whenever the popup reads them. The ampersand in
    // the device name has to become %26, or it would end the body as a separator in the link. The
    // ê becomes its two UTF-8 bytes, %C3%AA.
    platform::DeviceInfo::SetOverrides({"1.2.0", "Box & Co", "Linux 6.1", "Português", platform::DeviceType::Desktop});
    Build();
    Click(popup->contactButton.Get());
    ASSERT_EQ(platform::Application::OpenedURLs().size(), 1u);
    EXPECT_EQ(platform::Application::OpenedURLs().front(),
              "mailto:help@pellmora.example?subject=%5BPellmora%5D%20Help%20%26%20Support"
              "&body=%0AApp%20Info%3A%0AVersion%3A%201.2.0%0ADevice%20Details%3A%0ADevice%3A%20Box%20%26%20Co%0A"
              "OS%3A%20Linux%206.1%0ALanguage%3A%20Portugu%C3%AAs%0ADevice%20Type%3A%20Desktop%0A");
}

}  // namespace
