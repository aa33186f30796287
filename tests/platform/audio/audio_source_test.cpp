/*
 * Drives AudioSource through whole frames of the test engine and reads the outcome from the source
 * itself and from the silent backend. The fixture makes its own mixer current with one group, SFX,
 * and MakeSource routes each source there. The clip length is 0.5, which the tests treat as 20
 * frames, so the frame counts below depend on it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTest.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"

using namespace platform;

namespace {

class AudioSourceTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mixer.groups = {{"SFX", "sfxVol"}};
        AudioMixer::SetCurrent(&mixer);
    }

    AudioSource* MakeSource(AudioClip* c, bool loop = false) {
        auto* source = engine->CreateObject("Speaker")->Add<AudioSource>();
        source->clip = c;
        source->loop = loop;
        source->outputGroup = "SFX";
        return source;
    }

    // This is the shared default backend, not one built per test, and the last test compares its
    // complete source list.
    SilentAudioBackend& backend = SilentAudioBackend::Default();
    AudioMixer mixer;
    AudioClip clip{"chime", "", 0.5f};
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthInUnscaledTime) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        // A scale of 0 freezes scaled time, yet the clip must still end on frame 20.
        engine->SetTimeScale(scale);
        AudioSource* source = MakeSource(&clip);
        source->Play();
        Frames(19);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_NEAR(source->Time(), 19 * kFrame, 1e-4);
        Frames(1);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(source->Time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, ALoopPlaysOnAndPlayStartsOver) {
    AudioSource* source = MakeSource(&clip, true);
    source->Play();
    Frames(30);
    EXPECT_TRUE(source->IsPlaying());
    // 30 frames are one and a half passes of the clip: 0.75 - 0.5 = 0.25.
    EXPECT_NEAR(source->Time(), 0.25, 1e-4);

    source->Play();
    EXPECT_EQ(source->Time(), 0.0f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlaysOnEnableWhenAskedAndStopsWhenDisabled) {
    Node* object = engine->CreateObject("Ambience");
    // Hidden first, so that clip and loop are in place before showing the node enables the source
    // and starts it.
    object->SetShown(false);
    auto* source = object->Add<AudioSource>();
    source->clip = &clip;
    source->loop = true;
    object->SetShown(true);
    EXPECT_TRUE(source->IsPlaying());

    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->playOnCreate = false;
    source->SetEnabled(true);
    EXPECT_FALSE(source->IsPlaying());

    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, IsHeardAtItsVolumeThroughItsGroup) {
    AudioSource* source = MakeSource(&clip, true);
    EXPECT_EQ(source->Level(), AudioMixer::kSilence);  // not started
    source->Play();
    EXPECT_FLOAT_EQ(source->Level(), 0.0f);
    source->volume = 0.5f;
    mixer.SetFloat("sfxVol", 1.0f);
    // Volume becomes decibels and the group level is added: 20 * log10(0.5) is about -6.02, plus 1
    // gives -5.02.
    EXPECT_NEAR(source->Level(), 20.0 * std::log10(0.5) + 1.0, 1e-4);
    mixer.SetFloat("sfxVol", -80.0f);
    EXPECT_EQ(source->Level(), AudioMixer::kSilence);
    // Without a group the -80 no longer counts, leaving the source's own -6.02.
    source->outputGroup.clear();
    EXPECT_NEAR(source->Level(), 20.0 * std::log10(0.5), 1e-4);
    source->volume = 0.0f;
    EXPECT_EQ(source->Level(), AudioMixer::kSilence);
}

TEST_F(AudioSourceTest, TheSilentBackendKeepsSourcesUntilTheyAreDestroyedAndEveryStart) {
    AudioSource* first = MakeSource(&clip);
    AudioSource* second = MakeSource(&clip, true);
    EXPECT_EQ(backend.Sources(), (std::vector<AudioSource*>{first, second}));
    EXPECT_TRUE(backend.Playing().empty());

    first->Play();
    second->Play();
    Frames(10);
    // Restarting a clip halfway through still counts as a start, so chime reaches 3 plays and
    // entry 2 is stamped at frame 10.
    first->Play();
    EXPECT_EQ(backend.PlayCount("chime"), 3);
    ASSERT_EQ(backend.Plays().size(), 3u);
    EXPECT_EQ(backend.Plays()[2].source, first);
    EXPECT_NEAR(backend.Plays()[2].at, 10 * kFrame, 1e-6);

    engine->Destroy(&first->node());
    EXPECT_EQ(backend.Sources().size(), 2u);  // until the end of the frame
    Frames(1);
    EXPECT_EQ(backend.Sources(), (std::vector<AudioSource*>{second}));
    EXPECT_EQ(backend.Playing(), (std::vector<AudioSource*>{second}));
    EXPECT_EQ(backend.SourcesOf("chime").size(), 1u);
}

}  // namespace
