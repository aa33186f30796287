#pragma once

namespace platform {

class AudioSource;

// Where the sound of the sources goes. A source tells its back-end when it enters the world,
// when it starts a clip and when it is gone; everything else (whether it still plays, how far
// into the clip it is, at what level it is heard) the back-end reads from the source.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void Added(AudioSource& source) = 0;
    virtual void Played(AudioSource& source) = 0;
    virtual void Removed(AudioSource& source) = 0;

    // The back-end set with SetCurrent, else the silent one of the headless engine
    // (SilentAudioBackend::Default()).
    static AudioBackend& Current();
    // Not owned; nullptr goes back to the silent one.
    static void SetCurrent(AudioBackend* backend);
    static void ResetStatics();
};

}  // namespace platform
