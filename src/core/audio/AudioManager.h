#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"

// The game's sound: background music after every location load, one-shot clips, and the two
// mixer levels in decibels. Clips, groups and the fade time come from GameConfig; the mixer is
// AudioMixer::Current(), the one whose groups GameConfig names.
class AudioManager {
public:
    // "sfxVol" of the effects group's mixer; 0 when it is not exposed. The game does not call it yet.
    static float SfxVolume();
    static void SetSfxVolume(float value);
    // "musicVol" of the music group's mixer; 0 when it is not exposed.
    static float MusicVolume();
    static void SetMusicVolume(float value);

    // Plays a clip once on the effects group from a new object at the scene's root; with
    // autoDestroy the object goes 1.1 times the clip's length later, in game time.
    static platform::AudioSource* PlayClip(platform::AudioClip* clip, bool autoDestroy = true);

    // Restarts the background music at the end of a location load.
    static void Init();

    static platform::Ref<platform::AudioSource> _backGroundMusic;

    static void ResetStatics();
};
