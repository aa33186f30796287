#include "core/audio/AudioManager.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/config/GameConfig.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/tween/Tweens.h"

platform::Ref<platform::AudioSource> AudioManager::_backGroundMusic;

static const bool kStatics = platform::Statics::Register(&AudioManager::ResetStatics);

namespace {

constexpr float kOnLevel = 1.0f;  // a location load lifts the levels slightly above authored

GameConfig& Config() {
    GameConfig* config = GameConfig::Instance();
    if (!config) throw std::logic_error("AudioManager needs the GameConfig asset");
    return *config;
}

// The parameter of the mixer that owns the group; a group the mixer does not have has no
// mixer to ask, which reads as 0 dB like a parameter that is not exposed.
float ReadLevel(const std::string& group, std::string_view parameter) {
    platform::AudioMixer& mixer = platform::AudioMixer::Current();
    float value = 0.0f;
    if (mixer.FindGroup(group) && mixer.GetFloat(parameter, value)) return value;
    return 0.0f;
}

void WriteLevel(const std::string& group, std::string_view parameter, float value) {
    platform::AudioMixer& mixer = platform::AudioMixer::Current();
    if (mixer.FindGroup(group)) mixer.SetFloat(parameter, value);
}

}  // namespace

float AudioManager::SfxVolume() { return ReadLevel(Config().sfxMixerGroup, "sfxVol"); }
void AudioManager::SetSfxVolume(float value) { WriteLevel(Config().sfxMixerGroup, "sfxVol", value); }
float AudioManager::MusicVolume() { return ReadLevel(Config().musicAudioMixerGroup, "musicVol"); }
void AudioManager::SetMusicVolume(float value) { WriteLevel(Config().musicAudioMixerGroup, "musicVol", value); }

platform::AudioSource* AudioManager::PlayClip(platform::AudioClip* clip, bool autoDestroy) {
    if (!clip) throw std::invalid_argument("AudioManager::PlayClip needs a clip");
    // At the root, so that destroying the location does not cut the sound short.
    platform::Node* object = platform::Engine::Current().CreateObject("Audio_" + clip->name);
    auto* source = object->Add<platform::AudioSource>();
    source->outputGroup = Config().sfxMixerGroup;
    source->clip = clip;
    source->loop = false;
    source->Play();
    // The call belongs to the source, so it is dropped if the object goes earlier.
    if (autoDestroy) source->Invoke([source] { source->engine().Destroy(&source->node()); }, 1.1f * clip->length);
    return source;
}

void AudioManager::Init() {
    GameConfig& config = Config();
    SetMusicVolume(platform::AudioMixer::kSilence);
    // One background music at a time.
    if (_backGroundMusic) {
        _backGroundMusic->Stop();
        _backGroundMusic->engine().Destroy(&_backGroundMusic->node());
    }
    _backGroundMusic = PlayClip(config.backgroundMusic, false);
    _backGroundMusic->outputGroup = config.musicAudioMixerGroup;
    _backGroundMusic->loop = true;

    if (GameConfig::Sound()) SetSfxVolume(kOnLevel);
    // With music off the track still plays, silently, so that switching music on in the
    // settings only has to fade the level in.
    if (GameConfig::Music())
        platform::Tweens::To<float>([] { return MusicVolume(); }, [](float v) { SetMusicVolume(v); }, kOnLevel,
                                    config.audioLerpTime);
}

void AudioManager::ResetStatics() { _backGroundMusic.Reset(); }
