/*
 * Clicks buttons that carry a ButtonClickSound and checks the clip and the haptic that follow. The
 * component takes both from GameConfig and obeys the stored sound and vibration flags
 * independently. Results are read from the silent backend and from the static record in Haptics.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "core/audio/ButtonClickSound.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"

using platform::Haptics;
using platform::HapticType;

namespace {

class ButtonClickSoundTest : public AudioFixture {
protected:
    platform::Button* MakeButton() {
        platform::Node* object = engine->CreateObject("Close");
        auto* button = object->Add<platform::Button>();
        object->Add<ButtonClickSound>();
        return button;
    }

    // Calls the button's handler directly, so no frame passes and the effects must have happened
    // by the time it returns.
    void Click(platform::Button* button) { button->OnPointerClick(platform::PointerEvent{}); }
};

TEST_F(ButtonClickSoundTest, AClickSoundsAndVibratesAsTheStoredFlagsAllow) {
    struct Case {
        bool sound;
        bool vibration;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << ", vibration " << c.vibration);
        // The backend and the haptics record outlive a row, so counts would add up if they were
        // not cleared. Buttons of earlier rows still exist but are not clicked again.
        backend.Clear();
        Haptics::ResetStatics();
        GameConfig::SetSound(c.sound);
        GameConfig::SetVibration(c.vibration);
        platform::Button* button = MakeButton();
        Click(button);
        EXPECT_EQ(backend.PlayCount("button_click"), c.sound ? 1 : 0);
        if (c.sound) {
            ASSERT_EQ(backend.SourcesOf("button_click").size(), 1u);
            EXPECT_EQ(backend.SourcesOf("button_click")[0]->outputGroup, "SFX");
        }
        EXPECT_EQ(Haptics::Played(),
                  c.vibration ? std::vector<HapticType>{HapticType::LightImpact} : std::vector<HapticType>{});
    }
}

TEST_F(ButtonClickSoundTest, TheClickClipRemovesItself) {
    Click(MakeButton());
    Frames(7);  // 1.1 x 0.15 s is 6.6 frames
    EXPECT_TRUE(backend.SourcesOf("button_click").empty());
}

TEST_F(ButtonClickSoundTest, StaysQuietForAButtonThatCannotBeClickedOrOnceItIsGone) {
    platform::Button* locked = MakeButton();
    locked->interactable = false;
    Click(locked);

    platform::Button* button = MakeButton();
    // Only the component goes. The button stays clickable, so a listener left behind on it would
    // be heard below.
    engine->Destroy(button->node().Get<ButtonClickSound>());
    Frames(1);
    Click(button);
    EXPECT_EQ(backend.PlayCount("button_click"), 0);
    EXPECT_TRUE(Haptics::Played().empty());

    // Without a button on its object the component has nothing to listen to.
    engine->CreateObject("Label")->Add<ButtonClickSound>();
    Frames(1);
    EXPECT_EQ(backend.PlayCount("button_click"), 0);
}

TEST_F(ButtonClickSoundTest, AnUnknownHapticPresetIsReportedAndNotPlayed) {
    platform::LogCapture log;
    // GameConfig was given a pointer to config, so a change made after SetUp still counts. A bad
    // preset costs the vibration only; the sound plays regardless.
    config.buttonClickHaptic = "Rumble";
    Click(MakeButton());
    EXPECT_TRUE(Haptics::Played().empty());
    EXPECT_EQ(log.CountContaining("Unknown haptic preset \"Rumble\"", platform::LogLevel::Warning), 1);
    EXPECT_EQ(backend.PlayCount("button_click"), 1);
}

}  // namespace
