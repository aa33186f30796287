// The SDL_mixer back-end on SDL's dummy audio device: what is heard, and how loud.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL_mixer.h>

#include "EngineTest.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/desktop/MixerAudioBackend.h"
#include "platform/content/ContentLibrary.h"

namespace pellmora::test {
namespace {

// Plays sources through the SDL_mixer back-end without sound hardware and checks the channel
// volume each one gets. The fixture installs a back-end, a content library and a mixer as the
// current ones, and the tests then start sources, call Update on the back-end and read the volumes
// back. Volumes run from 0 to 128, and -1 means the source has no channel.
class MixerBackendTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SDL reads the driver name when audio is initialised, so this has to come before Open;
        // the 1 replaces a value already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend = platform::MixerAudioBackend::Open();
        ASSERT_NE(backend, nullptr);
        platform::AudioBackend::SetCurrent(backend.get());
        content = std::make_unique<platform::ContentLibrary>(PELLMORA_SOURCE_CONTENT_DIR);
        platform::ContentLibrary::SetCurrent(content.get());
        // Pairs each group with the parameter that sets its level, so "musicVol" acts on sources
        // whose outputGroup is "Music".
        mixer.groups = {{"Music", "musicVol"}, {"SFX", "sfxVol"}};
        platform::AudioMixer::SetCurrent(&mixer);
    }
    void TearDown() override {
        EngineTest::TearDown();  // the sources go before their back-end
        // The current pointer is cleared before the back-end is destroyed, so it never dangles.
        platform::AudioBackend::SetCurrent(nullptr);
        backend.reset();
        platform::ContentLibrary::SetCurrent(nullptr);
    }

    // The source keeps a pointer to the clip, so the clip must outlive it. It stays silent until
    // the test calls Play.
    platform::AudioSource* Source(platform::AudioClip& clip, const std::string& group) {
        auto* source = engine->CreateObject("Audio_" + clip.name)->Add<platform::AudioSource>();
        source->playOnCreate = false;
        source->clip = &clip;
        source->outputGroup = group;
        return source;
    }

    std::unique_ptr<platform::MixerAudioBackend> backend;
    std::unique_ptr<platform::ContentLibrary> content;
    platform::AudioMixer mixer;
    platform::AudioClip music{"background_music", "audio/clips/background_music.wav", 8.0f};
    platform::AudioClip click{"button_click", "audio/clips/button_click.wav", 0.15f};
};

TEST_F(MixerBackendTest, SourcesPlayAtTheirGroupsLevelUntilTheyStopOrGo) {
    platform::AudioSource* song = Source(music, "Music");
    song->Play();
    song->loop = true;  // as the music is set up: looping once started
    platform::AudioSource* effect = Source(click, "SFX");
    effect->Play();
    backend->Update();
    EXPECT_EQ(backend->ChannelVolume(*song), 128);
    EXPECT_EQ(backend->ChannelVolume(*effect), 128);

    // Levels are in decibels: 10^(-6.0206/20) is 0.5, and half of 128 is 64.
    mixer.SetFloat("musicVol", -6.0206f);
    mixer.SetFloat("sfxVol", platform::AudioMixer::kSilence);
    backend->Update();
    EXPECT_EQ(backend->ChannelVolume(*song), 64);
    EXPECT_EQ(backend->ChannelVolume(*effect), 0);

    // The click is over after its length; the looping music is not.
    Seconds(0.5);
    backend->Update();
    EXPECT_EQ(backend->ChannelVolume(*effect), -1);
    EXPECT_EQ(backend->ChannelVolume(*song), 64);

    engine->Destroy(&song->node());
    Frames(1);
    // Channel -1 asks SDL_mixer for the number of channels playing, so 0 also rules out a leftover
    // click.
    EXPECT_EQ(Mix_Playing(-1), 0) << "a source that is gone is silent";
}

TEST_F(MixerBackendTest, AClipWithoutAFileIsNotHeardAndDoesNotStopTheGame) {
    platform::AudioClip missing{"missing", "audio/clips/none.wav", 1.0f};
    platform::AudioSource* source = Source(missing, "SFX");
    source->Play();
    backend->Update();
    EXPECT_TRUE(source->IsPlaying()) << "the game's view of the source is unchanged";
    EXPECT_EQ(backend->ChannelVolume(*source), -1);
}

}  // namespace
}  // namespace pellmora::test
