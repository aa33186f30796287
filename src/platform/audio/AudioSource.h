#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"

namespace platform {

class AudioBackend;

// Plays one clip through a group of the current mixer. Sound keeps its own pace, so a clip
// runs in unscaled time: a non-looping clip stops by itself once its length of unscaled
// seconds has passed, whatever the game's time scale.
class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    std::string outputGroup;  // a group of AudioMixer::Current(); empty: straight to the output
    bool loop = false;
    float volume = 1.0f;       // linear, 0 to 1
    bool playOnCreate = true;  // starts the clip whenever the source is enabled

    static void Describe(Fields<AudioSource>& f);

    ~AudioSource() override;

    // Starts the clip from its beginning, also when it was already playing. Without a clip
    // nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip; 0 when not playing.
    float Time() const;
    // Decibels at which it is heard now: its volume through its group's level, never below
    // AudioMixer::kSilence, and kSilence when it does not play.
    float Level() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    double Elapsed() const;

    bool _playing = false;
    double _startedAt = 0.0;  // unscaled time
    AudioBackend* _backend = nullptr;
};

}  // namespace platform
