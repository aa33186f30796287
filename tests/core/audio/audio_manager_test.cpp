/*
 * Runs AudioManager against the silent backend and checks which sources exist, where they are
 * routed and how loud the mixer groups are. Init starts the music and its fade, and PlayClip
 * starts one-shots that remove themselves. Time passes only through Frames, where one frame is
 * 0.025 s, so fades and lifetimes are checked to the frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AudioFixture.h"
#include "core/audio/AudioManager.h"

using platform::AudioSource;

namespace {

class AudioManagerTest : public AudioFixture {};

TEST_F(AudioManagerTest, EachLoadReplacesTheMusicWithOneLoopOnTheMusicGroupFromTheStart) {
    engine->CreateObject("Level")->CreateChild("Room");
    AudioManager::Init();
    AudioSource* first = AudioManager::_backGroundMusic.Get();
    ASSERT_NE(first, nullptr);
    // 80 frames are 2 s, which is past the 1.5 s fade.
    Frames(80);
    EXPECT_TRUE(first->IsPlaying());

    AudioManager::Init();
    EXPECT_FALSE(first->IsPlaying());
    // The old source has stopped already, but it is counted out only after a frame has run. From
    // here on the test no longer touches first.
    Frames(1);
    auto sources = backend.SourcesOf("background_music");
    ASSERT_EQ(sources.size(), 1u);
    AudioSource* second = sources[0];
    EXPECT_EQ(second, AudioManager::_backGroundMusic.Get());
    EXPECT_TRUE(second->loop);
    EXPECT_EQ(second->outputGroup, "Music");
    EXPECT_TRUE(second->IsPlaying());
    // One frame has been played, so the new track began at zero and did not carry on from the 2 s
    // the old one had reached.
    EXPECT_NEAR(second->Time(), kFrame, 1e-4);
    EXPECT_EQ(second->node().Name(), "Audio_background_music");
    EXPECT_EQ(second->node().Parent(), nullptr);
    EXPECT_EQ(backend.PlayCount("background_music"), 2);
}

TEST_F(AudioManagerTest, MusicFadesInFromSilenceToOneDecibelWithTheDefaultEase) {
    // Starting from an audible level shows that Init itself drops the group to -80 before the
    // fade.
    mixer.SetFloat("musicVol", 0.0f);
    AudioManager::Init();
    EXPECT_EQ(AudioManager::MusicVolume(), -80.0f);
    // 30 frames are 0.75 s. Out-quad gives 1 - (1 - 0.5)^2 = 0.75 there, so the level should be
    // near -80 + 60.75 = -19.25.
    Frames(30);  // half of audioLerpTime
    // Out-quad: three quarters of the way at half time.
    EXPECT_NEAR(AudioManager::MusicVolume(), -80.0f + 81.0f * 0.75f, 0.5f);
    // These frames complete the 1.5 s exactly, so the target must be reached on the last of them.
    Frames(30);
    EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Level("musicVol"), 1.0f);
    EXPECT_FLOAT_EQ(AudioManager::_backGroundMusic->Level(), 1.0f);
}

TEST_F(AudioManagerTest, TheStoredFlagsDecideWhichLevelsALoadLifts) {
    // The two flags, then the levels expected once the fade is over.
    struct Case {
        bool sound;
        bool music;
        float sfx;
        float musicLevel;
    };
    const Case cases[] = {
        {true, true, 1.0f, 1.0f},
        {true, false, 1.0f, -80.0f},
        {false, true, -80.0f, 1.0f},
        {false, false, -80.0f, -80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << ", music " << c.music);
        // Both flags are set before Init, in each row, because stored values would otherwise carry
        // over from the row before.
        GameConfig::SetSound(c.sound);
        GameConfig::SetMusic(c.music);
        // Where the settings popup leaves the effects when sound is switched off.
        AudioManager::SetSfxVolume(-80.0f);
        AudioManager::Init();
        Frames(80);
        EXPECT_FLOAT_EQ(AudioManager::SfxVolume(), c.sfx);
        EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), c.musicLevel);
        // Silent or not, the track runs.
        EXPECT_TRUE(AudioManager::_backGroundMusic->IsPlaying());
        EXPECT_FLOAT_EQ(AudioManager::_backGroundMusic->Level(), c.musicLevel);
    }
}

TEST_F(AudioManagerTest, LevelsOfAMixerThatDoesNotExposeThemReadZeroAndIgnoreWrites) {
    platform::AudioMixer bare;
    bare.groups = {{"Music", ""}, {"SFX", ""}};
    // The second pass has no current mixer at all. The cast gives both list elements one type,
    // without which the list could not be deduced.
    for (platform::AudioMixer* m : {&bare, static_cast<platform::AudioMixer*>(nullptr)}) {
        platform::AudioMixer::SetCurrent(m);
        AudioManager::SetSfxVolume(-80.0f);
        AudioManager::SetMusicVolume(-80.0f);
        EXPECT_EQ(AudioManager::SfxVolume(), 0.0f);
        EXPECT_EQ(AudioManager::MusicVolume(), 0.0f);
        AudioManager::Init();
        Frames(80);
        EXPECT_EQ(AudioManager::MusicVolume(), 0.0f);
        EXPECT_TRUE(AudioManager::_backGroundMusic->IsPlaying());
    }
    // A group the mixer does not have belongs to no mixer at all.
    platform::AudioMixer::SetCurrent(&mixer);
    config.sfxMixerGroup = "Voices";
    AudioManager::SetSfxVolume(-80.0f);
    EXPECT_EQ(AudioManager::SfxVolume(), 0.0f);
    // The write for the unknown group must not land on the effects parameter, which still has its
    // initial zero.
    EXPECT_FLOAT_EQ(Level("sfxVol"), 0.0f);
}

TEST_F(AudioManagerTest, AOneShotPlaysOnTheEffectsGroupAndGoesAfterATenthMoreThanItsLength) {
    platform::AudioClip box{"box_open", "", 2.0f};
    AudioSource* source = AudioManager::PlayClip(&box);
    EXPECT_EQ(source->node().Name(), "Audio_box_open");
    EXPECT_EQ(source->node().Parent(), nullptr);
    EXPECT_EQ(source->outputGroup, "SFX");
    EXPECT_FALSE(source->loop);
    EXPECT_TRUE(source->IsPlaying());

    // With false as second argument the source is kept after its clip has ended.
    AudioSource* kept = AudioManager::PlayClip(&box, false);
    // 1.1 x 2 s is 2.2 s, or 88 frames, so after 87 both sources are still there.
    Frames(87);
    EXPECT_EQ(backend.SourcesOf("box_open").size(), 2u);
    Frames(1);  // 2.2 s
    EXPECT_EQ(backend.SourcesOf("box_open"), (std::vector<AudioSource*>{kept}));
    Frames(400);
    EXPECT_EQ(backend.SourcesOf("box_open").size(), 1u);
    EXPECT_FALSE(kept->IsPlaying());

    EXPECT_THROW(AudioManager::PlayClip(nullptr), std::invalid_argument);
}

TEST_F(AudioManagerTest, AOneShotsLifetimeCountsGameTime) {
    platform::AudioClip box{"box_open", "", 2.0f};
    engine->SetTimeScale(0.5f);
    AudioManager::PlayClip(&box);
    // At half speed 175 frames are 2.1875 s of game time, just short of 2.2 s.
    Frames(175);
    EXPECT_EQ(backend.SourcesOf("box_open").size(), 1u);
    Frames(1);  // 2.2 s of game time
    EXPECT_TRUE(backend.SourcesOf("box_open").empty());
}

}  // namespace
