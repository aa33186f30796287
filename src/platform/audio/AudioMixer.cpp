/*
 * Keeps the decibel levels of the mixer's exposed parameters and finds the mixer in use. Groups
 * come from the content, while levels set during play live in a separate map, so a parameter that
 * was never set reads as 0 dB. Reads and writes both pass through Exposing, which refuses names
 * that no group declares.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"

namespace platform {

namespace {
AudioMixer* gCurrent = nullptr;

AudioMixer& Empty() {
    static AudioMixer empty;
    return empty;
}
}  // namespace

static const bool kStatics = Statics::Register(&AudioMixer::ResetStatics);
static const bool kRegistered = ContentRegistry::RegisterAsset<AudioMixer>("AudioMixer");

void AudioMixerGroup::Describe(Fields<AudioMixerGroup>& f) {
    f.Field("name", &AudioMixerGroup::name);
    f.Field("volumeParameter", &AudioMixerGroup::volumeParameter);
}

void AudioMixer::Describe(Fields<AudioMixer>& f) { f.Field("groups", &AudioMixer::groups); }

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const AudioMixerGroup& g : groups)
        if (g.name == name) return &g;
    return nullptr;
}

const AudioMixerGroup* AudioMixer::Exposing(std::string_view parameter) const {
    // Groups that expose nothing have an empty volumeParameter, so an empty name would match the
    // first of them.
    if (parameter.empty()) return nullptr;
    for (const AudioMixerGroup& g : groups)
        if (g.volumeParameter == parameter) return &g;
    return nullptr;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    if (!Exposing(parameter)) return false;
    auto it = _levels.find(parameter);
    value = it == _levels.end() ? 0.0f : it->second;
    return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    if (!Exposing(parameter)) return false;
    _levels.insert_or_assign(std::string(parameter), value);
    return true;
}

float AudioMixer::GroupLevel(std::string_view group) const {
    const AudioMixerGroup* g = FindGroup(group);
    // Stays 0 when the group is unknown or exposes nothing, because GetFloat leaves its output
    // alone when it fails.
    float level = 0.0f;
    if (g) GetFloat(g->volumeParameter, level);
    return level;
}

AudioMixer& AudioMixer::Current() {
    if (gCurrent) return *gCurrent;
    ContentLibrary* library = ContentLibrary::Current();
    // The file is looked for first because a missing mixer is allowed here, while loading a
    // missing asset throws.
    if (library && library->HasFile(std::string(kAssetId) + ".json")) return *library->Asset<AudioMixer>(kAssetId);
    return Empty();
}

void AudioMixer::SetCurrent(AudioMixer* mixer) { gCurrent = mixer; }

void AudioMixer::ResetStatics() {
    gCurrent = nullptr;
    // The fallback is one shared object that callers can modify, so a reset replaces its contents
    // too.
    Empty() = AudioMixer{};
}

}  // namespace platform
