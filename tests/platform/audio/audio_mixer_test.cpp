/*
 * Checks AudioMixer's volume parameters, group levels and choice of current mixer. The first two
 * tests work on the fixture's own mixer, setting a level through its parameter name and reading it
 * back by group name. The last one steps through the sources of AudioMixer::Current() in turn,
 * which needs the mixer and library pointers set and cleared in the order shown.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AudioMixer.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Statics.h"
#include "TempDir.h"

using namespace platform;

namespace {

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last test expects no current mixer when it begins, so it depends on this reset.
        Statics::ResetAll();
        mixer.groups = {{"Master", ""}, {"Music", "musicVol"}, {"SFX", "sfxVol"}};
    }
    void TearDown() override { Statics::ResetAll(); }

    AudioMixer mixer;
};

TEST_F(AudioMixerTest, ExposedParametersStartAtTheAuthoredLevelAndKeepWhatIsSet) {
    float value = 42.0f;
    ASSERT_TRUE(mixer.GetFloat("musicVol", value));
    EXPECT_EQ(value, 0.0f);

    EXPECT_TRUE(mixer.SetFloat("musicVol", -80.0f));
    EXPECT_TRUE(mixer.SetFloat("sfxVol", 1.0f));
    ASSERT_TRUE(mixer.GetFloat("musicVol", value));
    EXPECT_EQ(value, -80.0f);
    EXPECT_EQ(mixer.GroupLevel("Music"), -80.0f);
    EXPECT_EQ(mixer.GroupLevel("SFX"), 1.0f);
}

TEST_F(AudioMixerTest, ParametersThatNoGroupExposesCannotBeReadOrWritten) {
    float value = 42.0f;
    EXPECT_FALSE(mixer.GetFloat("masterVol", value));
    // Master is stored with an empty parameter name, so an empty lookup must not match it; a
    // failed read leaves value at 42.
    EXPECT_FALSE(mixer.GetFloat("", value));
    EXPECT_EQ(value, 42.0f);
    EXPECT_FALSE(mixer.SetFloat("masterVol", -10.0f));
    EXPECT_FALSE(mixer.SetFloat("", -10.0f));
    // A group without a parameter, or one the mixer does not have, passes sound unchanged.
    EXPECT_EQ(mixer.GroupLevel("Master"), 0.0f);
    EXPECT_EQ(mixer.GroupLevel("Voices"), 0.0f);
}

TEST_F(AudioMixerTest, CurrentIsTheOneSetElseTheContentsMixerElseAnEmptyOne) {
    EXPECT_TRUE(AudioMixer::Current().groups.empty());
    float value = 0.0f;
    EXPECT_FALSE(AudioMixer::Current().SetFloat("musicVol", -80.0f));

    pellmora::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "audio");
    std::ofstream(dir.path() / "audio/mixer.json")
        << R"({"type": "AudioMixer", "groups": [{"name": "Music", "volumeParameter": "musicVol"}, {"name": "UI"}]})";
    ContentLibrary library(dir.path());
    ContentLibrary::SetCurrent(&library);
    AudioMixer& authored = AudioMixer::Current();
    // Current() hands out the library's own shared instance, so the level set below through one
    // call is seen by the next.
    EXPECT_EQ(&authored, library.Asset<AudioMixer>(AudioMixer::kAssetId));
    ASSERT_EQ(authored.groups.size(), 2u);
    EXPECT_EQ(authored.groups[1].name, "UI");
    EXPECT_TRUE(authored.groups[1].volumeParameter.empty());
    EXPECT_TRUE(AudioMixer::Current().SetFloat("musicVol", -3.0f));
    ASSERT_TRUE(AudioMixer::Current().GetFloat("musicVol", value));
    EXPECT_EQ(value, -3.0f);

    AudioMixer::SetCurrent(&mixer);
    EXPECT_EQ(&AudioMixer::Current(), &mixer);
    AudioMixer::SetCurrent(nullptr);
    EXPECT_EQ(&AudioMixer::Current(), &authored);
    // The library is a local, so the global pointer is cleared before it goes out of scope.
    ContentLibrary::SetCurrent(nullptr);
}

}  // namespace
