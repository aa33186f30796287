#pragma once
#include <memory>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace platform {

struct AudioClip;

// The desktop's sound, through SDL2_mixer: each playing source has a channel of its own, a
// looping source loops its clip there, and every frame the channel's volume follows the
// source's level (its volume through the mixer group's decibels). Clip files are read once,
// on their first play. Must outlive every source that plays through it.
class MixerAudioBackend final : public AudioBackend {
public:
    // Opens the audio device; null (after one log line) when there is none, so that the
    // caller keeps the silent back-end.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    void Added(AudioSource& source) override;
    void Played(AudioSource& source) override;
    void Removed(AudioSource& source) override;

    // Brings the channels in line with their sources; once a frame.
    void Update();
    // The volume (0..128) of the channel a source is heard on; -1 when it is not heard.
    int ChannelVolume(const AudioSource& source) const;

    // The linear volume (0..1) heard at a level in decibels; kSilence and below is 0.
    static float LinearVolume(float decibels);

private:
    MixerAudioBackend() = default;
    Mix_Chunk* Chunk(const AudioClip& clip);

    std::unordered_map<AudioSource*, int> _channels;
    std::unordered_map<const AudioClip*, Mix_Chunk*> _chunks;
};

}  // namespace platform
