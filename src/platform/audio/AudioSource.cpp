/*
 * Tracks the playback of a clip by arithmetic on the unscaled clock instead of by counting frames.
 * Play stores the start time and tells the back-end; IsPlaying, Time and Level are then worked out
 * on demand from that time. Stop only clears a flag, and the back-end learns of it by asking the
 * source.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<AudioSource>("AudioSource");

void AudioSource::Describe(Fields<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("outputGroup", &AudioSource::outputGroup);
    f.Field("loop", &AudioSource::loop);
    f.Field("volume", &AudioSource::volume);
    f.Field("playOnCreate", &AudioSource::playOnCreate);
}

// Reports to the back-end stored in OnCreate, which may no longer be the current one; a source
// that was never created has none.
AudioSource::~AudioSource() {
    if (_backend) _backend->Removed(*this);
}

void AudioSource::OnCreate() {
    _backend = &AudioBackend::Current();
    _backend->Added(*this);
}

void AudioSource::OnEnable() {
    if (playOnCreate) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
    if (!clip) return;
    _playing = true;
    _startedAt = engine().Time().unscaledTime;
    if (_backend) _backend->Played(*this);
}

void AudioSource::Stop() { _playing = false; }

double AudioSource::Elapsed() const { return engine().Time().unscaledTime - _startedAt; }

bool AudioSource::IsPlaying() const {
    if (!_playing || !clip) return false;
    return loop || Elapsed() < clip->length;
}

float AudioSource::Time() const {
    if (!IsPlaying()) return 0.0f;
    const double elapsed = Elapsed();
    // A looping clip of length 0 must not reach fmod, which has no result for a zero divisor.
    // Otherwise 10 s into a looping 4 s clip gives 2.
    if (!loop || clip->length <= 0.0f) return static_cast<float>(elapsed);
    return static_cast<float>(std::fmod(elapsed, static_cast<double>(clip->length)));
}

float AudioSource::Level() const {
    if (!IsPlaying() || volume <= 0.0f) return AudioMixer::kSilence;
    // Decibels add where linear volumes multiply: volume 0.5 is about -6 dB, and a group at -10 dB
    // makes it about -16. Volume 0 has returned above, as its logarithm is not finite.
    const float level = 20.0f * std::log10(volume) + AudioMixer::Current().GroupLevel(outputGroup);
    return std::max(level, AudioMixer::kSilence);
}

}  // namespace platform
