/*
 * Prepares a mixer, two clips and a GameConfig before each test and installs the mixer and the
 * config as the current ones, so audio code finds them through its static accessors.
 */
#pragma once
#include "EngineTest.h"
#include "core/config/GameConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"

// A settings asset with the game's two mixer groups on a mixer that exposes both levels.
class AudioFixture : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each entry pairs a group name with the parameter that exposes its level.
        mixer.groups = {{"Music", "musicVol"}, {"SFX", "sfxVol"}};
        platform::AudioMixer::SetCurrent(&mixer);
        config.musicAudioMixerGroup = "Music";
        config.sfxMixerGroup = "SFX";
        config.audioLerpTime = 1.5f;
        config.backgroundMusic = &music;
        config.buttonNormalClick = &click;
        config.buttonClickHaptic = "LightImpact";
        GameConfig::SetInstance(&config);
    }

    // Reads the mixer directly, bypassing AudioManager, and fails the test if the parameter is not
    // exposed.
    float Level(const char* parameter) const {
        float value = 0.0f;
        EXPECT_TRUE(mixer.GetFloat(parameter, value));
        return value;
    }

    platform::SilentAudioBackend& backend = platform::SilentAudioBackend::Default();
    platform::AudioMixer mixer;
    platform::AudioClip music{"background_music", "", 96.0f};
    platform::AudioClip click{"button_click", "", 0.15f};
    GameConfig config;
};
