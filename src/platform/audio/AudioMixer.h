#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/FieldsFwd.h"

namespace platform {

// One channel strip of a mixer. Sources name the group they are routed to; a group with a
// volume parameter exposes its level under that name.
struct AudioMixerGroup {
    std::string name;
    std::string volumeParameter;  // empty: the level is not exposed and stays at 0 dB

    static void Describe(Fields<AudioMixerGroup>& f);
};

// The mixer the sources play through, authored as an asset:
//   {"type": "AudioMixer", "groups": [{"name": "Music", "volumeParameter": "musicVol"}, ...]}
// Levels are decibels: 0 is the level as authored, kSilence is silence. Every exposed parameter
// starts at 0 dB when the mixer is loaded.
class AudioMixer {
public:
    static constexpr float kSilence = -80.0f;
    // Where Current() looks for the game's mixer among the content.
    static constexpr const char* kAssetId = "audio/mixer";

    std::vector<AudioMixerGroup> groups;

    static void Describe(Fields<AudioMixer>& f);

    const AudioMixerGroup* FindGroup(std::string_view name) const;
    // False, leaving `value` alone, when no group exposes the parameter.
    bool GetFloat(std::string_view parameter, float& value) const;
    // False, changing nothing, when no group exposes the parameter.
    bool SetFloat(std::string_view parameter, float value);
    // What a group adds to the sound routed through it: its exposed level, 0 dB when it has
    // none or when there is no such group (the sound goes straight to the output).
    float GroupLevel(std::string_view group) const;

    // The mixer of the game: the one set with SetCurrent, else the content's kAssetId asset when
    // the current content library has one, else an empty mixer that exposes nothing.
    static AudioMixer& Current();
    // Not owned; nullptr goes back to the look-up above.
    static void SetCurrent(AudioMixer* mixer);
    static void ResetStatics();

private:
    const AudioMixerGroup* Exposing(std::string_view parameter) const;

    std::map<std::string, float, std::less<>> _levels;  // only parameters set since loading
};

}  // namespace platform
